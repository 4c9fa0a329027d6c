// Modal dialogs from the program's own templates. This system has no resource compiler: the
// program registers each template by number, and DialogBoxParamA runs the dialog procedure
// over the controls made from it. Controls are records of the dialog, not windows; a
// control's handle (GetDlgItem) only identifies it in notifications. Main thread only.
#pragma once

#include "platform/win32types.h"

#include <functional>
#include <string>
#include <vector>

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_INITDIALOG 0x0110
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0u
#define BST_CHECKED 1u
#define BN_CLICKED 0

#define CB_ADDSTRING 0x0143
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_ERR (-1)
#define CBN_SELCHANGE 1

#define TBM_GETPOS 0x0400
#define TBM_GETRANGEMIN 0x0401
#define TBM_GETRANGEMAX 0x0402
#define TBM_SETPOS 0x0405
#define TBM_SETRANGE 0x0406
#define TBM_SETRANGEMIN 0x0407
#define TBM_SETRANGEMAX 0x0408
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_ENDTRACK 8

inline constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return (WPARAM)(((DWORD)hi << 16) | lo); }

// A control of a template; positions are dialog units. Texts are Shift-JIS.
enum class DialogControlKind {
  kPushButton,
  kDefPushButton,
  kCheckBox,     // an automatic check box: a click toggles it
  kDropDownList,
  kLabel,
  kGroupBox,
  kVertTrackBar,
};
struct DialogControlTemplate {
  DialogControlKind kind;
  int id;  // -1 for labels and boxes nobody addresses
  std::string text;
  int x, y, cx, cy;
};
struct DialogTemplate {
  std::string caption;
  std::string font;
  int pointSize;
  int cx, cy;
  std::vector<DialogControlTemplate> controls;
};

// The template numbered id (MAKEINTRESOURCEA(id) in DialogBoxParamA); replaces an earlier one.
void RegisterDialogResource(int id, const DialogTemplate& dialog);

// Runs the dialog until EndDialog; the result EndDialog gave, or -1 when there is no such
// template or no procedure.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dlg, INT_PTR result);
HWND GetDlgItem(HWND dlg, int id);
// Button, drop-down list and track bar messages of the control; 0 for anything else.
LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dlg, int id, LPSTR out, int size);

namespace testing_hooks {

// Answers every modal dialog in place of the user: called once after WM_INITDIALOG with the
// dialog and its template number, it works the controls with the functions below and ends
// the dialog; a dialog it leaves open is closed as by its close box. An empty function
// removes it. Without a handler and without a display, a dialog is closed at once.
using DialogHandler = std::function<void(HWND dlg, int templateId)>;
void SetDialogHandler(DialogHandler handler);
// A push button: WM_COMMAND with its id; a check box: toggled, then WM_COMMAND BN_CLICKED.
bool ClickDialogButton(HWND dlg, int id);
// The user drags the track bar to pos (held in its range): WM_VSCROLL TB_THUMBTRACK, then
// TB_THUMBPOSITION and TB_ENDTRACK.
bool MoveDialogTrackBar(HWND dlg, int id, int pos);
// The user picks entry index of the drop-down list: the selection, then CBN_SELCHANGE.
bool SelectDialogListItem(HWND dlg, int id, int index);
// The close box: WM_CLOSE, which a procedure that does not take it turns into IDCANCEL.
bool CloseDialog(HWND dlg);

// A person's input to a drawn dialog, in window pixels of a picture whose top row is row 0.
struct DialogInput {
  enum Kind { kPress, kMove, kRelease, kWheel, kKey } kind;
  int x, y;
  int amount;  // wheel: steps away from the user
  int key;     // VK_RETURN or VK_ESCAPE
};
// While set (and no handler is), every dialog runs as the drawn dialog on the input this
// function gives, one at a time, as a person would work it; false means no more input (the
// dialog is then closed as by its close box).
using DialogInputSource = std::function<bool(HWND dlg, DialogInput* next)>;
void SetDialogInputSource(DialogInputSource source);
// Where the drawn dialog shows a control (kDialogCloseBox: its close box).
constexpr int kDialogCloseBox = -2;
bool GetDialogControlRect(HWND dlg, int id, RECT* rect);

}  // namespace testing_hooks
