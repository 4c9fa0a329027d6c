#include "platform/dialog.h"

#include "platform/sdl_video.h"
#include "platform/winuser.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

struct Control {
  DialogControlKind kind;
  int id;
  std::string text;
  UINT check = BST_UNCHECKED;
  std::vector<std::string> items;  // drop-down list
  int selected = CB_ERR;
  int rangeMin = 0, rangeMax = 100, pos = 0;  // track bar
};

struct Dialog {
  int templateId;
  DLGPROC proc;
  HWND parent;
  std::vector<Control> controls;  // never resized after creation: handles point into it
  bool ended = false;
  INT_PTR result = 0;
};

struct Dialogs {
  std::map<int, DialogTemplate> templates;
  std::set<Dialog*> live;
  testing_hooks::DialogHandler handler;
};

Dialogs& D() {
  static Dialogs* d = new Dialogs;
  return *d;
}

Dialog* Find(HWND dlg) {
  Dialog* d = (Dialog*)dlg;
  return D().live.count(d) ? d : nullptr;
}

Control* FindControl(HWND dlg, int id) {
  Dialog* d = Find(dlg);
  if (!d) return nullptr;
  for (Control& c : d->controls)
    if (c.id == id && id != -1) return &c;
  return nullptr;
}

INT_PTR Call(Dialog* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  return d->proc((HWND)d, msg, wParam, lParam);
}

bool IsButton(const Control& c) {
  return c.kind == DialogControlKind::kPushButton || c.kind == DialogControlKind::kDefPushButton ||
         c.kind == DialogControlKind::kCheckBox;
}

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

// The close box, as the system's dialog manager handles it.
void Close(Dialog* d) {
  if (!Call(d, WM_CLOSE, 0, 0) && !d->ended) Call(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

}  // namespace

void RegisterDialogResource(int id, const DialogTemplate& dialog) { D().templates[id] = dialog; }

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  if (!proc || !IS_INTRESOURCE(templateName)) return -1;
  const int id = (int)(ULONG_PTR)templateName;
  auto it = D().templates.find(id);
  if (it == D().templates.end()) return -1;

  auto dialog = std::make_unique<Dialog>();
  Dialog* d = dialog.get();
  d->templateId = id;
  d->proc = proc;
  d->parent = parent;
  for (const DialogControlTemplate& t : it->second.controls) {
    Control c;
    c.kind = t.kind;
    c.id = t.id;
    c.text = t.text;
    d->controls.push_back(std::move(c));
  }
  D().live.insert(d);

  Call(d, WM_INITDIALOG, 0, param);
  if (!d->ended) {
    testing_hooks::DialogHandler handler = D().handler;
    if (handler) handler((HWND)d, id);
  }
  // Nobody to answer (no handler, no one to see the dialog): the close box.
  if (!d->ended) Close(d);
  if (!d->ended) EndDialog((HWND)d, IDCANCEL);

  D().live.erase(d);
  return d->result;
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
  Dialog* d = Find(dlg);
  if (!d) return FALSE;
  d->ended = true;
  d->result = result;
  return TRUE;
}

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
  const size_t n = std::min(c->text.size(), (size_t)size - 1);
  std::memcpy(out, c->text.data(), n);
  out[n] = 0;
  return (UINT)n;
}

namespace testing_hooks {

void SetDialogHandler(DialogHandler handler) { D().handler = std::move(handler); }

bool ClickDialogButton(HWND dlg, int id) {
  Dialog* d = Find(dlg);
  Control* c = FindControl(dlg, id);
  if (!d || !c || !IsButton(*c) || d->ended) return false;
  if (c->kind == DialogControlKind::kCheckBox) c->check = c->check ? BST_UNCHECKED : BST_CHECKED;
  Call(d, WM_COMMAND, MAKEWPARAM((WORD)id, BN_CLICKED), (LPARAM)c);
  return true;
}

bool MoveDialogTrackBar(HWND dlg, int id, int pos) {
  Dialog* d = Find(dlg);
  Control* c = FindControl(dlg, id);
  if (!d || !c || c->kind != DialogControlKind::kVertTrackBar || d->ended) return false;
  TrackBarMessage(*c, TBM_SETPOS, TRUE, pos);
  const UINT msg = WM_VSCROLL;
  Call(d, msg, MAKEWPARAM(TB_THUMBTRACK, (WORD)c->pos), (LPARAM)c);
  if (!d->ended) Call(d, msg, MAKEWPARAM(TB_THUMBPOSITION, (WORD)c->pos), (LPARAM)c);
  if (!d->ended) Call(d, msg, MAKEWPARAM(TB_ENDTRACK, 0), (LPARAM)c);
  return true;
}

bool SelectDialogListItem(HWND dlg, int id, int index) {
  Dialog* d = Find(dlg);
  Control* c = FindControl(dlg, id);
  if (!d || !c || c->kind != DialogControlKind::kDropDownList || d->ended) return false;
  if (index < 0 || index >= (int)c->items.size()) return false;
  c->selected = index;
  Call(d, WM_COMMAND, MAKEWPARAM((WORD)id, CBN_SELCHANGE), (LPARAM)c);
  return true;
}

bool CloseDialog(HWND dlg) {
  Dialog* d = Find(dlg);
  if (!d || d->ended) return false;
  Close(d);
  return true;
}

}  // namespace testing_hooks
