// The window layer: message boxes. While the program has a window, a box is drawn on the
// window's picture with the layer's Japanese fonts and worked with the mouse and keys, like
// the menus and dialogs: its text is always readable and no other process is involved. SDL's
// own box serves only when no window exists.
#include "platform/input_sdl.h"
#include "platform/sdl_video.h"
#include "platform/sjis.h"
#include "platform/ui_overlay.h"
#include "platform/user/window_table.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

using namespace winuser_internal;

namespace {

constexpr int kTitle = 18;
constexpr int kLine = 16;
constexpr int kMargin = 16;
constexpr int kButtonH = 22;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 440;
constexpr uint32_t kFace = 0xD4D0C8;
constexpr uint32_t kDark = 0x404040;

struct BoxButton {
  int id;
  std::string label;  // Shift-JIS
  char key;           // the letter that chooses it, or 0
  SDL_Rect rect{};
};

struct DrawnBox {
  std::string caption;
  std::vector<std::string> lines;
  std::vector<BoxButton> buttons;
  int focus = 0;
  int escape = 0;     // the answer of Esc and the close box; 0 when the box has none
  int pressed = -1;   // the button a left press went down on
  SDL_Rect frame{}, text{}, closeBox{};
  int result = 0;
  std::vector<SDL_Event> deferred;

  void Layout(int top) {
    int textW = 0;
    for (const std::string& l : lines) textW = std::max(textW, ui_overlay::TextWidth(l));
    int buttonsW = 0;
    std::vector<int> widths;
    for (const BoxButton& b : buttons) {
      widths.push_back(std::max(72, ui_overlay::TextWidth(b.label) + 16));
      buttonsW += widths.back();
    }
    buttonsW += kButtonGap * (int)(buttons.size() - 1);
    const int contentW = std::max({textW, buttonsW, ui_overlay::TextWidth(caption) + 30, 160});
    const int w = std::min(620, contentW + 2 * kMargin);
    const int textH = (int)lines.size() * kLine;
    const int h = kTitle + kMargin + textH + kMargin + kButtonH + 12;
    frame = SDL_Rect{(640 - w) / 2, top + std::max(0, (480 - h) / 2), w, h};
    text = SDL_Rect{frame.x + (w - textW) / 2, frame.y + kTitle + kMargin, textW, textH};
    closeBox = SDL_Rect{frame.x + w - 18, frame.y + 3, 14, 13};
    int x = frame.x + (w - buttonsW) / 2;
    const int y = frame.y + h - 12 - kButtonH;
    for (size_t i = 0; i < buttons.size(); ++i) {
      buttons[i].rect = SDL_Rect{x, y, widths[i], kButtonH};
      x += widths[i] + kButtonGap;
    }
  }

  void Paint(SDL_Renderer* r, int top) {
    using namespace ui_overlay;
    Layout(top);
    const SDL_Rect& f = frame;
    WindowFrame(r, f.x, f.y, f.w, f.h, kTitle, caption);
    if (escape) CloseBox(r, closeBox.x, closeBox.y, closeBox.w, closeBox.h);
    for (size_t i = 0; i < lines.size(); ++i) Text(r, lines[i], text.x, text.y + (int)i * kLine + 2, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
      const SDL_Rect& b = buttons[i].rect;
      if ((int)i == pressed) FillRect(r, b.x, b.y, b.w, b.h, 0xB0ACA4);
      FrameRect(r, b.x, b.y, b.w, b.h, kDark);
      if ((int)i == focus) FrameRect(r, b.x + 1, b.y + 1, b.w - 2, b.h - 2, kDark);
      Text(r, buttons[i].label, b.x + (b.w - TextWidth(buttons[i].label)) / 2, b.y + (b.h - kTextHeight) / 2, 0);
    }
  }

  int ButtonAt(int x, int y) const {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const SDL_Rect& b = buttons[i].rect;
      if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return (int)i;
    }
    return -1;
  }

  // One event; true when the box has its answer.
  bool Handle(const SDL_Event& e) {
    const int n = (int)buttons.size();
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        if (escape && e.button.x >= closeBox.x && e.button.x < closeBox.x + closeBox.w &&
            e.button.y >= closeBox.y && e.button.y < closeBox.y + closeBox.h) {
          result = escape;
          return true;
        }
        pressed = ButtonAt(e.button.x, e.button.y);
        if (pressed >= 0) focus = pressed;
        return false;
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        const int at = ButtonAt(e.button.x, e.button.y);
        const bool chosen = at >= 0 && at == pressed;
        pressed = -1;
        if (chosen) result = buttons[(size_t)at].id;
        return chosen;
      }
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) {
          result = buttons[(size_t)focus].id;
          return true;
        }
        if (k == SDLK_ESCAPE) {
          result = escape;
          return escape != 0;
        }
        if (k == SDLK_LEFT || k == SDLK_UP || (k == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT))) {
          focus = (focus + n - 1) % n;
          return false;
        }
        if (k == SDLK_RIGHT || k == SDLK_DOWN || k == SDLK_TAB) {
          focus = (focus + 1) % n;
          return false;
        }
        for (const BoxButton& b : buttons)
          if (b.key && k == (SDL_Keycode)(b.key - 'A' + 'a')) {
            result = b.id;
            return true;
          }
        return false;
      }
      case SDL_QUIT:
      case SDL_WINDOWEVENT:
        if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_CLOSE) return false;
        deferred.push_back(e);  // the window layer still has to hear it, once the box is gone
        result = escape;
        return escape != 0;
    }
    return false;
  }
};

DrawnBox* g_shownBox = nullptr;

// The buttons of the box type, the answer of Esc, and the button Enter takes at first.
void MakeButtons(UINT type, DrawnBox* box) {
  const BoxButton ok{IDOK, "OK", 0}, cancel{IDCANCEL, SJ("キャンセル"), 0},
      yes{IDYES, SJ("はい(Y)"), 'Y'}, no{IDNO, SJ("いいえ(N)"), 'N'},
      abort{IDABORT, SJ("中止(A)"), 'A'}, retry{IDRETRY, SJ("再試行(R)"), 'R'},
      ignore{IDIGNORE, SJ("無視(I)"), 'I'};
  switch (type & 0xF) {
    case MB_OKCANCEL: box->buttons = {ok, cancel}; box->escape = IDCANCEL; break;
    case MB_ABORTRETRYIGNORE: box->buttons = {abort, retry, ignore}; box->escape = 0; break;
    case MB_YESNOCANCEL: box->buttons = {yes, no, cancel}; box->escape = IDCANCEL; break;
    // As SDL's box did, Esc answers no: a player expects Esc to leave a question.
    case MB_YESNO: box->buttons = {yes, no}; box->escape = IDNO; break;
    case MB_RETRYCANCEL: box->buttons = {retry, cancel}; box->escape = IDCANCEL; break;
    default: box->buttons = {ok}; box->escape = IDOK; break;
  }
  box->focus = (type & MB_DEFBUTTON2) && box->buttons.size() > 1 ? 1 : 0;
}

// The text in lines: at its line ends, and wrapped between characters where too wide.
std::vector<std::string> BreakLines(const std::string& sjis) {
  std::vector<std::string> out;
  std::string line;
  auto flush = [&] {
    out.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < sjis.size();) {
    const unsigned char c = (unsigned char)sjis[i];
    if (c == '\r') {
      ++i;
      continue;
    }
    if (c == '\n') {
      flush();
      ++i;
      continue;
    }
    const size_t len = IsSjisLeadByte(c) && i + 1 < sjis.size() ? 2 : 1;
    const std::string ch = sjis.substr(i, len);
    if (!line.empty() && ui_overlay::TextWidth(line + ch) > kMaxTextWidth) flush();
    line += ch;
    i += len;
  }
  flush();
  // What does not fit on the picture is cut.
  const size_t most = (480 - kTitle - 2 * kMargin - kButtonH - 12 - 8) / kLine;
  if (out.size() > most) out.resize(most);
  return out;
}

// Where the menu band ends in the window (windowed); 0 when it has none.
int BandHeight(HWND hWnd) {
  POINT origin{0, 0};
  RECT outer{};
  if (!ClientToScreen(hWnd, &origin) || !GetWindowRect(hWnd, &outer)) return 0;
  return std::max<int>(0, origin.y - outer.top);
}

// Shows the window's picture with the box over it. A window that has shown no picture yet
// gets a black one under the box.
struct BoxScreen {
  HWND owner;
  SDL_Renderer* own = nullptr;
  bool bare = false;

  bool Show() {
    if (!bare && RepresentWindow(owner)) return true;
    SDL_Window* win = GetSdlWindow(owner);
    if (!win) return false;
    bare = true;
    SDL_Renderer* r = SDL_GetRenderer(win);
    if (!r && !own) own = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) r = own;
    if (!r) return false;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    ui_overlay::Paint(owner, r, BandHeight(owner));
    SDL_RenderPresent(r);
    return true;
  }
  ~BoxScreen() {
    if (own) SDL_DestroyRenderer(own);
  }
};

// Runs the drawn box on the owner's window; -1 when it cannot be shown there.
int RunDrawnBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  DrawnBox box;
  box.caption = caption;
  box.lines = BreakLines(text);
  MakeButtons(type, &box);
  box.Layout(BandHeight(owner));
  // A box asked for by a dialog shows over it.
  const ui_overlay::Painter under = ui_overlay::GetModalPainter(owner);
  ui_overlay::SetModalPainter(owner, [&box, under](SDL_Renderer* r, int top) {
    if (under) under(r, top);
    box.Paint(r, top);
  });
  DrawnBox* outer = g_shownBox;
  g_shownBox = &box;
  int answer = -1;
  {
    ui_overlay::ModalPointer pointer;
    input_sdl::ModalInput modal;
    BoxScreen screen{owner};
    bool shown = false;
    while (screen.Show()) {
      shown = true;
      SDL_Event e;
      if (!SDL_PollEvent(&e)) {
        if (ui_overlay::ModalDriven()) {
          if (!ui_overlay::RunModalDriver()) {
            answer = box.escape ? box.escape : box.buttons[(size_t)box.focus].id;
            break;
          }
          continue;
        }
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
      }
      if (box.Handle(e)) {
        answer = box.result;
        break;
      }
    }
    // The window went while the box was up: the box goes with it, as Esc would.
    if (answer < 0 && shown) answer = box.escape ? box.escape : box.buttons[(size_t)box.focus].id;
  }
  g_shownBox = outer;
  for (SDL_Event& e : box.deferred) SDL_PushEvent(&e);
  ui_overlay::SetModalPainter(owner, under);
  RepresentWindow(owner);
  return answer;
}

// The top-level window a box of hWnd shows on: hWnd itself, else the program's main window.
HWND BoxOwner(HWND hWnd) {
  auto w = Find(hWnd);
  if (w) {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    if (IsTopLevel(*w) && w->visible && !w->destroying) return hWnd;
  }
  HWND main = GetProcessMainWindow();
  return main && IsWindowVisible(main) ? main : nullptr;
}

int DefaultAnswer(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return (type & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_OKCANCEL: return (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK;
    case MB_RETRYCANCEL: return (type & MB_DEFBUTTON2) ? IDCANCEL : IDRETRY;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}

}  // namespace

int MessageBoxA(HWND hWnd, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string t = text ? text : "";
  const std::string c = caption ? caption : "Error";
  testing_hooks::MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(G().boxMutex);
    handler = G().boxHandler;
  }
  if (handler) return handler(hWnd, t, c, type);
  int r = -1;
  if (IsLayerMainThread()) {
    HWND owner = BoxOwner(hWnd);
    const bool someone = ui_overlay::ModalDriven() || (sdl_video::VideoAvailable() && !sdl_video::IsDummyDriver());
    if (owner && someone) r = RunDrawnBox(owner, t, c, type);
    if (r < 0) r = sdl_video::ShowMessageBox(SjisToUtf8(c), SjisToUtf8(t), type);
  }
  if (r < 0) {
    std::fprintf(stderr, "[%s] %s\n", SjisToUtf8(c).c_str(), SjisToUtf8(t).c_str());
    r = DefaultAnswer(type);
  }
  return r;
}

namespace testing_hooks {

bool GetMessageBoxRect(int id, RECT* rect) {
  if (!g_shownBox || !rect) return false;
  SDL_Rect r{};
  if (id == kMessageBoxText) {
    r = g_shownBox->text;
  } else if (id == kMessageBoxCloseBox) {
    if (!g_shownBox->escape) return false;
    r = g_shownBox->closeBox;
  } else {
    auto it = std::find_if(g_shownBox->buttons.begin(), g_shownBox->buttons.end(),
                           [id](const BoxButton& b) { return b.id == id; });
    if (it == g_shownBox->buttons.end()) return false;
    r = it->rect;
  }
  *rect = RECT{r.x, r.y, r.x + r.w, r.y + r.h};
  return true;
}

}  // namespace testing_hooks
