/*
 * Tests menu handles built with CreateMenu and AppendMenuA, a menu resource attached through a
 * window class, and modal dialogs built from a template registered under id 900 and run by
 * DialogBoxParamA with RecordingProc. Dialog runs are driven through test hooks. Either a handler
 * receives the open dialog and works its controls directly, or an input source is called again and
 * again to fill a DialogInput with a press, move, release, wheel or key, and returns false when
 * its script runs out. RecordingProc appends each message it gets to g_seen, and most dialog tests
 * compare that log in order.
 */
#include "platform/dialog.h"
#include "platform/testing.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(MenuTest, CommandsAreFoundThroughPopupsAndCheckMarksReportTheOldState) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(inner, MF_STRING, 10, "ten"));
  ASSERT_TRUE(AppendMenuA(popup, MF_POPUP, (UINT_PTR)inner, "inner"));
  ASSERT_TRUE(AppendMenuA(popup, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(bar, MF_STRING, 1, "one"));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, (UINT_PTR)popup, "popup"));
  // A menu cannot be its own pop-up, so appending bar into itself fails.
  EXPECT_FALSE(AppendMenuA(bar, MF_POPUP, (UINT_PTR)bar, "self"));

  // Id 10 is found in bar through popup and inner. CheckMenuItem returns the previous state, so
  // alternating calls return alternating states.
  EXPECT_EQ(CheckMenuItem(bar, 10, MF_BYCOMMAND | MF_CHECKED), (DWORD)MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 10, MF_BYCOMMAND | MF_UNCHECKED), (DWORD)MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 10, MF_BYCOMMAND | MF_CHECKED), (DWORD)MF_UNCHECKED);
  EXPECT_TRUE(GetMenuState(bar, 10, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(bar, 1, MF_BYCOMMAND) & MF_CHECKED);
  // An id that is not there, also one that only a separator (id 0) could match.
  EXPECT_EQ(CheckMenuItem(bar, 99, MF_BYCOMMAND | MF_CHECKED), (DWORD)-1);
  // Id 0 matches nothing, even though the separator was appended with id 0.
  EXPECT_EQ(CheckMenuItem(bar, 0, MF_BYCOMMAND | MF_CHECKED), (DWORD)-1);
  // Position 5 is past the bar's two items.
  EXPECT_EQ(GetMenuState(bar, 5, MF_BYPOSITION), (UINT)-1);

  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuItemID(bar, 1), (UINT)-1);  // a pop-up has no command
  EXPECT_EQ(GetSubMenu(bar, 1), popup);
  char text[4];
  // A 4-byte buffer holds 3 characters plus the terminator, and the return value counts only the 3
  // copied.
  EXPECT_EQ(GetMenuStringA(bar, 1, text, sizeof(text), MF_BYPOSITION), 3);
  EXPECT_EQ(std::string(text), "pop");
  // The pop-ups go with the bar.
  EXPECT_TRUE(DestroyMenu(bar));
  // Destroying the bar destroyed popup and inner too: their handles report -1, and destroying
  // inner again fails.
  EXPECT_EQ(GetMenuItemCount(popup), -1);
  EXPECT_EQ(GetMenuItemCount(inner), -1);
  EXPECT_FALSE(DestroyMenu(inner));
}

HMENU BuildTestMenu() {
  HMENU m = CreateMenu();
  AppendMenuA(m, MF_STRING, 7, "seven");
  AppendMenuA(m, MF_STRING | MF_GRAYED, 8, "eight");
  return m;
}

TEST(MenuTest, RegisteredResourceBuildsTheWindowMenuAndChosenItemsPostCommands) {
  RegisterMenuResource("TEST_MENU", BuildTestMenu);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "MenuTestClass";
  wc.lpszMenuName = "TEST_MENU";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND h = CreateWindowExA(0, "MenuTestClass", "t", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  HMENU menu = GetMenu(h);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  // Choosing the enabled item posts WM_COMMAND with its id; the grayed one posts nothing, so
  // exactly one message is queued.
  EXPECT_TRUE(testing_hooks::ChooseMenuItem(h, 7));
  EXPECT_FALSE(testing_hooks::ChooseMenuItem(h, 8));  // grayed
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, h, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&msg, h, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  DestroyWindow(h);
  // Destroying the window also destroyed the menu built for it from the resource.
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  UnregisterClassA("MenuTestClass", nullptr);
  // Registering nullptr removes the builder, so later tests do not get this menu.
  RegisterMenuResource("TEST_MENU", nullptr);
}

// A dialog procedure that records what it is told and ends on OK and Cancel.
std::vector<std::string> g_seen;
// Returning TRUE marks a message handled. WM_CLOSE returns FALSE, and the logs show default
// handling then ending the dialog through a command 2 (IDCANCEL).
INT_PTR RecordingProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      g_seen.push_back("init " + std::to_string(lParam));
      // Range 0 to 10, so every later track bar position is clamped to it.
      SendDlgItemMessageA(dlg, 20, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
      return TRUE;
    case WM_VSCROLL:
      // Logs the scroll code (LOWORD), the position (HIWORD) and whether lParam is the track bar's
      // own handle.
      g_seen.push_back("scroll " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)) +
                       (lParam == (LPARAM)GetDlgItem(dlg, 20) ? " bar" : " ?"));
      return TRUE;
    case WM_COMMAND:
      g_seen.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
      // Adding 40 makes the result differ from the raw ids: IDOK 1 gives 41 and IDCANCEL 2 gives
      // 42.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dlg, LOWORD(wParam) + 40);
      return TRUE;
    case WM_CLOSE:
      g_seen.push_back("close");
      return FALSE;
  }
  return FALSE;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    DialogTemplate t{"caption", "font", 9, 100, 100, {}};
    // Ids: 10 is the check box, 20 the vertical track bar, 30 the drop-down list and 40 the label.
    t.controls = {{DialogControlKind::kDefPushButton, IDOK, "OK", 0, 0, 15, 10},
                  {DialogControlKind::kPushButton, IDCANCEL, "Cancel", 20, 0, 15, 10},
                  {DialogControlKind::kCheckBox, 10, "", 40, 0, 10, 10},
                  {DialogControlKind::kVertTrackBar, 20, "", 60, 0, 10, 30},
                  {DialogControlKind::kDropDownList, 30, "", 0, 40, 40, 40},
                  {DialogControlKind::kLabel, 40, "label", 0, 90, 30, 8}};
    RegisterDialogResource(900, t);
  }
  void TearDown() override { testing_hooks::SetDialogHandler(nullptr); }
  // The 5 reaches WM_INITDIALOG as lParam and is logged as "init 5".
  INT_PTR Open() { return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(900), nullptr, RecordingProc, 5); }
};

TEST_F(DialogTest, ControlsAnswerTheirMessages) {
  testing_hooks::SetDialogHandler([](HWND dlg, int id) {
    EXPECT_EQ(id, 900);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 10), BST_UNCHECKED);
    EXPECT_TRUE(CheckDlgButton(dlg, 10, BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dlg, 10, BM_GETCHECK, 0, 0), (LRESULT)BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(dlg, IDOK, BST_CHECKED));  // not a check box
    // Track bar: positions stay inside the range.
    SendDlgItemMessageA(dlg, 20, TBM_SETPOS, TRUE, 99);
    // 99 is clamped to the top of the range, 10, and -3 to 0.
    EXPECT_EQ(SendDlgItemMessageA(dlg, 20, TBM_GETPOS, 0, 0), 10);
    SendDlgItemMessageA(dlg, 20, TBM_SETPOS, TRUE, -3);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 20, TBM_GETPOS, 0, 0), 0);
    // Drop-down list.
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_ADDSTRING, 0, (LPARAM) "a"), 0);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_ADDSTRING, 0, (LPARAM) "bcd"), 1);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_SETCURSEL, 1, 0), 1);
    // Index 2 is past the two strings, so the call fails and, as the next check shows, leaves no
    // selection.
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_SETCURSEL, 2, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_GETLBTEXTLEN, 1, 0), 3);
    // Index 7 does not exist.
    EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_GETLBTEXT, 7, 0), CB_ERR);
    // Texts are cut to the buffer.
    char text[4];
    EXPECT_TRUE(SetDlgItemTextA(dlg, 40, "longer"));
    // "longer" is cut to "lon" in the 4-byte buffer.
    EXPECT_EQ(GetDlgItemTextA(dlg, 40, text, sizeof(text)), 3u);
    EXPECT_EQ(std::string(text), "lon");
    // Nothing answers for a control the dialog does not have.
    EXPECT_EQ(SendDlgItemMessageA(dlg, 77, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(GetDlgItem(dlg, 77), nullptr);
    EXPECT_FALSE(SetDlgItemTextA(dlg, 77, "x"));
    testing_hooks::ClickDialogButton(dlg, IDOK);
  });
  EXPECT_EQ(Open(), IDOK + 40);
  // Only init and OK's command are logged; the direct CheckDlgButton and SendDlgItemMessage calls
  // sent no notifications to the procedure.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"init 5", "command 1 0"}));
}

TEST_F(DialogTest, UserActionsReachTheProcedureAsNotifications) {
  testing_hooks::SetDialogHandler([](HWND dlg, int) {
    EXPECT_TRUE(testing_hooks::ClickDialogButton(dlg, 10));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 10), BST_CHECKED);
    // 12 is clamped to 10. The log shows track (5) and position (4) at 10, then end (8), the
    // standard track bar codes.
    EXPECT_TRUE(testing_hooks::MoveDialogTrackBar(dlg, 20, 12));
    // Selecting in an empty list fails, so nothing is logged until an item is added.
    EXPECT_FALSE(testing_hooks::SelectDialogListItem(dlg, 30, 0));  // an empty list
    SendDlgItemMessageA(dlg, 30, CB_ADDSTRING, 0, (LPARAM) "x");
    EXPECT_TRUE(testing_hooks::SelectDialogListItem(dlg, 30, 0));
    EXPECT_FALSE(testing_hooks::ClickDialogButton(dlg, 20));  // not a button
    EXPECT_TRUE(testing_hooks::CloseDialog(dlg));
    // A second close is refused once the first has ended the dialog with IDCANCEL.
    EXPECT_FALSE(testing_hooks::CloseDialog(dlg));
  });
  EXPECT_EQ(Open(), IDCANCEL + 40);
  // "command 30 1" is the list's selection change. "close" then "command 2 0" come from
  // CloseDialog.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"init 5", "command 10 0", "scroll 5 10 bar", "scroll 4 10 bar",
                                              "scroll 8 0 bar", "command 30 1", "close", "command 2 0"}));
}

TEST_F(DialogTest, WithoutAnAnswerTheDialogIsClosedAndUnknownTemplatesFail) {
  // With no handler and no input source, the dialog is closed and ends as a cancel.
  EXPECT_EQ(Open(), IDCANCEL + 40);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"init 5", "close", "command 2 0"}));
  // An unknown template id and a null procedure both make DialogBoxParamA return -1.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(901), nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(900), nullptr, nullptr, 0), -1);
  // A handle that is no dialog cannot be ended.
  EXPECT_FALSE(EndDialog((HWND)&g_seen, 1));
}

// The drawn dialog, worked through a script of a person's input.
using Step = std::function<void(HWND dlg, testing_hooks::DialogInput* in)>;
// Steps are captured by reference, so the vector must outlive the dialog run. next moves through
// them, and returning false ends the input.
testing_hooks::DialogInputSource Script(std::vector<Step>& steps) {
  return [&steps, next = size_t{0}](HWND dlg, testing_hooks::DialogInput* in) mutable {
    if (next >= steps.size()) return false;
    steps[next++](dlg, in);
    return true;
  };
}

// Aims at the middle of the control's rectangle, or dy rows below its top when dy is given.
testing_hooks::DialogInput At(testing_hooks::DialogInput::Kind kind, HWND dlg, int id, int dy = -1) {
  RECT r{};
  EXPECT_TRUE(testing_hooks::GetDialogControlRect(dlg, id, &r)) << id;
  const int y = dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy;
  return {kind, (r.left + r.right) / 2, y, 0, 0};
}

class DrawnDialogTest : public DialogTest {
 protected:
  // The input source is cleared before the base TearDown clears the handler.
  void TearDown() override {
    testing_hooks::SetDialogInputSource(nullptr);
    DialogTest::TearDown();
  }
};

TEST_F(DrawnDialogTest, ClicksDragsAndKeysReachTheProcedure) {
  using In = testing_hooks::DialogInput;
  std::vector<Step> steps = {
      [](HWND dlg, In* in) { *in = At(In::kPress, dlg, 10); },
      [](HWND dlg, In* in) {
        EXPECT_EQ(IsDlgButtonChecked(dlg, 10), BST_CHECKED);
        RECT r{};
        testing_hooks::GetDialogControlRect(dlg, 20, &r);
        *in = At(In::kPress, dlg, 20, r.bottom - r.top - 1);  // the bottom end of the bar
      },
      [](HWND dlg, In* in) { *in = At(In::kMove, dlg, 20, 0); },  // dragged to the top
      [](HWND dlg, In* in) { *in = At(In::kMove, dlg, 20, 0); },  // no change: no message
      [](HWND dlg, In* in) { *in = At(In::kRelease, dlg, 20, 0); },
      [](HWND dlg, In* in) {
        EXPECT_EQ(SendDlgItemMessageA(dlg, 20, TBM_GETPOS, 0, 0), 0);
        *in = At(In::kWheel, dlg, 20);
        in->amount = -1;  // toward the user: one step down
      },
      [](HWND, In* in) { *in = In{In::kKey, 0, 0, 0, VK_RETURN}; },
  };
  testing_hooks::SetDialogInputSource(Script(steps));
  EXPECT_EQ(Open(), IDOK + 40);
  // The drag to the top gives track at 0 once, because the second move changes nothing. Release
  // gives position (4) and end (8). The wheel step gives line-down (1) to 1, then end.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"init 5", "command 10 0", "scroll 5 10 bar", "scroll 5 0 bar",
                                              "scroll 4 0 bar", "scroll 8 0 bar", "scroll 1 1 bar",
                                              "scroll 8 0 bar", "command 1 0"}));
}

TEST_F(DrawnDialogTest, TheDropDownListOpensOnAPressAndTakesTheRowPressedNext) {
  using In = testing_hooks::DialogInput;
  std::vector<Step> steps = {
      [](HWND dlg, In* in) {
        for (const char* item : {"zero", "one", "two"}) SendDlgItemMessageA(dlg, 30, CB_ADDSTRING, 0, (LPARAM)item);
        *in = At(In::kPress, dlg, 30);
      },
      [](HWND dlg, In* in) {
        RECT r{};
        testing_hooks::GetDialogControlRect(dlg, 30, &r);
        *in = In{In::kPress, (r.left + r.right) / 2, (int)r.bottom + 1 + 2 * 16 + 8, 0, 0};  // row "two"
      },
      [](HWND dlg, In* in) {
        EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_GETCURSEL, 0, 0), 2);
        *in = At(In::kPress, dlg, 30);  // open again, then press beside the list: it closes
      },
      [](HWND, In* in) { *in = In{In::kPress, 1, 1, 0, 0}; },
      [](HWND dlg, In* in) {
        EXPECT_EQ(SendDlgItemMessageA(dlg, 30, CB_GETCURSEL, 0, 0), 2);
        *in = At(In::kPress, dlg, testing_hooks::kDialogCloseBox);
      },
  };
  testing_hooks::SetDialogInputSource(Script(steps));
  EXPECT_EQ(Open(), IDCANCEL + 40);
  // Only the first row choice is logged; opening and closing the list again sends nothing.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"init 5", "command 30 1", "close", "command 2 0"}));
}

TEST_F(DrawnDialogTest, EscapeAndTheEndOfInputCloseTheDialog) {
  using In = testing_hooks::DialogInput;
  std::vector<Step> steps = {[](HWND, In* in) { *in = In{In::kKey, 0, 0, 0, VK_ESCAPE}; }};
  testing_hooks::SetDialogInputSource(Script(steps));
  EXPECT_EQ(Open(), IDCANCEL + 40);
  std::vector<Step> none;
  // A script with no steps ends input at once, and the dialog is closed as a cancel, just as
  // Escape does.
  testing_hooks::SetDialogInputSource(Script(none));
  EXPECT_EQ(Open(), IDCANCEL + 40);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"init 5", "close", "command 2 0", "init 5", "close", "command 2 0"}));
}

}  // namespace
