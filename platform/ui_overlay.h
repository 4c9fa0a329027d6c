// What the layer draws over the presented picture of a window: the captions of its menu
// bar, an open menu and a modal dialog. Main thread only.
#pragma once

#include "platform/win32types.h"

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Renderer;

namespace ui_overlay {

// Called by the presenter after the picture and before it is shown; top is the height of the
// menu band above the picture (in full screen: on the picture while it is pulled down, else 0).
void Paint(HWND hWnd, SDL_Renderer* renderer, int top);

// A left press on the menu band at x (window pixels): an item's command is posted as
// WM_COMMAND; a pop-up opens and the menu runs until an item is chosen or it is left.
void MenuBarPress(HWND hWnd, int x);

// F10 or Alt: the menu starts with the bar's first caption lit and its pop-up closed, as desktop
// menus do. A click on a caption, Enter or an up or down arrow opens a pop-up; before that the
// pointer and the left and right arrows only light the captions, after it they open the pop-up
// of the caption they reach. Worked with the keys (arrows move, Enter chooses, Esc closes) and
// the mouse.
void MenuKeyboard(HWND hWnd);

// A test's stand-in for the person (testing_hooks::SetModalDriver).
void SetModalDriver(std::function<bool()> driver);
bool ModalDriven();
// Calls the driver; false when there is none or it gave up.
bool RunModalDriver();

// While set, the painter draws a modal part (a dialog) over the window's picture.
using Painter = std::function<void(SDL_Renderer*, int top)>;
void SetModalPainter(HWND hWnd, Painter painter);
// The painter set now (empty when none), so that a box over a dialog can draw both.
Painter GetModalPainter(HWND hWnd);

// The system pointer shows while a menu, dialog or box of the layer is open (a program that
// draws its own pointer cannot draw it then); the earlier state returns afterwards.
class ModalPointer {
 public:
  ModalPointer();
  ~ModalPointer();
  ModalPointer(const ModalPointer&) = delete;
  ModalPointer& operator=(const ModalPointer&) = delete;

 private:
  int m_before;
};

// Drawing helpers for the painters. Texts are Shift-JIS, drawn in a 12-pixel Gothic.
void FillRect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t rgb);
void FrameRect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t rgb);
void Line(SDL_Renderer* r, int x1, int y1, int x2, int y2, uint32_t rgb);
void Text(SDL_Renderer* r, const std::string& sjis, int x, int y, uint32_t rgb);
int TextWidth(const std::string& sjis);
constexpr int kTextHeight = 12;
// A dialog's or box's frame: the face with a dark border and a title band titleHeight high
// with the caption in white.
void WindowFrame(SDL_Renderer* r, int x, int y, int w, int h, int titleHeight, const std::string& caption);
// The close box on a title band: the face with a cross.
void CloseBox(SDL_Renderer* r, int x, int y, int w, int h);

}  // namespace ui_overlay

// Draws the window's last picture again with what lies over it and shows it; false when the
// window shows nothing yet.
bool RepresentWindow(HWND hWnd);
