// Test interface of the platform layer: fake clock and sleep, and the hooks each device adds.
#pragma once

#include "platform/win32types.h"

#include <vector>

namespace testing_hooks {

// Replaces the time source with a manual clock starting at startMs. While it is on,
// Sleep advances the fake clock at once and records the requested length.
void UseFakeClock(DWORD startMs = 0);
void UseRealClock();
bool FakeClockActive();
void AdvanceClock(DWORD ms);
void SetClock(DWORD ms);
// Lengths passed to Sleep while the fake clock was on, oldest first; cleared by the call.
std::vector<DWORD> TakeSleeps();
// Simulates a multimedia timer whose minimum period is the given value (default 1 ms).
void SetTimerMinPeriod(UINT ms);

}  // namespace testing_hooks

namespace testing_hooks {

// COM start-up stub: CoInitialize and CoUninitialize calls made by this thread since
// the last call (then cleared), and a failure code (negative HRESULT) that CoInitialize
// returns while set (S_OK restores normal behaviour).
struct ComCalls {
  int initialize;
  int uninitialize;
};
ComCalls TakeComCalls();
void SetCoInitializeResult(HRESULT hr);

}  // namespace testing_hooks

namespace testing_hooks {

// timeBeginPeriod and timeEndPeriod calls since the last call (then cleared).
struct TimerPeriodCalls {
  int begin;
  int end;
};
TimerPeriodCalls TakeTimerPeriodCalls();

}  // namespace testing_hooks

#include "platform/testing_audio.h"

#include "platform/testing_input.h"

#include <functional>
#include <string>

namespace testing_hooks {

// Windows and message boxes. A message box handler answers every MessageBoxA (caption and
// text as the Shift-JIS bytes given) before any box is shown; an empty function removes it.
using MessageBoxHandler =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
// The user picks the command item id from the window's menu bar: WM_COMMAND is posted to the
// window as a click would. False when the window's menu has no such enabled item.
bool ChooseMenuItem(HWND hWnd, UINT id);
// Adds or drops an entry of the built-in resource table; type "menu" or "icon".
void SetResourcePresent(const char* type, const char* name, bool present);
// The display counter of ShowCursor (the system cursor shows while it is 0 or more).
int CursorShowCount();
// Whether SDL shows the system pointer now (main thread).
bool IsSystemCursorShown();
bool IsImeEnabled();
// One turn of the SDL side (main thread): SDL windows follow the records, SDL events
// become messages.
void PumpVideo();
// Puts a window event of the system into SDL's queue for the window's SDL window (main
// thread; the window is made visible to SDL first). False without video.
enum class WindowEvent { kClose, kMinimize, kRestore, kExpose, kFocusGain, kFocusLose };
bool SimulateWindowEvent(HWND hWnd, WindowEvent event);
// A key (virtual-key code) pressed or released in the window, Alt held or not; it goes
// through SDL's queue as the keyboard's would.
bool SimulateKey(HWND hWnd, int vk, bool down, bool alt);
// Size and title (UTF-8) of the SDL window shown for a top-level window (main thread).
bool GetShownWindow(HWND hWnd, int* width, int* height, std::string* titleUtf8);
// Where SDL has that window now (main thread): the place the layer last asked for, or the one
// the system reported.
bool GetShownWindowPosition(HWND hWnd, int* x, int* y);
// What the layer itself painted in a top-level window's SDL window (a list box, a window
// nobody draws into yet), 0x00RRGGBB, top row first (main thread).
bool ReadShownWindow(HWND hWnd, int* width, int* height, std::vector<uint32_t>* pixels);
// Stands in for the person at the layer's drawn window menu and message boxes: while set,
// they run even with SDL's dummy driver, and each time one waits for input it calls the
// driver, which may put events into SDL's queue (SimulateKey, InjectMouseEvent) and look at
// what is shown. The driver returning false closes the menu, or the box as Esc would. An
// empty function removes it.
void SetModalDriver(std::function<bool()> driver);
// Where the drawn message box shown now has a button (by its ID* answer), its text
// (kMessageBoxText) or its close box (kMessageBoxCloseBox), in window pixels; false when no
// box is shown or it has no such part.
constexpr int kMessageBoxText = -1;
constexpr int kMessageBoxCloseBox = -2;
bool GetMessageBoxRect(int id, RECT* rect);

}  // namespace testing_hooks
#include "platform/testing_display.h"
#include "platform/testing_present.h"

// CD audio (platform/cdaudio.h). The MIDI synthesizer, MCI notification and
// multimedia-stream hooks are declared beside their devices: platform/midisynth.h,
// platform/mci.h, platform/mmstream.h.
namespace testing_hooks {

// Puts a disc whose tracks last the given milliseconds into the drive (a letter A-Y).
// Track 1 starts 2 seconds into the disc, as on real discs. Playing time follows the
// layer's clock (the fake clock in tests).
void InsertFakeCd(char drive, const std::vector<DWORD>& trackMs);
void EjectFakeCd();
// Posts the end notification of a fake-disc play whose end time has passed.
void PollFakeCd();

}  // namespace testing_hooks
