// Test doubles of the game for the application frame: an application whose body runs a
// main object that loops on PumpMessages, as the game's does, and small helpers.
#pragma once

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppMainBase.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CApplication.h"
#include "engine/foundation/CWindowHook.h"
#include "platform/kernel.h"
#include "platform/winuser.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace frame_test {

// Records the order in which hooks see a message; answers a set value for one message.
struct Trace {
  std::mutex m;
  std::vector<std::string> calls;
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> lock(m);
    calls.push_back(s);
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(m);
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
};

class RecordingHook final : public CWindowHook {
 public:
  RecordingHook(Trace& t, std::string name, UINT watch, LRESULT answer = 0)
      : m_trace(t), m_name(std::move(name)), m_watch(watch), m_answer(answer) {}
  LRESULT HookProc(HWND, UINT uMsg, WPARAM, LPARAM) override {
    if (uMsg != m_watch) return 0;
    m_trace.Add(m_name);
    if (onCall) onCall();
    return m_answer;
  }
  std::function<void()> onCall;

 private:
  Trace& m_trace;
  std::string m_name;
  UINT m_watch;
  LRESULT m_answer;
};

// The game's main object, reduced to what the frame relies on: it loops while the
// application's PumpMessages says so, calling the test's per-turn work.
class TestAppMain : public CAppMainBase {
 public:
  explicit TestAppMain(CApplication* app) : m_app(app) {}
  void Execute() override {
    while (m_app->PumpMessages()) {
      ++turns;
      if (perTurn && !perTurn(*this)) break;
    }
  }
  CApplication* m_app;
  int turns = 0;
  std::function<bool(TestAppMain&)> perTurn;
};

// The game's application: its body builds the main object and runs it.
class TestApp : public CApplication {
 public:
  LRESULT HookProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
    if (trace && m == traceMsg) trace->Add("app");
    if (onHook) onHook(m);
    return CApplication::HookProc(h, m, w, l);
  }
  int OnSetWindowParam(CWindowCreateParam& p) override {
    CApplication::OnSetWindowParam(p);
    if (!caption.empty()) p.strCaption = caption;
    if (!className.empty()) p.strClassName = className;
    p.dwStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    return refuseParam;
  }
  int OnWindowCreated() override { return refuseCreated; }
  int OnQueryClose() override { return queryClose; }
  int Main() override {
    ranInThread = GetCurrentThreadId();
    sawApp = CAppManager::GetApp();
    sawHWnd = GetAppHWnd();
    if (body) return body(*this);
    TestAppMain main(this);
    sawMainObject = CAppManager::GetAppMain() == &main;
    main.perTurn = perTurn;
    main.Execute();
    turns = main.turns;
    return 0;
  }
  Trace* trace = nullptr;
  UINT traceMsg = 0;
  std::function<void(UINT)> onHook;
  std::function<int(TestApp&)> body;
  std::function<bool(TestAppMain&)> perTurn;
  std::string caption;
  std::string className;
  int refuseParam = 0;
  int refuseCreated = 0;
  int queryClose = 0;
  std::atomic<DWORD> ranInThread{0};
  CApplication* sawApp = nullptr;
  HWND sawHWnd = nullptr;
  bool sawMainObject = false;
  int turns = 0;
};

}  // namespace frame_test
