// Showing the emulated display: the primary surface is the screen, and presenting hands its
// pixels, in the display mode's own pixel format, to the SDL window of the screen's window.
// Full screen is a desktop-sized full-screen SDL window with the picture scaled and centred;
// the real display mode is never changed. Main thread only (the only one that calls SDL).
#pragma once

#include "platform/win32types.h"

struct IDirectDrawSurface;

// Shows the top-left 640 x 480 (or smaller) part of the primary in the window. menuBand rows
// at the top are covered by the menu bar (full screen, while it is pulled down); in a window
// the menu bar lies above the picture, inside the SDL window. Without a display the picture
// is only kept for the test interface.
void PresentPrimarySurface(HWND hWnd, IDirectDrawSurface* primary, bool fullScreen, int menuBand);

// Follows a display change on the window and the system metrics: full screen makes the screen
// as large as the mode and puts the window over it; a window goes back to the desktop.
void ApplyScreenMode(HWND hWnd, bool fullScreen, int width, int height);

// Drops the SDL renderer kept for the window (before the screen or the window goes).
void ReleasePresenter(HWND hWnd);

// Whether the window shows its picture full screen (main thread): then its mouse events
// carry the picture's own pixels, and *menuBand is set to the rows at the top that the
// pulled-down menu bar covered at the last present (0 when no bar is drawn).
bool ShownFullScreen(HWND hWnd, int* menuBand);
