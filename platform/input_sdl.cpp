#include "platform/input_sdl.h"

#include "platform/dinput.h"
#include "platform/sdl_video.h"
#include "platform/winuser.h"
#include "platform/testing_input.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

std::atomic<bool> g_focus{true};
std::atomic<unsigned> g_focusLosses{0};

// Keys injected by tests, by SDL scan code; combined with SDL's own keyboard state.
bool g_injectedKeys[SDL_NUM_SCANCODES];
// Tests see only the joysticks they attached.
bool g_virtualOnly = false;
std::vector<int> g_attached;  // instance ids of joysticks attached by tests
std::set<int> g_opened;       // instance ids we hold open
Uint32 g_injectedButtons = 0;  // SDL button mask held by injected events

// Modal parts of the layer open now, and what was held as the last of them closed: it reads
// as released until it has been seen let go.
int g_modalDepth = 0;
bool g_heldOverKeys[SDL_NUM_SCANCODES];
unsigned g_heldOverMouse = 0;  // MK_* bits
struct HeldJoystick {
  bool axisX = false, axisY = false;
  bool buttons[input_sdl::kMaxJoystickButtons] = {};
};
std::map<int, HeldJoystick> g_heldOverJoysticks;  // by SDL instance id
// An axis further off its centre than this counts as held; below it the game's directions
// (a third of the way out) are never reached.
constexpr int kHeldAxis = 8192;

// Keys that went down since the last keyboard read, by SDL scan code: the read is a poll,
// and a key pressed and let go between two polls (a quick tap, a slow frame) still reads as
// down once. Never set while a modal part is open, and dropped as one opens or closes: what
// the menu or a dialog took is not the program's.
bool g_tappedKeys[SDL_NUM_SCANCODES];
// The same for joystick buttons, by SDL instance id.
std::map<int, std::bitset<input_sdl::kMaxJoystickButtons>> g_tappedButtons;

// Windows whose mouse events are rescaled to logical pixels: SDL id -> logical size.
std::mutex g_scaleMutex;
std::map<Uint32, std::pair<int, int>> g_logicalSize;

void ScaleOf(int windowW, int windowH, int logicalW, int logicalH, double* s, double* offX, double* offY) {
  double sx = (double)windowW / logicalW, sy = (double)windowH / logicalH;
  *s = sx < sy ? sx : sy;
  *offX = (windowW - logicalW * *s) / 2;
  *offY = (windowH - logicalH * *s) / 2;
}

// Mouse event coordinates of a registered window, from window to logical pixels.
void RescaleMouse(SDL_Event* e) {
  Uint32 id = 0;
  if (e->type == SDL_MOUSEMOTION) id = e->motion.windowID;
  else if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) id = e->button.windowID;
  else if (e->type == SDL_MOUSEWHEEL) id = e->wheel.windowID;
  else return;
  int lw, lh;
  {
    std::lock_guard<std::mutex> lock(g_scaleMutex);
    auto it = g_logicalSize.find(id);
    if (it == g_logicalSize.end()) return;
    lw = it->second.first;
    lh = it->second.second;
  }
  SDL_Window* w = SDL_GetWindowFromID(id);
  if (w == nullptr) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  if (e->type == SDL_MOUSEMOTION) {
    int x = e->motion.x, y = e->motion.y;
    input_sdl::WindowToLogical(ww, wh, lw, lh, &x, &y);
    int px = e->motion.x - e->motion.xrel, py = e->motion.y - e->motion.yrel;
    input_sdl::WindowToLogical(ww, wh, lw, lh, &px, &py);
    e->motion.x = x;
    e->motion.y = y;
    e->motion.xrel = x - px;
    e->motion.yrel = y - py;
  } else if (e->type == SDL_MOUSEWHEEL) {
    int x = e->wheel.mouseX, y = e->wheel.mouseY;
    input_sdl::WindowToLogical(ww, wh, lw, lh, &x, &y);
    e->wheel.mouseX = x;
    e->wheel.mouseY = y;
  } else {
    int x = e->button.x, y = e->button.y;
    input_sdl::WindowToLogical(ww, wh, lw, lh, &x, &y);
    e->button.x = x;
    e->button.y = y;
  }
}

struct ScanDik {
  SDL_Scancode sc;
  int dik;
};

const ScanDik kScanDik[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_1, DIK_1}, {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3}, {SDL_SCANCODE_4, DIK_4}, {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6}, {SDL_SCANCODE_7, DIK_7}, {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9}, {SDL_SCANCODE_0, DIK_0}, {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS}, {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB}, {SDL_SCANCODE_Q, DIK_Q}, {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_E, DIK_E}, {SDL_SCANCODE_R, DIK_R}, {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_Y, DIK_Y}, {SDL_SCANCODE_U, DIK_U}, {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_O, DIK_O}, {SDL_SCANCODE_P, DIK_P}, {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET}, {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL}, {SDL_SCANCODE_A, DIK_A}, {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_D, DIK_D}, {SDL_SCANCODE_F, DIK_F}, {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H}, {SDL_SCANCODE_J, DIK_J}, {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L}, {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE}, {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT}, {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH}, {SDL_SCANCODE_Z, DIK_Z}, {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_C, DIK_C}, {SDL_SCANCODE_V, DIK_V}, {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_N, DIK_N}, {SDL_SCANCODE_M, DIK_M}, {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD}, {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT}, {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU}, {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL}, {SDL_SCANCODE_F1, DIK_F1}, {SDL_SCANCODE_F2, DIK_F2},
    {SDL_SCANCODE_F3, DIK_F3}, {SDL_SCANCODE_F4, DIK_F4}, {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6}, {SDL_SCANCODE_F7, DIK_F7}, {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9}, {SDL_SCANCODE_F10, DIK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7}, {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9}, {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4}, {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6}, {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1}, {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3}, {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL}, {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_F11, DIK_F11}, {SDL_SCANCODE_F12, DIK_F12}, {SDL_SCANCODE_F13, DIK_F13},
    {SDL_SCANCODE_F14, DIK_F14}, {SDL_SCANCODE_F15, DIK_F15},
    {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA}, {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
    {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT}, {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN}, {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
    {SDL_SCANCODE_LANG2, DIK_KANJI}, {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK},
    {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK}, {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL}, {SDL_SCANCODE_MUTE, DIK_MUTE},
    {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR}, {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
    {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP}, {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
    {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP}, {SDL_SCANCODE_AC_HOME, DIK_WEBHOME},
    {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA}, {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ}, {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE}, {SDL_SCANCODE_HOME, DIK_HOME}, {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR}, {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_END, DIK_END}, {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT}, {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_DELETE, DIK_DELETE}, {SDL_SCANCODE_LGUI, DIK_LWIN},
    {SDL_SCANCODE_RGUI, DIK_RWIN}, {SDL_SCANCODE_APPLICATION, DIK_APPS},
    {SDL_SCANCODE_POWER, DIK_POWER}, {SDL_SCANCODE_SLEEP, DIK_SLEEP},
};

struct DikTable {
  BYTE dik[SDL_NUM_SCANCODES];
  DikTable() {
    std::memset(dik, 0, sizeof(dik));
    for (const ScanDik& e : kScanDik) dik[e.sc] = (BYTE)e.dik;
  }
};

const DikTable& Table() {
  static const DikTable table;
  return table;
}

void ForgetTaps() {
  std::memset(g_tappedKeys, 0, sizeof(g_tappedKeys));
  g_tappedButtons.clear();
}

void NoteKeyDown(int sc) {
  if (g_modalDepth == 0 && sc > 0 && sc < SDL_NUM_SCANCODES) g_tappedKeys[sc] = true;
}

void NoteButtonDown(int instanceId, int button) {
  if (g_modalDepth == 0 && button >= 0 && button < input_sdl::kMaxJoystickButtons)
    g_tappedButtons[instanceId].set(button);
}

// Sees every event as it enters SDL's queue (in the thread that pumps or pushes it).
int SDLCALL FocusWatch(void*, SDL_Event* e) {
  RescaleMouse(e);
  if (e->type == SDL_KEYDOWN && !e->key.repeat) NoteKeyDown(e->key.keysym.scancode);
  if (e->type == SDL_JOYBUTTONDOWN) NoteButtonDown(e->jbutton.which, e->jbutton.button);
  if (e->type == SDL_WINDOWEVENT) {
    if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_sdl::SetFocus(false);
    if (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_sdl::SetFocus(true);
  }
  return 1;
}

bool EnsureJoystickSubsystem() {
  // SDL drops joystick input while none of its windows has the keyboard focus; the
  // multimedia functions read in the background, and DirectInput applies its own
  // foreground rule.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
  g_opened.clear();  // SDL was shut down: every handle we held is gone
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  input_sdl::EnsureEventWatch();  // for the buttons' down events
  return true;
}

// SDL device indices of the joysticks the layer shows, in SDL order.
std::vector<int> VisibleDevices() {
  std::vector<int> out;
  if (!EnsureJoystickSubsystem()) return out;
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i)
    if (!g_virtualOnly || SDL_JoystickIsVirtual(i)) out.push_back(i);
  return out;
}

SDL_Joystick* OpenDevice(int device) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  if (id < 0) return nullptr;
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
  if (joy == nullptr) {
    joy = SDL_JoystickOpen(device);
    if (joy != nullptr) g_opened.insert(id);
  }
  return joy;
}

SDL_Joystick* OpenVisible(int index) {
  std::vector<int> devices = VisibleDevices();
  if (index < 0 || index >= (int)devices.size()) return nullptr;
  return OpenDevice(devices[index]);
}

SDL_Joystick* OpenInstance(int instanceId) {
  for (int device : VisibleDevices())
    if (SDL_JoystickGetDeviceInstanceID(device) == instanceId) return OpenDevice(device);
  return nullptr;
}

bool RawSample(SDL_Joystick* joy, input_sdl::JoystickSample* out) {
  std::memset(out, 0, sizeof(*out));
  if (joy == nullptr) return false;
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(joy)) return false;
  out->axisX = SDL_JoystickNumAxes(joy) > 0 ? SDL_JoystickGetAxis(joy, 0) : 0;
  out->axisY = SDL_JoystickNumAxes(joy) > 1 ? SDL_JoystickGetAxis(joy, 1) : 0;
  int buttons = SDL_JoystickNumButtons(joy);
  out->buttonCount = buttons < 0 ? 0 : buttons;
  for (int i = 0; i < out->buttonCount && i < input_sdl::kMaxJoystickButtons; ++i)
    out->buttons[i] = SDL_JoystickGetButton(joy, i) != 0;
  return true;
}

bool AxisHeld(int value) { return value >= kHeldAxis || value <= -kHeldAxis; }

// A key or button as the program reads it: one a modal part left held reads as let go until
// it is seen let go, or pressed anew (tapped); one tapped since the last read reads as down.
bool ReadControl(bool* heldOver, bool down, bool tapped) {
  if (*heldOver) {
    if (down && !tapped) return false;
    *heldOver = false;
  }
  return down || tapped;
}

// What the program reads: nothing while a modal part is open, and what one left held only
// once it has been let go. A button that went down since the last read reads as down, as a
// key does.
bool Sample(SDL_Joystick* joy, input_sdl::JoystickSample* out) {
  if (!RawSample(joy, out)) return false;
  const int count = std::min(out->buttonCount, input_sdl::kMaxJoystickButtons);
  if (g_modalDepth > 0) {
    out->axisX = out->axisY = 0;
    std::fill(out->buttons, out->buttons + count, false);
    return true;
  }
  const int id = SDL_JoystickInstanceID(joy);
  std::bitset<input_sdl::kMaxJoystickButtons> tapped;
  if (auto t = g_tappedButtons.find(id); t != g_tappedButtons.end()) {
    tapped = t->second;
    g_tappedButtons.erase(t);
  }
  auto it = g_heldOverJoysticks.find(id);
  HeldJoystick* h = it == g_heldOverJoysticks.end() ? nullptr : &it->second;
  // A control stays held over (and reads as let go) until it is seen let go, or pressed anew.
  auto stillHeld = [](bool* flag, bool now) { return *flag = *flag && now; };
  if (h && stillHeld(&h->axisX, AxisHeld(out->axisX))) out->axisX = 0;
  if (h && stillHeld(&h->axisY, AxisHeld(out->axisY))) out->axisY = 0;
  for (int i = 0; i < count; ++i) {
    bool notHeld = false;
    out->buttons[i] = ReadControl(h ? &h->buttons[i] : &notHeld, out->buttons[i], tapped[i]);
  }
  return true;
}

bool RawKeyDown(const Uint8* sdlKeys, int count, int sc) {
  return g_injectedKeys[sc] || (sdlKeys != nullptr && sc < count && sdlKeys[sc] != 0);
}

const Uint8* SdlKeys(int* count) {
  *count = 0;
  const Uint8* keys = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardState(count) : nullptr;
  if (*count > SDL_NUM_SCANCODES) *count = SDL_NUM_SCANCODES;
  return keys;
}

// The last modal part closed: whatever is down now was the modal part's, not the program's.
void HoldOverWhatIsDown() {
  int count = 0;
  const Uint8* keys = SdlKeys(&count);
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) g_heldOverKeys[sc] = RawKeyDown(keys, count, sc);

  g_heldOverJoysticks.clear();
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
    for (int device : VisibleDevices()) {
      SDL_Joystick* joy = OpenDevice(device);
      input_sdl::JoystickSample s;
      if (!RawSample(joy, &s)) continue;
      HeldJoystick held;
      held.axisX = AxisHeld(s.axisX);
      held.axisY = AxisHeld(s.axisY);
      bool any = held.axisX || held.axisY;
      for (int i = 0; i < s.buttonCount && i < input_sdl::kMaxJoystickButtons; ++i) {
        held.buttons[i] = s.buttons[i];
        any = any || s.buttons[i];
      }
      if (any) g_heldOverJoysticks[SDL_JoystickInstanceID(joy)] = held;
    }
  }

  Uint32 mouse = g_injectedButtons;
  if (SDL_WasInit(SDL_INIT_VIDEO)) mouse |= SDL_GetMouseState(nullptr, nullptr);
  g_heldOverMouse = ((mouse & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0u) | ((mouse & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0u) |
                    ((mouse & SDL_BUTTON_MMASK) ? MK_MBUTTON : 0u);
}

bool Caps(SDL_Joystick* joy, int* axes, int* buttons, const char** name) {
  if (joy == nullptr) return false;
  int a = SDL_JoystickNumAxes(joy);
  int b = SDL_JoystickNumButtons(joy);
  if (axes) *axes = a < 0 ? 0 : a;
  if (buttons) *buttons = b < 0 ? 0 : b;
  if (name) {
    const char* n = SDL_JoystickName(joy);
    *name = n ? n : "";
  }
  return true;
}

}  // namespace

namespace input_sdl {

bool HasFocus() { return g_focus.load(); }

void SetFocus(bool focused) {
  bool was = g_focus.exchange(focused);
  if (was && !focused) {
    g_focusLosses.fetch_add(1);
    ForgetTaps();  // the polls in between read no keys, and nothing pressed before shows after
  }
}

unsigned FocusLossCount() { return g_focusLosses.load(); }

void EnsureEventWatch() {
  SDL_DelEventWatch(FocusWatch, nullptr);
  SDL_AddEventWatch(FocusWatch, nullptr);
}

int DikFromScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return Table().dik[scancode];
}

void ReadKeyboard(BYTE dik[256]) {
  std::memset(dik, 0, 256);
  if (g_modalDepth > 0) return;
  const DikTable& table = Table();
  int count = 0;
  const Uint8* sdlKeys = SdlKeys(&count);
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const bool tapped = g_tappedKeys[sc];
    g_tappedKeys[sc] = false;
    if (ReadControl(&g_heldOverKeys[sc], RawKeyDown(sdlKeys, count, sc), tapped) && table.dik[sc] != 0)
      dik[table.dik[sc]] = 0x80;
  }
}

int JoystickCount() { return (int)VisibleDevices().size(); }

bool ReadJoystick(int index, JoystickSample* out) { return Sample(OpenVisible(index), out); }

bool ReadJoystickInstance(int instanceId, JoystickSample* out) {
  return Sample(OpenInstance(instanceId), out);
}

bool JoystickCaps(int index, int* axes, int* buttons, const char** name) {
  return Caps(OpenVisible(index), axes, buttons, name);
}

bool JoystickInstanceCaps(int instanceId, int* axes, int* buttons, const char** name) {
  return Caps(OpenInstance(instanceId), axes, buttons, name);
}

int JoystickInstanceId(int index) {
  std::vector<int> devices = VisibleDevices();
  if (index < 0 || index >= (int)devices.size()) return -1;
  return SDL_JoystickGetDeviceInstanceID(devices[index]);
}

void WindowToLogical(int windowW, int windowH, int logicalW, int logicalH, int* x, int* y) {
  if (windowW <= 0 || windowH <= 0 || logicalW <= 0 || logicalH <= 0) return;
  double s, offX, offY;
  ScaleOf(windowW, windowH, logicalW, logicalH, &s, &offX, &offY);
  // By the pixel's centre, so that a window pixel falls in the logical pixel it mostly shows.
  *x = (int)std::floor((*x + 0.5 - offX) / s);
  *y = (int)std::floor((*y + 0.5 - offY) / s);
}

void LogicalToWindow(int windowW, int windowH, int logicalW, int logicalH, int* x, int* y) {
  if (windowW <= 0 || windowH <= 0 || logicalW <= 0 || logicalH <= 0) return;
  double s, offX, offY;
  ScaleOf(windowW, windowH, logicalW, logicalH, &s, &offX, &offY);
  // The centre of the logical pixel, so that mapping back gives the same pixel.
  *x = (int)std::floor(offX + (*x + 0.5) * s);
  *y = (int)std::floor(offY + (*y + 0.5) * s);
}

void SetWindowLogicalSize(unsigned windowId, int logicalW, int logicalH) {
  {
    std::lock_guard<std::mutex> lock(g_scaleMutex);
    if (logicalW > 0 && logicalH > 0)
      g_logicalSize[windowId] = {logicalW, logicalH};
    else
      g_logicalSize.erase(windowId);
  }
  EnsureEventWatch();
}

ModalInput::ModalInput() {
  ++g_modalDepth;
  ForgetTaps();
}

ModalInput::~ModalInput() {
  if (--g_modalDepth == 0) {
    HoldOverWhatIsDown();
    ForgetTaps();
  }
}

bool InModal() { return g_modalDepth > 0; }

unsigned HeldOverMouseButtons() { return g_heldOverMouse; }

void HoldOverMouseButtons(unsigned mk) { g_heldOverMouse |= mk & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON); }

void ReleaseHeldOverMouseButtons(unsigned mk) { g_heldOverMouse &= ~mk; }

void CloseJoysticks() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
    for (int id : g_opened)
      if (SDL_Joystick* joy = SDL_JoystickFromInstanceID(id)) SDL_JoystickClose(joy);
  }
  g_opened.clear();
}

}  // namespace input_sdl

namespace testing_hooks {

void ResetInput() {
  std::memset(g_injectedKeys, 0, sizeof(g_injectedKeys));
  g_injectedButtons = 0;
  std::memset(g_heldOverKeys, 0, sizeof(g_heldOverKeys));
  ForgetTaps();
  g_heldOverMouse = 0;
  g_heldOverJoysticks.clear();
  {
    std::lock_guard<std::mutex> lock(g_scaleMutex);
    g_logicalSize.clear();
  }
  g_focus = true;
  DetachJoysticks();
  g_virtualOnly = true;
  ForceInputLost(0);
  SetDirectInputCom(true);
  SetDirectInputLibrary(true);
}

void InjectScancode(int sdlScancode, bool down) {
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return;
  if (down && !g_injectedKeys[sdlScancode]) NoteKeyDown(sdlScancode);
  g_injectedKeys[sdlScancode] = down;
}

void InjectKey(int dik, bool down) {
  for (const ScanDik& e : kScanDik) {
    if (e.dik == dik) {
      InjectScancode(e.sc, down);
      return;
    }
  }
}

void SetInputFocus(bool focused) { input_sdl::SetFocus(focused); }

bool ScaleWindow(HWND hWnd, int windowW, int windowH) {
  SDL_Window* w = GetSdlWindow(hWnd);
  RECT rc;
  if (w == nullptr || !GetWindowRect(hWnd, &rc)) return false;
  SDL_SetWindowSize(w, windowW, windowH);
  input_sdl::SetWindowLogicalSize(SDL_GetWindowID(w), rc.right - rc.left, rc.bottom - rc.top);
  return true;
}

bool InjectMouseEvent(HWND hWnd, int kind, int x, int y, int button) {
  SDL_Window* w = GetSdlWindow(hWnd);
  if (w == nullptr) return false;
  input_sdl::EnsureEventWatch();
  SDL_Event e{};
  Uint32 mask = button == 1 ? SDL_BUTTON_LMASK : button == 3 ? SDL_BUTTON_RMASK : button == 2 ? SDL_BUTTON_MMASK : 0;
  if (kind == 1) g_injectedButtons |= mask;
  if (kind == 2) g_injectedButtons &= ~mask;
  if (kind == 0) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(w);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = g_injectedButtons;
  } else {
    e.type = kind == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(w);
    e.button.button = (Uint8)button;
    e.button.state = kind == 1 ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return SDL_PushEvent(&e) == 1;
}

bool InjectMouseWheel(HWND hWnd, int x, int y, int notches) {
  SDL_Window* w = GetSdlWindow(hWnd);
  if (w == nullptr) return false;
  input_sdl::EnsureEventWatch();
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(w);
  e.wheel.y = notches;
  e.wheel.preciseY = (float)notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return SDL_PushEvent(&e) == 1;
}

int AttachJoystick(int axes, int buttons) {
  if (!EnsureJoystickSubsystem()) return -1;
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
  if (device < 0) return -1;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  g_attached.push_back(id);
  g_virtualOnly = true;
  // The layer's index of the new device.
  std::vector<int> devices = VisibleDevices();
  for (int i = 0; i < (int)devices.size(); ++i)
    if (devices[i] == device) return i;
  return -1;
}

void SetJoystickAxis(int index, int axis, int value) {
  if (SDL_Joystick* joy = OpenVisible(index)) {
    if (value < -32768) value = -32768;
    if (value > 32767) value = 32767;
    SDL_JoystickSetVirtualAxis(joy, axis, (Sint16)value);
  }
}

void SetJoystickButton(int index, int button, bool down) {
  if (SDL_Joystick* joy = OpenVisible(index)) {
    SDL_JoystickSetVirtualButton(joy, button, down ? 1 : 0);
    SDL_JoystickUpdate();  // the device reports the change, as a real one does when it comes
  }
}

void DetachJoysticks() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
    g_attached.clear();
    g_opened.clear();
    return;
  }
  for (int id : g_attached) {
    if (SDL_Joystick* joy = SDL_JoystickFromInstanceID(id)) {
      SDL_JoystickClose(joy);
      g_opened.erase(id);
    }
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
  }
  g_attached.clear();
}

}  // namespace testing_hooks
