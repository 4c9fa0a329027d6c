/*
 * Emulates modal dialog boxes from templates registered by id. DialogBoxParamA builds controls
 * from a template and sends WM_INITDIALOG. A test handler, a test input source or a person on an
 * SDL-drawn overlay then answers, and a dialog that nothing ended is closed as by its close box. A
 * dialog handle is its Dialog's address and a control handle its Control's address, checked
 * against the live set before use. Control state lives in each Control and is read and written
 * through the usual dialog item calls, while user actions become WM_COMMAND and WM_VSCROLL calls
 * on the dialog procedure.
 */
#include "platform/dialog.h"

#include "platform/input_sdl.h"
#include "platform/sdl_video.h"
#include "platform/ui_overlay.h"
#include "platform/winuser.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

// State of one control; only the fields of its kind are used.
struct Control {
  DialogControlKind kind;
  int id;
  std::string text;
  UINT check = BST_UNCHECKED;
  std::vector<std::string> items;  // drop-down list
  int selected = CB_ERR;
  int rangeMin = 0, rangeMax = 100, pos = 0;  // track bar
  int x = 0, y = 0, cx = 0, cy = 0;            // dialog units
};

struct Dialog {
  int templateId;
  DLGPROC proc;
  HWND parent;
  std::string caption;
  int cx = 0, cy = 0;
  std::vector<Control> controls;  // never resized after creation: handles point into it
  bool ended = false;
  INT_PTR result = 0;
};

// Shared by all dialogs: the templates by id, the dialogs now running (whose handles are therefore
// valid), and the test hooks.
struct Dialogs {
  std::map<int, DialogTemplate> templates;
  std::set<Dialog*> live;
  testing_hooks::DialogHandler handler;
  testing_hooks::DialogInputSource inputSource;
};

// Allocated once and never freed, so it stays usable during static destruction.
Dialogs& D() {
  static Dialogs* d = new Dialogs;
  return *d;
}

// A handle counts only while its dialog is in the live set; handles of dialogs no longer running
// give null.
Dialog* Find(HWND dlg) {
  Dialog* d = (Dialog*)dlg;
  return D().live.count(d) ? d : nullptr;
}

// Id -1 never matches, so controls with that id cannot be addressed.
Control* FindControl(HWND dlg, int id) {
  Dialog* d = Find(dlg);
  if (!d) return nullptr;
  for (Control& c : d->controls)
    if (c.id == id && id != -1) return &c;
  return nullptr;
}

// Every message goes straight to the procedure, with the Dialog's address as the window handle.
INT_PTR Call(Dialog* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  return d->proc((HWND)d, msg, wParam, lParam);
}

bool IsButton(const Control& c) {
  return c.kind == DialogControlKind::kPushButton || c.kind == DialogControlKind::kDefPushButton ||
         c.kind == DialogControlKind::kCheckBox;
}

// Unknown messages answer 0. CB_ADDSTRING appends, so the index it returns is the item's position,
// and adding leaves the selection alone.
LRESULT ComboMessage(Control& c, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case CB_ADDSTRING:
      c.items.push_back(lParam ? (const char*)lParam : "");
      return (LRESULT)c.items.size() - 1;
    case CB_GETCOUNT:
      return (LRESULT)c.items.size();
    case CB_GETCURSEL:
      return c.selected;
    case CB_SETCURSEL:
      // Out of range clears the selection and answers CB_ERR, as the system's list does.
      if ((INT_PTR)wParam < 0 || wParam >= c.items.size()) {
        c.selected = CB_ERR;
        return CB_ERR;
      }
      c.selected = (int)wParam;
      return c.selected;
    case CB_GETLBTEXTLEN:
      return wParam < c.items.size() ? (LRESULT)c.items[wParam].size() : CB_ERR;
    case CB_GETLBTEXT:
      // The caller's buffer must hold the text; CB_GETLBTEXTLEN tells how much.
      if (wParam >= c.items.size() || !lParam) return CB_ERR;
      std::memcpy((char*)lParam, c.items[wParam].c_str(), c.items[wParam].size() + 1);
      return (LRESULT)c.items[wParam].size();
    case CB_RESETCONTENT:
      c.items.clear();
      c.selected = CB_ERR;
      return 0;
  }
  return 0;
}

LRESULT TrackBarMessage(Control& c, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Keeps pos inside the range; when max is below min, the range collapses to min. Example: min
  // 10, max 5 and pos 7 give pos 10.
  auto clampPos = [&] { c.pos = std::clamp(c.pos, c.rangeMin, std::max(c.rangeMin, c.rangeMax)); };
  switch (msg) {
    case TBM_GETPOS:
      return c.pos;
    case TBM_GETRANGEMIN:
      return c.rangeMin;
    case TBM_GETRANGEMAX:
      return c.rangeMax;
    case TBM_SETPOS:
      c.pos = (int)lParam;
      clampPos();
      return 0;
    case TBM_SETRANGE:
      // TBM_SETRANGE packs min in the low and max in the high 16 bits of lParam, each read as
      // signed. Example: lParam 0x0064FFF6 gives a range of -10 to 100.
      c.rangeMin = (short)LOWORD((DWORD)lParam);
      c.rangeMax = (short)HIWORD((DWORD)lParam);
      clampPos();
      return 0;
    case TBM_SETRANGEMIN:
      c.rangeMin = (int)lParam;
      clampPos();
      return 0;
    case TBM_SETRANGEMAX:
      c.rangeMax = (int)lParam;
      clampPos();
      return 0;
  }
  return 0;
}

// What a user's click, drag or pick does; the test hooks and the drawn dialog share these.
void Click(Dialog* d, Control* c) {
  // A check box flips before the procedure hears BN_CLICKED, so the handler reads the new state.
  // The control's address goes in lParam as its window handle.
  if (c->kind == DialogControlKind::kCheckBox) c->check = c->check ? BST_UNCHECKED : BST_CHECKED;
  Call(d, WM_COMMAND, MAKEWPARAM((WORD)c->id, BN_CLICKED), (LPARAM)c);
}

void Track(Dialog* d, Control* c, int code) {
  // The high word carries the position, except for TB_ENDTRACK, which sends 0.
  Call(d, WM_VSCROLL, MAKEWPARAM((WORD)code, code == TB_ENDTRACK ? 0 : (WORD)c->pos), (LPARAM)c);
}

void Select(Dialog* d, Control* c, int index) {
  // The selection is set before CBN_SELCHANGE, so the procedure can read it with CB_GETCURSEL.
  c->selected = index;
  Call(d, WM_COMMAND, MAKEWPARAM((WORD)c->id, CBN_SELCHANGE), (LPARAM)c);
}

// Declared early because the drawn dialog's Escape key and close box use it.
void Close(Dialog* d);

// ---- the drawn dialog, for a person at a display

constexpr int kTitle = 18;
// Window-pixel heights of a list row and of the closed drop-down; at most kListRows rows show at
// once.
constexpr int kListRow = 16;
constexpr int kListRows = 8;
constexpr int kDropHeight = 20;
constexpr uint32_t kFace = 0xD4D0C8;
constexpr uint32_t kDark = 0x404040;
constexpr uint32_t kGrey = 0x808080;

struct Geometry {
  int ox, oy;  // top-left of the client area in window pixels
};

// Dialog units of a 9-point face, in pixels.
int Px(int du) { return du * 3 / 2; }
// Example: a control 40 units wide and 14 high is 60 by 24 pixels.
int Py(int du) { return du * 7 / 4; }

// Drop-downs keep a fixed closed height, and check boxes become a 13-pixel square whatever the
// template size; a check box's text is drawn to the right, outside this rectangle.
SDL_Rect ControlRect(const Geometry& g, const Control& c) {
  SDL_Rect r{g.ox + Px(c.x), g.oy + Py(c.y), Px(c.cx), Py(c.cy)};
  if (c.kind == DialogControlKind::kDropDownList) r.h = kDropHeight;
  if (c.kind == DialogControlKind::kCheckBox) r.w = r.h = 13;
  return r;
}

// Half-open: the right and bottom edges are outside.
bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Maps pos linearly onto the rectangle less 5 pixels at each end; a span of at least 1 avoids
// dividing by zero for an empty range. Example: range 0 to 100, height 110 and pos 50 give r.y +
// 55.
int ThumbY(const SDL_Rect& r, const Control& c) {
  const int span = std::max(1, c.rangeMax - c.rangeMin);
  return r.y + 5 + (c.pos - c.rangeMin) * (r.h - 10) / span;
}

// Inverse of ThumbY, rounded to the nearest position and clamped. Example: range 0 to 100, height
// 110 and y at r.y + 55 give 50.
int PosAtY(const SDL_Rect& r, const Control& c, int y) {
  const int span = std::max(1, c.rangeMax - c.rangeMin);
  const int pos = c.rangeMin + ((y - r.y - 5) * span + (r.h - 10) / 2) / std::max(1, r.h - 10);
  return std::clamp(pos, c.rangeMin, std::max(c.rangeMin, c.rangeMax));
}

// View state for one run: the layout, the open drop-down with its first shown row, and the track
// bar being dragged. It turns pointer and key input into the same actions the test hooks use.
struct DrawnDialog {
  Dialog* d;
  Geometry g{};
  Control* openList = nullptr;
  int listTop = 0;  // first row shown
  Control* drag = nullptr;

  // The window frame: the client area plus a 2-pixel border, with the title bar above.
  SDL_Rect Frame() const { return SDL_Rect{g.ox - 2, g.oy - kTitle - 2, Px(d->cx) + 4, Py(d->cy) + kTitle + 4}; }
  SDL_Rect CloseBox() const { const SDL_Rect f = Frame(); return SDL_Rect{f.x + f.w - 18, f.y + 3, 14, 13}; }
  // Opens below the control, as tall as up to kListRows rows plus a 2-pixel frame.
  SDL_Rect ListRect(const Control& c) const {
    const SDL_Rect r = ControlRect(g, c);
    const int rows = std::min<int>(kListRows, (int)c.items.size());
    return SDL_Rect{r.x, r.y + r.h, r.w, rows * kListRow + 2};
  }

  // Centred on the 640 x 480 picture whose top row is at top.
  void Layout(int top) {
    // Example: a dialog of 200 by 100 units is 300 by 175 pixels, so ox is 170 and, with top 0, oy
    // is (480 - 175 - 18) / 2 + 18 = 161.
    g.ox = (640 - Px(d->cx)) / 2;
    g.oy = top + (480 - Py(d->cy) - kTitle) / 2 + kTitle;
  }

  // Escape closes as the close box would; Return clicks the first default push button, if there is
  // one.
  void Apply(const testing_hooks::DialogInput& in) {
    using K = testing_hooks::DialogInput;
    switch (in.kind) {
      case K::kPress: Press(in.x, in.y); break;
      case K::kMove: Motion(in.x, in.y); break;
      case K::kRelease: Release(); break;
      case K::kWheel: Wheel(in.x, in.y, in.amount); break;
      case K::kKey:
        if (in.key == VK_ESCAPE) Close(d);
        if (in.key == VK_RETURN) DefaultButton();
        break;
    }
  }

  // Lays out again for the picture's current top before drawing, so hit tests between paints use
  // the last painted position. The open list is drawn last so it lies over the controls below it.
  void Paint(SDL_Renderer* r, int top) {
    Layout(top);
    using namespace ui_overlay;
    const SDL_Rect f = Frame();
    WindowFrame(r, f.x, f.y, f.w, f.h, kTitle, d->caption);
    const SDL_Rect cb = CloseBox();
    ui_overlay::CloseBox(r, cb.x, cb.y, cb.w, cb.h);
    for (const Control& c : d->controls) {
      const SDL_Rect b = ControlRect(g, c);
      switch (c.kind) {
        case DialogControlKind::kPushButton:
        case DialogControlKind::kDefPushButton:
          FrameRect(r, b.x, b.y, b.w, b.h, kDark);
          if (c.kind == DialogControlKind::kDefPushButton) FrameRect(r, b.x + 1, b.y + 1, b.w - 2, b.h - 2, kDark);
          Text(r, c.text, b.x + (b.w - TextWidth(c.text)) / 2, b.y + (b.h - kTextHeight) / 2, 0);
          break;
        case DialogControlKind::kCheckBox:
          FillRect(r, b.x, b.y, b.w, b.h, 0xFFFFFF);
          FrameRect(r, b.x, b.y, b.w, b.h, kDark);
          if (c.check) {
            Line(r, b.x + 3, b.y + 6, b.x + 5, b.y + 9, 0);
            Line(r, b.x + 5, b.y + 9, b.x + 10, b.y + 3, 0);
          }
          Text(r, c.text, b.x + b.w + 4, b.y, 0);
          break;
        case DialogControlKind::kLabel:
          Text(r, c.text, b.x, b.y, 0);
          break;
        case DialogControlKind::kGroupBox:
          FrameRect(r, b.x, b.y + 6, b.w, b.h - 6, kGrey);
          if (!c.text.empty()) {
            FillRect(r, b.x + 5, b.y, TextWidth(c.text) + 4, kTextHeight, kFace);
            Text(r, c.text, b.x + 7, b.y, 0);
          }
          break;
        case DialogControlKind::kVertTrackBar: {
          const int mid = b.x + b.w / 2;
          Line(r, mid, b.y + 5, mid, b.y + b.h - 5, kDark);
          const int ty = ThumbY(b, c);
          FillRect(r, b.x, ty - 3, b.w, 7, kFace);
          FrameRect(r, b.x, ty - 3, b.w, 7, kDark);
          break;
        }
        case DialogControlKind::kDropDownList:
          FillRect(r, b.x, b.y, b.w, b.h, 0xFFFFFF);
          FrameRect(r, b.x, b.y, b.w, b.h, kDark);
          if (c.selected >= 0 && c.selected < (int)c.items.size()) Text(r, c.items[(size_t)c.selected], b.x + 4, b.y + 4, 0);
          FillRect(r, b.x + b.w - 16, b.y + 1, 15, b.h - 2, kFace);
          Line(r, b.x + b.w - 12, b.y + 8, b.x + b.w - 8, b.y + 12, 0);
          Line(r, b.x + b.w - 8, b.y + 12, b.x + b.w - 4, b.y + 8, 0);
          break;
      }
    }
    if (openList) {
      const SDL_Rect l = ListRect(*openList);
      FillRect(r, l.x, l.y, l.w, l.h, 0xFFFFFF);
      FrameRect(r, l.x, l.y, l.w, l.h, kDark);
      // Shows up to kListRows items from listTop and highlights the selected one.
      for (int i = 0; i < kListRows && listTop + i < (int)openList->items.size(); ++i) {
        const int item = listTop + i;
        const bool sel = item == openList->selected;
        if (sel) FillRect(r, l.x + 1, l.y + 1 + i * kListRow, l.w - 2, kListRow, 0x0A246A);
        Text(r, openList->items[(size_t)item], l.x + 4, l.y + 3 + i * kListRow, sel ? 0xFFFFFF : 0);
      }
    }
  }

  // Searches from the last control back, so a later control wins where rectangles overlap; labels
  // and group boxes never take clicks.
  Control* Hit(int x, int y) {
    for (auto it = d->controls.rbegin(); it != d->controls.rend(); ++it) {
      if (it->kind == DialogControlKind::kLabel || it->kind == DialogControlKind::kGroupBox) continue;
      if (Inside(ControlRect(g, *it), x, y)) return &*it;
    }
    return nullptr;
  }

  // With a list open, any press closes it first. A press on a row selects that item, and a press
  // elsewhere is consumed without reaching the controls.
  void Press(int x, int y) {
    if (openList) {
      const SDL_Rect l = ListRect(*openList);
      Control* list = openList;
      openList = nullptr;
      if (Inside(l, x, y)) {
        // The row under the pointer, counted from 1 pixel below the frame top; rows past the last
        // item are ignored.
        const int item = listTop + (y - l.y - 1) / kListRow;
        if (item >= 0 && item < (int)list->items.size()) Select(d, list, item);
      }
      return;
    }
    if (Inside(CloseBox(), x, y)) {
      Close(d);
      return;
    }
    Control* c = Hit(x, y);
    if (!c) return;
    switch (c->kind) {
      case DialogControlKind::kVertTrackBar:
        drag = c;
        // Pressing on a track bar moves the thumb at once, as the start of a drag.
        Motion(x, y);
        break;
      case DialogControlKind::kDropDownList:
        if (c->items.empty()) break;
        openList = c;
        // Scrolls so the selection sits near the middle where possible. Example: 20 items and
        // selection 15 give listTop 11; no selection (CB_ERR, -1) gives 0.
        listTop = std::clamp(c->selected - kListRows / 2, 0, std::max(0, (int)c->items.size() - kListRows));
        break;
      default:
        Click(d, c);
        break;
    }
  }

  // Acts only while dragging; the procedure hears TB_THUMBTRACK only when the position actually
  // changes.
  void Motion(int, int y) {
    if (!drag) return;
    const int pos = PosAtY(ControlRect(g, *drag), *drag, y);
    if (pos == drag->pos) return;
    drag->pos = pos;
    Track(d, drag, TB_THUMBTRACK);
  }

  void Release() {
    if (!drag) return;
    // drag is cleared before the notifications, so Motion during or after them does nothing.
    // TB_ENDTRACK is skipped when the procedure ended the dialog on TB_THUMBPOSITION.
    Control* c = drag;
    drag = nullptr;
    Track(d, c, TB_THUMBPOSITION);
    if (!d->ended) Track(d, c, TB_ENDTRACK);
  }

  // With a list open, the wheel scrolls it. Otherwise it moves a track bar under the pointer by
  // one position per step, with upward steps lowering pos. Example: pos 50 and 2 steps give 48 and
  // TB_LINEUP.
  void Wheel(int x, int y, int steps) {
    if (openList) {
      listTop = std::clamp(listTop - steps, 0, std::max(0, (int)openList->items.size() - kListRows));
      return;
    }
    Control* c = Hit(x, y);
    if (!c || c->kind != DialogControlKind::kVertTrackBar || steps == 0) return;
    c->pos = std::clamp(c->pos - steps, c->rangeMin, std::max(c->rangeMin, c->rangeMax));
    Track(d, c, steps > 0 ? TB_LINEUP : TB_LINEDOWN);
    if (!d->ended) Track(d, c, TB_ENDTRACK);
  }

  void DefaultButton() {
    for (Control& c : d->controls)
      if (c.kind == DialogControlKind::kDefPushButton) {
        Click(d, &c);
        return;
      }
  }
};

// Nested runs save the outer view and put it back, so GetDialogControlRect sees only the innermost
// dialog.
DrawnDialog* g_lpShownDialog = nullptr;  // the innermost drawn dialog

// Runs the dialog on the parent window's picture until it ends; false when the window
// shows no picture to put it on. With a test's input source it runs on that input, drawn or
// not.
bool RunDrawn(Dialog* d) {
  HWND parent = d->parent;
  // A copy, so changing the registered source during the run does not affect this loop.
  const testing_hooks::DialogInputSource source = D().inputSource;
  const bool shown = parent && RepresentWindow(parent);
  if (!shown && !source) return false;
  DrawnDialog view{d};
  view.Layout(0);
  ui_overlay::ModalPointer pointer;
  input_sdl::ModalInput modal;
  DrawnDialog* outer = g_lpShownDialog;
  g_lpShownDialog = &view;
  // The painter captures view by reference and is removed before view goes out of scope.
  if (shown) ui_overlay::SetModalPainter(parent, [&view](SDL_Renderer* r, int top) { view.Paint(r, top); });
  using In = testing_hooks::DialogInput;
  while (!d->ended) {
    // If the window stops showing a picture during the run, the dialog closes.
    if (shown && !RepresentWindow(parent)) {
      Close(d);
      break;
    }
    if (source) {
      In in{};
      // A source that answers false has no more input, so the dialog closes instead of waiting.
      if (!source((HWND)d, &in)) {
        Close(d);
        break;
      }
      view.Apply(in);
      continue;
    }
    SDL_Event e;
    // Waits at most 100 ms, so the window check above keeps running without events.
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) view.Apply({In::kPress, e.button.x, e.button.y, 0, 0});
        break;
      case SDL_MOUSEMOTION:
        view.Apply({In::kMove, e.motion.x, e.motion.y, 0, 0});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) view.Apply({In::kRelease, e.button.x, e.button.y, 0, 0});
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        view.Apply({In::kWheel, mx, my, e.wheel.y, 0});
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) view.Apply({In::kKey, 0, 0, 0, VK_ESCAPE});
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
          view.Apply({In::kKey, 0, 0, 0, VK_RETURN});
        break;
      case SDL_QUIT:
        SDL_PushEvent(&e);  // the window layer still has to hear it
        Close(d);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Close(d);
        break;
    }
  }
  // Puts back the outer dialog's view, then removes the painter and calls RepresentWindow once
  // more for the parent.
  g_lpShownDialog = outer;
  if (shown) {
    ui_overlay::SetModalPainter(parent, nullptr);
    RepresentWindow(parent);
  }
  return true;
}

// The close box, as the system's dialog manager handles it.
void Close(Dialog* d) {
  // A procedure that answers nonzero to WM_CLOSE, or ends the dialog while handling it, gets no
  // IDCANCEL command.
  if (!Call(d, WM_CLOSE, 0, 0) && !d->ended) Call(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

}  // namespace

// A later registration with the same id replaces the earlier one.
void RegisterDialogResource(int id, const DialogTemplate& dialog) { D().templates[id] = dialog; }

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  // Only integer resource ids are supported; a string name, a missing template or a null procedure
  // answers -1 without calling the procedure.
  if (!proc || !IS_INTRESOURCE(templateName)) return -1;
  const int id = (int)(ULONG_PTR)templateName;
  auto it = D().templates.find(id);
  if (it == D().templates.end()) return -1;

  // The unique_ptr frees the Dialog when this call returns, after it has left the live set, so its
  // handles stop working with it.
  auto dialog = std::make_unique<Dialog>();
  Dialog* d = dialog.get();
  d->templateId = id;
  d->proc = proc;
  d->parent = parent;
  d->caption = it->second.caption;
  d->cx = it->second.cx;
  d->cy = it->second.cy;
  for (const DialogControlTemplate& t : it->second.controls) {
    Control c;
    c.kind = t.kind;
    c.id = t.id;
    c.text = t.text;
    c.x = t.x;
    c.y = t.y;
    c.cx = t.cx;
    c.cy = t.cy;
    d->controls.push_back(std::move(c));
  }
  // From here on, the handle is valid for the dialog calls.
  D().live.insert(d);

  // param reaches the procedure only as WM_INITDIALOG's lParam.
  Call(d, WM_INITDIALOG, 0, param);
  if (!d->ended) {
    // A copy, so the handler can replace the registered one while it runs.
    testing_hooks::DialogHandler handler = D().handler;
    if (handler) handler((HWND)d, id);
  }
  // A person at a display answers on the drawn dialog; with nobody to answer (no handler,
  // no one to see it) the dialog is closed as by its close box.
  if (!d->ended && !D().handler &&
      (D().inputSource || (sdl_video::VideoAvailable() && !sdl_video::IsDummyDriver() && IsLayerMainThread())))
    RunDrawn(d);
  // Two fallbacks: the close-box path, then EndDialog with IDCANCEL if the procedure ended the
  // dialog for neither.
  if (!d->ended) Close(d);
  if (!d->ended) EndDialog((HWND)d, IDCANCEL);

  D().live.erase(d);
  return d->result;
}

// Only marks the dialog: the run loops see ended and stop, and DialogBoxParamA returns the result.
// A second call overwrites the result.
BOOL EndDialog(HWND dlg, INT_PTR result) {
  Dialog* d = Find(dlg);
  if (!d) return FALSE;
  d->ended = true;
  d->result = result;
  return TRUE;
}

// The Control's address serves as its window handle, valid only while the dialog runs.
HWND GetDlgItem(HWND dlg, int id) { return (HWND)FindControl(dlg, id); }

LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  Control* c = FindControl(dlg, id);
  if (!c) return 0;
  switch (c->kind) {
    case DialogControlKind::kDropDownList:
      return ComboMessage(*c, msg, wParam, lParam);
    case DialogControlKind::kVertTrackBar:
      return TrackBarMessage(*c, msg, wParam, lParam);
    default:
      // Every control here answers BM_GETCHECK with its stored check, but only check boxes accept
      // BM_SETCHECK; everything else answers 0.
      if (msg == BM_GETCHECK) return c->check;
      if (msg == BM_SETCHECK && c->kind == DialogControlKind::kCheckBox) c->check = wParam ? BST_CHECKED : BST_UNCHECKED;
      return 0;
  }
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  Control* c = FindControl(dlg, id);
  return c && c->kind == DialogControlKind::kCheckBox ? c->check : BST_UNCHECKED;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  Control* c = FindControl(dlg, id);
  if (!c || c->kind != DialogControlKind::kCheckBox) return FALSE;
  // Any nonzero check value is stored as BST_CHECKED.
  c->check = check ? BST_CHECKED : BST_UNCHECKED;
  return TRUE;
}

BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text) {
  Control* c = FindControl(dlg, id);
  if (!c) return FALSE;
  c->text = text ? text : "";
  return TRUE;
}

UINT GetDlgItemTextA(HWND dlg, int id, LPSTR out, int size) {
  Control* c = FindControl(dlg, id);
  if (!c || !out || size <= 0) return 0;
  // Copies at most size - 1 characters, always adds the terminator and returns the count copied.
  // Example: text "Volume" with size 4 gives "Vol" and 3.
  const size_t n = std::min(c->text.size(), (size_t)size - 1);
  std::memcpy(out, c->text.data(), n);
  out[n] = 0;
  return (UINT)n;
}

namespace testing_hooks {

void SetDialogHandler(DialogHandler handler) { D().handler = std::move(handler); }

void SetDialogInputSource(DialogInputSource source) { D().inputSource = std::move(source); }

bool GetDialogControlRect(HWND dlg, int id, RECT* rect) {
  Dialog* d = Find(dlg);
  // Works only for the innermost drawn dialog, in window pixels of its last layout;
  // kDialogCloseBox asks for the close box.
  if (!d || !rect || !g_lpShownDialog || g_lpShownDialog->d != d) return false;
  SDL_Rect r;
  if (id == kDialogCloseBox) {
    r = g_lpShownDialog->CloseBox();
  } else {
    Control* c = FindControl(dlg, id);
    if (!c) return false;
    r = ControlRect(g_lpShownDialog->g, *c);
  }
  *rect = RECT{r.x, r.y, r.x + r.w, r.y + r.h};
  return true;
}

bool ClickDialogButton(HWND dlg, int id) {
  Dialog* d = Find(dlg);
  Control* c = FindControl(dlg, id);
  // Acts as the user would, so a check box flips; refused once the dialog has ended.
  if (!d || !c || !IsButton(*c) || d->ended) return false;
  Click(d, c);
  return true;
}

bool MoveDialogTrackBar(HWND dlg, int id, int pos) {
  Dialog* d = Find(dlg);
  Control* c = FindControl(dlg, id);
  if (!d || !c || c->kind != DialogControlKind::kVertTrackBar || d->ended) return false;
  // Sets pos with clamping, then sends the full drag sequence, stopping as soon as the procedure
  // ends the dialog.
  TrackBarMessage(*c, TBM_SETPOS, TRUE, pos);
  Track(d, c, TB_THUMBTRACK);
  if (!d->ended) Track(d, c, TB_THUMBPOSITION);
  if (!d->ended) Track(d, c, TB_ENDTRACK);
  return true;
}

bool SelectDialogListItem(HWND dlg, int id, int index) {
  Dialog* d = Find(dlg);
  Control* c = FindControl(dlg, id);
  if (!d || !c || c->kind != DialogControlKind::kDropDownList || d->ended) return false;
  // Out-of-range indices are refused without touching the selection.
  if (index < 0 || index >= (int)c->items.size()) return false;
  Select(d, c, index);
  return true;
}

bool CloseDialog(HWND dlg) {
  Dialog* d = Find(dlg);
  // Fails for an unknown or already ended dialog.
  if (!d || d->ended) return false;
  Close(d);
  return true;
}

}  // namespace testing_hooks
