// Test interface of the presenter: what the screen last showed.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_hooks {

constexpr int kPresentWidth = 640;
constexpr int kPresentHeight = 480;

// The last presented frame, 640 x 480 pixels 0x00RRGGBB, top row first: the primary's pixels
// converted from the display's format (8-bit through the layer's palette; narrow channels
// widened by repeating their top bits, so 5-bit 31 shows as 255), black where the primary
// is smaller, the full-screen menu bar band in the menu colour. False before any present
// made while frames are kept.
bool GetPresentedFrame(std::vector<uint32_t>* pixels);
// While on, every present also keeps its frame for GetPresentedFrame (off by default: the
// conversion costs more than the present itself). Off forgets the kept frame.
void SetKeepPresentedFrame(bool on);

struct PresentInfo {
  int frames;          // presents since the last reset
  int shownFrames;     // of those, drawn into an SDL window
  bool fullScreen;     // the last present was full screen
  int windowWidth;     // size of the SDL window shown last (0 when none)
  int windowHeight;
  uint32_t sdlFormat;  // SDL pixel format of the streaming texture shown last (0 when none)
};
PresentInfo GetPresentInfo();
// Forgets the frame and the counts.
void ResetPresented();
// While on, every present into an SDL window reads the picture back from the window's
// renderer (before any scaling matters: only where the picture is shown 1:1).
void SetReadBackShown(bool on);
// The picture read back at the last present, 640 x 480 as GetPresentedFrame; false when
// none was read (read-back off, no SDL window, or the picture was scaled). When the window
// was drawn again since with a menu, dialog or message box over its picture, that drawing.
bool GetShownPicture(std::vector<uint32_t>* pixels);

}  // namespace testing_hooks
