// Test settings of the emulated display and DirectDraw.
#pragma once

#include "platform/win32types.h"

#include <vector>

namespace testing_hooks {

// Back to the defaults: a 640 x 480 desktop of 32 bits (XRGB), 16-bit modes in RGB565,
// 24/32-bit modes in RGB order, every mode available, nothing failing.
void ResetDisplay();
// 16-bit modes as RGB555 instead of RGB565.
void SetDisplay16Bit555(bool use555);
// 24- and 32-bit modes with red in the low byte (BGR order).
void SetDisplayBgrOrder(bool bgr);
// The depth of the desktop (window mode).
void SetDesktopBitsPerPixel(int bpp);
// Makes SetDisplayMode fail for a depth.
void SetDisplayModeFails(int bpp, bool fails);
// Failures of the DirectDraw object: its creation, and Initialize in emulation-only mode
// or with the hardware layer.
void SetDirectDrawCreateFails(bool fails);
void SetDirectDrawInitializeFails(bool emulationOnly, bool hardware);
// Surface and clipper creation fail while set.
void SetCreateSurfaceFails(bool fails);
void SetCreateClipperFails(bool fails);
// Every surface that exists now reports itself lost until it is restored or recreated.
void LoseAllSurfaces();
// The next answers of GetDeviceCaps (screen DC, BITSPIXEL), oldest first.
void QueueScreenBitsPerPixel(const std::vector<int>& answers);
// Number of DirectDraw surfaces alive.
int LiveSurfaceCount();

}  // namespace testing_hooks
