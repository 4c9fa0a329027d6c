// The SDL side of the window layer. Every function here runs in the process's main
// thread only (IsLayerMainThread); the window layer calls them while that thread pumps.
#pragma once

#include "platform/win32types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace sdl_video {

// Starts SDL's video part once; false when no video driver works (windows then stay
// records of the layer only).
bool VideoAvailable();
// True with SDL's dummy driver (headless runs): nothing is shown to a person.
bool IsDummyDriver();
// A display a person sees, or the dummy driver a test asked for by name.
bool HasDisplay(std::string* why);
void DesktopSize(int* width, int* height);

SDL_Window* CreateSdlWindow(const std::string& titleUtf8, int x, int y, bool defaultPos,
                            int width, int height, bool resizable, uint32_t* id);
void DestroySdlWindow(SDL_Window* w);
void SetTitle(SDL_Window* w, const std::string& titleUtf8);
void SetPosition(SDL_Window* w, int x, int y);
void SetSize(SDL_Window* w, int width, int height);
void Show(SDL_Window* w, bool show);
void Minimize(SDL_Window* w);
void Restore(SDL_Window* w);
void Raise(SDL_Window* w);
void ShowSystemCursor(bool show);
bool SystemCursorShown();
// The program's icon (the resource "MAIN"), drawn by the layer: a 32 x 32 emblem.
void SetProgramIcon(SDL_Window* w);
// Paints a list box: its lines (Shift-JIS) as text on white, the selected line white on
// dark blue, scrolled so that the selection shows, under a menu bar band when menuHeight > 0.
void DrawListBox(SDL_Window* w, int menuHeight, const std::vector<std::string>& lines, int selected);
// What the window's surface (the layer's own painting) shows, as 0x00RRGGBB.
bool ReadWindowSurface(SDL_Window* w, int* width, int* height, std::vector<uint32_t>* pixels);
// Paints a window nobody draws into yet: the menu bar band (when menuHeight > 0) over a
// black client area.
void DrawBlankWindow(SDL_Window* w, int menuHeight);
bool GetWindowInfo(SDL_Window* w, int* width, int* height, std::string* titleUtf8);
bool GetPosition(SDL_Window* w, int* x, int* y);

// What the window layer needs to hear of SDL's event queue.
struct Event {
  enum Kind {
    kClose,
    kMinimized,
    kRestored,
    kExposed,
    kFocusGained,
    kFocusLost,
    kKeyDown,
    kKeyUp,
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kWheel,
  } kind;
  uint32_t windowId;
  int vk;          // keys
  int scancode;    // keys
  bool alt;        // keys
  bool repeat;     // keys
  int x, y;        // mouse, in SDL window coordinates
  int button;      // mouse: 1 left, 2 middle, 3 right
  unsigned buttons;  // mouse: MK_* of the buttons held (and of Shift and Ctrl)
  int wheel;       // wheel: signed delta, 120 per notch, positive away from the user
};
// Drains SDL's queue (which also feeds SDL's keyboard state and every event watch).
void PollEvents(const std::function<void(const Event&)>& sink);

// Pushes an event into SDL's queue as the system would (tests).
void PushWindowEvent(uint32_t id, int kind);
// A key named by its virtual-key code, as SDL would report it.
void PushKeyEvent(uint32_t id, int vk, bool down, bool alt);

// A box with the buttons of MB_* type; returns the ID* of the chosen button or -1 when
// SDL could not show it.
int ShowMessageBox(const std::string& captionUtf8, const std::string& textUtf8, UINT type);

}  // namespace sdl_video

// The SDL window of a top-level window, created when missing (main thread only); null when
// the window does not exist or there is no video. The screen draws into it: from this call
// on, the layer no longer paints the window's content.
SDL_Window* GetSdlWindow(HWND hWnd);

// Puts the SDL window of a top-level window where the window's record has it (main thread).
// Leaving full screen needs it: SDL only notes a move asked for in full screen, and the
// window manager brings back the place the window had before, which may be the screen's
// corner that full screen put it in the time before.
void PlaceSdlWindow(HWND hWnd);
