// What the window-and-picture tests set up alike: a plain window of their own class and the
// primary surface of the window's DirectDraw.
#pragma once

#include "platform/ddraw.h"
#include "platform/present.h"
#include "platform/testing.h"
#include "platform/testing_display.h"
#include "platform/winuser.h"

// A visible window of class `className` (registered on first use, with the default window
// procedure), 640 wide, at the origin.
inline HWND CreateTestWindow(const char* className, const char* title, DWORD style, int height = 480,
                             const char* menuName = nullptr) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = className;
  wc.lpszMenuName = menuName;
  RegisterClassExA(&wc);  // already there after the first test
  return CreateWindowExA(0, className, title, style | WS_VISIBLE, 0, 0, 640, height, nullptr, nullptr, nullptr,
                         nullptr);
}

// The primary surface; the cooperative level is set before.
inline HRESULT CreatePrimarySurface(IDirectDraw* dd, IDirectDrawSurface** primary) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  return dd->CreateSurface(&d, primary, nullptr);
}

// Ends a test window that may have gone full screen, once its surfaces and presenter are
// released: the display mode back, DirectDraw released, the window in window mode and gone,
// and the emulated display as at the start.
inline void CloseScreenWindow(HWND hWnd, IDirectDraw* dd) {
  if (dd) {
    dd->RestoreDisplayMode();
    dd->Release();
  }
  ApplyScreenMode(hWnd, false, 0, 0);
  if (hWnd) DestroyWindow(hWnd);
  testing_hooks::PumpVideo();
  testing_hooks::ResetDisplay();
}
