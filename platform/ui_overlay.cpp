#include "platform/ui_overlay.h"

#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/input_sdl.h"
#include "platform/sdl_video.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace ui_overlay {
namespace {

constexpr uint32_t kFace = 0xD4D0C8;
constexpr uint32_t kDark = 0x404040;
constexpr uint32_t kHighlight = 0x0A246A;
constexpr int kItemHeight = 20;
constexpr int kBarPad = 8;

struct TextCache {
  SDL_Renderer* renderer = nullptr;
  std::map<std::string, SDL_Texture*> textures;
  std::map<std::string, int> widths;
};

TextCache& Cache() {
  static TextCache* c = new TextCache;
  return *c;
}

// One open menu level: the menu, its top-left in window pixels and the item under the pointer.
struct OpenMenu {
  HMENU menu;
  int x, y;
  int hot = -1;
};

struct State {
  HWND menuWindow = nullptr;
  int barHot = -1;  // the bar item whose menu is open (or, without a pop-up, highlighted)
  // A pop-up has been opened since the menu started: moving along the bar opens the pop-up of
  // the caption reached. Before that (after F10 or Alt) the bar only lights its captions.
  bool popupsFollow = false;
  int barRows = 0;  // the rows the open menu's bar was drawn over, at the top of the window or picture
  std::vector<OpenMenu> open;
  std::map<HWND, Painter> modal;
  std::function<bool()> driver;  // a test's stand-in for the person
};

State& St() {
  static State* s = new State;
  return *s;
}

SDL_Colour Colour(uint32_t rgb) { return SDL_Colour{(Uint8)(rgb >> 16), (Uint8)(rgb >> 8), (Uint8)rgb, 255}; }

HFONT UiFont() {
  static HFONT font = CreateFontA(kTextHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                  ANTIALIASED_QUALITY, 0, SJ("ＭＳ Ｐゴシック"));
  return font;
}

// The text in white on a transparent ground, made through the layer's own GDI text.
SDL_Texture* TextTexture(SDL_Renderer* r, const std::string& sjis, int* width) {
  TextCache& c = Cache();
  if (c.renderer != r) {
    for (auto& [k, t] : c.textures) SDL_DestroyTexture(t);
    c.textures.clear();
    c.renderer = r;
  }
  auto it = c.textures.find(sjis);
  if (it != c.textures.end()) {
    *width = c.widths[sjis];
    return it->second;
  }
  const int w = std::max(1, TextWidth(sjis)), h = kTextHeight;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  SDL_Texture* tex = nullptr;
  if (dc && bmp && bits) {
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldFont = SelectObject(dc, UiFont());
    std::memset(bits, 0, (size_t)w * h * 4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutA(dc, 0, 0, sjis.c_str(), (int)sjis.size());
    std::vector<uint32_t> argb((size_t)w * h);
    const uint32_t* src = (const uint32_t*)bits;
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = ((src[i] & 0xFF) << 24) | 0xFFFFFF;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      tex = SDL_CreateTextureFromSurface(r, s);
      if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(s);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
  }
  // The DC goes first, so that the bitmap is selected nowhere when it is deleted.
  if (dc) DeleteDC(dc);
  if (bmp) DeleteObject(bmp);
  c.textures[sjis] = tex;
  c.widths[sjis] = w;
  *width = w;
  return tex;
}

std::string ItemText(HMENU menu, int pos) {
  char buf[256] = "";
  GetMenuStringA(menu, (UINT)pos, buf, sizeof(buf), MF_BYPOSITION);
  return buf;
}

// The bar's items as spans of window pixels.
std::vector<std::pair<int, int>> BarLayout(HMENU menu) {
  std::vector<std::pair<int, int>> spans;
  int x = 2;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    const int w = TextWidth(ItemText(menu, i)) + 2 * kBarPad;
    spans.push_back({x, x + w});
    x += w;
  }
  return spans;
}

int PopupWidth(HMENU menu) {
  int w = 80;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) w = std::max(w, TextWidth(ItemText(menu, i)) + 48);
  return w;
}

void PaintPopup(SDL_Renderer* r, const OpenMenu& m) {
  const int n = std::max(0, GetMenuItemCount(m.menu));
  const int w = PopupWidth(m.menu), h = n * kItemHeight + 4;
  FillRect(r, m.x, m.y, w, h, kFace);
  FrameRect(r, m.x, m.y, w, h, kDark);
  for (int i = 0; i < n; ++i) {
    const int y = m.y + 2 + i * kItemHeight;
    const UINT state = GetMenuState(m.menu, (UINT)i, MF_BYPOSITION);
    const bool hot = i == m.hot;
    if (hot) FillRect(r, m.x + 2, y, w - 4, kItemHeight, kHighlight);
    const uint32_t ink = (state & MF_GRAYED) ? 0x808080 : hot ? 0xFFFFFF : 0x000000;
    if (state & MF_CHECKED) {
      Line(r, m.x + 6, y + 10, m.x + 9, y + 14, ink);
      Line(r, m.x + 9, y + 14, m.x + 15, y + 5, ink);
    }
    Text(r, ItemText(m.menu, i), m.x + 20, y + (kItemHeight - kTextHeight) / 2, ink);
    if (GetSubMenu(m.menu, i)) Text(r, ">", m.x + w - 12, y + (kItemHeight - kTextHeight) / 2, ink);
  }
}

// The level and item under a window point, or false.
bool HitPopup(int x, int y, size_t* level, int* item) {
  auto& open = St().open;
  for (size_t l = open.size(); l-- > 0;) {
    const OpenMenu& m = open[l];
    const int n = std::max(0, GetMenuItemCount(m.menu));
    if (x >= m.x && x < m.x + PopupWidth(m.menu) && y >= m.y && y < m.y + n * kItemHeight + 4) {
      *level = l;
      *item = std::clamp((y - m.y - 2) / kItemHeight, 0, std::max(0, n - 1));
      return true;
    }
  }
  return false;
}

// The bar item whose caption spans x, -1 beside them.
int BarItemAt(HMENU bar, int x) {
  const auto spans = BarLayout(bar);
  for (size_t i = 0; i < spans.size(); ++i)
    if (x >= spans[i].first && x < spans[i].second) return (int)i;
  return -1;
}

// The command of a bar item without a pop-up, 0 when it has one or is greyed.
UINT BarCommand(HMENU bar, int index) {
  if (index < 0 || GetSubMenu(bar, index) || (GetMenuState(bar, (UINT)index, MF_BYPOSITION) & MF_GRAYED)) return 0;
  const UINT id = GetMenuItemID(bar, index);
  return id == (UINT)-1 ? 0 : id;
}

// The bar item under a point of the open menu's window (or full-screen picture): the bar is
// drawn at the top of both, so the renderer's mapping serves the bar as it does the pop-ups.
// -1 on the bar beside the items, -2 off the bar.
int HitBar(HWND hWnd, int x, int y) {
  if (y < 0 || y >= St().barRows) return -2;
  return BarItemAt(GetMenu(hWnd), x);
}

// The pointer rests on an item: a pop-up item opens its menu to the right.
void Hover(size_t level, int item) {
  auto& open = St().open;
  open.resize(level + 1);
  open[level].hot = item;
  if (HMENU sub = GetSubMenu(open[level].menu, item))
    open.push_back({sub, open[level].x + PopupWidth(open[level].menu) - 2, open[level].y + 2 + item * kItemHeight});
}

bool IsSeparator(HMENU menu, int item) { return (GetMenuState(menu, (UINT)item, MF_BYPOSITION) & MF_SEPARATOR) != 0; }

// The next item from 'from' in direction dir (+1 down, -1 up), round the end, passing over
// separators; -1 when the menu has none other.
int NextItem(HMENU menu, int from, int dir) {
  const int n = std::max(0, GetMenuItemCount(menu));
  if (from < 0) from = dir > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + dir * k) % n + n) % n;
    if (!IsSeparator(menu, i)) return i;
  }
  return -1;
}

// Lights the bar item and, when openPopup is set, opens its pop-up (keyboard: with its first
// item highlighted); any other open pop-up closes.
void SelectBarItem(HWND hWnd, int index, bool openPopup, bool keyboard) {
  State& s = St();
  HMENU bar = GetMenu(hWnd);
  const auto spans = BarLayout(bar);
  s.open.clear();
  s.barHot = index;
  if (!openPopup || index < 0 || index >= (int)spans.size()) return;
  if (HMENU sub = GetSubMenu(bar, index)) {
    s.open.push_back({sub, spans[(size_t)index].first, kMenuBarHeight, keyboard ? NextItem(sub, -1, 1) : -1});
    s.popupsFollow = true;
  }
}

// An item a person picked: a pop-up opens, an enabled command is the choice (returned).
UINT Pick(size_t level, int item, bool keyboard) {
  auto& open = St().open;
  if (level >= open.size() || item < 0) return 0;
  open.resize(level + 1);
  open[level].hot = item;
  HMENU m = open[level].menu;
  if (HMENU sub = GetSubMenu(m, item)) {
    open.push_back({sub, open[level].x + PopupWidth(m) - 2, open[level].y + 2 + item * kItemHeight,
                    keyboard ? NextItem(sub, -1, 1) : -1});
    return 0;
  }
  if (GetMenuState(m, (UINT)item, MF_BYPOSITION) & (MF_GRAYED | MF_SEPARATOR)) return 0;
  return GetMenuItemID(m, item);
}

// A key while the menu is open; true when it closes the menu (chosen set when a command was
// picked).
bool MenuKey(HWND hWnd, SDL_Keycode key, UINT* chosen) {
  State& s = St();
  HMENU bar = GetMenu(hWnd);
  const int barCount = std::max(1, GetMenuItemCount(bar));
  switch (key) {
    case SDLK_ESCAPE:
      // One level back; from the bar's own pop-up the menu closes.
      if (s.open.size() > 1) {
        s.open.pop_back();
        return false;
      }
      return true;
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_F10:
      return true;
    case SDLK_UP:
    case SDLK_DOWN: {
      if (s.open.empty()) {
        SelectBarItem(hWnd, s.barHot, true, true);
        return false;
      }
      OpenMenu& m = s.open.back();
      m.hot = NextItem(m.menu, m.hot, key == SDLK_DOWN ? 1 : -1);
      return false;
    }
    case SDLK_LEFT:
      if (s.open.size() > 1) {
        s.open.pop_back();
        return false;
      }
      SelectBarItem(hWnd, (s.barHot - 1 + barCount) % barCount, s.popupsFollow, true);
      return false;
    case SDLK_RIGHT:
      if (!s.open.empty()) {
        const OpenMenu& m = s.open.back();
        if (m.hot >= 0 && GetSubMenu(m.menu, m.hot)) {
          Pick(s.open.size() - 1, m.hot, true);
          return false;
        }
      }
      SelectBarItem(hWnd, (s.barHot + 1) % barCount, s.popupsFollow, true);
      return false;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      if (s.open.empty()) {
        // The lit caption opens its pop-up; a bar item without one is a command of its own.
        if (s.barHot >= 0 && GetSubMenu(bar, s.barHot)) {
          SelectBarItem(hWnd, s.barHot, true, true);
          return false;
        }
        *chosen = BarCommand(bar, s.barHot);
        return *chosen != 0;
      }
      *chosen = Pick(s.open.size() - 1, s.open.back().hot, true);
      return *chosen != 0;
    default:
      return false;
  }
}

// Runs the menu until an item is chosen or the menu is left. A click on a caption starts it with
// the caption's pop-up open; the keys start it with the caption only lit, as desktop menus do,
// so that the click or key that follows opens the pop-up rather than closing it.
void RunMenu(HWND hWnd, int index, bool keyboard) {
  State& s = St();
  ModalPointer pointer;
  input_sdl::ModalInput modal;
  s.menuWindow = hWnd;
  s.popupsFollow = false;
  SelectBarItem(hWnd, index, !keyboard, keyboard);
  UINT chosen = 0;
  bool done = false;
  while (!done) {
    if (!RepresentWindow(hWnd)) break;
    SDL_Event e;
    if (!SDL_PollEvent(&e)) {
      if (s.driver) {
        if (!s.driver()) break;
        continue;
      }
      if (!SDL_WaitEventTimeout(&e, 100)) continue;
    }
    switch (e.type) {
      case SDL_MOUSEMOTION: {
        size_t level;
        int item;
        if (HitPopup(e.motion.x, e.motion.y, &level, &item)) {
          if (s.open[level].hot != item) Hover(level, item);
        } else {
          // Along the bar the menu follows the pointer from caption to caption: once a pop-up
          // has opened, the caption's pop-up opens; before that, the caption is only lit.
          const int index = HitBar(hWnd, e.motion.x, e.motion.y);
          if (index >= 0 && index != s.barHot) SelectBarItem(hWnd, index, s.popupsFollow, false);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        size_t level;
        int item;
        if (HitPopup(e.button.x, e.button.y, &level, &item)) {
          chosen = Pick(level, item, false);
          done = chosen != 0;
          break;
        }
        const int index = HitBar(hWnd, e.button.x, e.button.y);
        if (index < 0) {
          done = true;  // a press outside closes the menu
          break;
        }
        if (index == s.barHot && !s.open.empty()) {
          done = true;  // the caption of the open pop-up takes it back, as desktop menus do
          break;
        }
        // A caption: its pop-up opens, or the bar item is a command of its own.
        SelectBarItem(hWnd, index, true, false);
        chosen = BarCommand(GetMenu(hWnd), index);
        done = chosen != 0;
        break;
      }
      case SDL_KEYDOWN:
        done = MenuKey(hWnd, e.key.keysym.sym, &chosen);
        break;
      case SDL_QUIT:
        SDL_PushEvent(&e);  // the window layer still has to hear it
        done = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_CLOSE) {
          SDL_PushEvent(&e);
          done = true;
        }
        break;
    }
  }
  s.open.clear();
  s.barHot = -1;
  s.popupsFollow = false;
  s.barRows = 0;
  s.menuWindow = nullptr;
  RepresentWindow(hWnd);
  if (chosen && chosen != (UINT)-1) PostMessageA(hWnd, WM_COMMAND, chosen, 0);
}

// Nobody could see the menu or pick from it: it does not open.
bool MenuCanRun() { return St().driver || !sdl_video::IsDummyDriver(); }

}  // namespace

void FillRect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t rgb) {
  const SDL_Colour c = Colour(rgb);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_Rect rc{x, y, w, h};
  SDL_RenderFillRect(r, &rc);
}

void FrameRect(SDL_Renderer* r, int x, int y, int w, int h, uint32_t rgb) {
  const SDL_Colour c = Colour(rgb);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_Rect rc{x, y, w, h};
  SDL_RenderDrawRect(r, &rc);
}

void Line(SDL_Renderer* r, int x1, int y1, int x2, int y2, uint32_t rgb) {
  const SDL_Colour c = Colour(rgb);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_RenderDrawLine(r, x1, y1, x2, y2);
}

void Text(SDL_Renderer* r, const std::string& sjis, int x, int y, uint32_t rgb) {
  if (sjis.empty()) return;
  int w = 0;
  SDL_Texture* t = TextTexture(r, sjis, &w);
  if (!t) return;
  const SDL_Colour c = Colour(rgb);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_Rect dst{x, y, w, kTextHeight};
  SDL_RenderCopy(r, t, nullptr, &dst);
}

void WindowFrame(SDL_Renderer* r, int x, int y, int w, int h, int titleHeight, const std::string& caption) {
  FillRect(r, x, y, w, h, kFace);
  FrameRect(r, x, y, w, h, kDark);
  FillRect(r, x + 2, y + 2, w - 4, titleHeight, kHighlight);
  Text(r, caption, x + 6, y + 5, 0xFFFFFF);
}

void CloseBox(SDL_Renderer* r, int x, int y, int w, int h) {
  FillRect(r, x, y, w, h, kFace);
  Line(r, x + 3, y + 3, x + w - 4, y + h - 4, 0);
  Line(r, x + w - 4, y + 3, x + 3, y + h - 4, 0);
}

int TextWidth(const std::string& sjis) {
  if (sjis.empty()) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return (int)sjis.size() * 6;
  HGDIOBJ old = SelectObject(dc, UiFont());
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, sjis.c_str(), (int)sjis.size(), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

void Paint(HWND hWnd, SDL_Renderer* r, int top) {
  HMENU menu = GetMenu(hWnd);
  const bool open = St().menuWindow == hWnd;
  int band = top;
  if (menu && open && band == 0) {
    // Full screen with the bar not pulled down: an open menu brings it over the picture.
    band = kMenuBarHeight;
    FillRect(r, 0, 0, 640, band, kFace);
  }
  if (open) St().barRows = menu ? band : 0;
  if (menu && band > 0) {
    const auto spans = BarLayout(menu);
    for (size_t i = 0; i < spans.size(); ++i) {
      const bool hot = open && St().barHot == (int)i;
      if (hot) FillRect(r, spans[i].first, 0, spans[i].second - spans[i].first, band, kHighlight);
      Text(r, ItemText(menu, (int)i), spans[i].first + kBarPad, (band - kTextHeight) / 2, hot ? 0xFFFFFF : 0x000000);
    }
  }
  auto it = St().modal.find(hWnd);
  if (it != St().modal.end() && it->second) it->second(r, top);
  if (St().menuWindow == hWnd)
    for (const OpenMenu& m : St().open) PaintPopup(r, m);
}

void SetModalPainter(HWND hWnd, Painter painter) {
  if (painter)
    St().modal[hWnd] = std::move(painter);
  else
    St().modal.erase(hWnd);
}

ModalPointer::ModalPointer() : m_before(SDL_ShowCursor(SDL_QUERY)) { SDL_ShowCursor(SDL_ENABLE); }

ModalPointer::~ModalPointer() { SDL_ShowCursor(m_before); }

Painter GetModalPainter(HWND hWnd) {
  auto it = St().modal.find(hWnd);
  return it == St().modal.end() ? Painter{} : it->second;
}

void MenuBarPress(HWND hWnd, int x) {
  HMENU menu = GetMenu(hWnd);
  if (!menu || St().menuWindow) return;
  const int index = BarItemAt(menu, x);
  if (index < 0) return;
  if (!GetSubMenu(menu, index)) {
    if (const UINT command = BarCommand(menu, index)) PostMessageA(hWnd, WM_COMMAND, command, 0);
    return;
  }
  if (MenuCanRun()) RunMenu(hWnd, index, false);
}

void MenuKeyboard(HWND hWnd) {
  HMENU menu = GetMenu(hWnd);
  if (!menu || GetMenuItemCount(menu) <= 0 || St().menuWindow || !IsLayerMainThread()) return;
  if (MenuCanRun()) RunMenu(hWnd, 0, true);
}

void SetModalDriver(std::function<bool()> driver) { St().driver = std::move(driver); }

bool ModalDriven() { return (bool)St().driver; }

bool RunModalDriver() { return St().driver ? St().driver() : false; }

}  // namespace ui_overlay
