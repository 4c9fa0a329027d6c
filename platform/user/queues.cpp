/*
 * Gives each thread a queue, created on first use and registered by thread id, holding posted
 * messages, messages sent from other threads, a quit flag, and a wake counter with a condition
 * variable. Posting appends and wakes; sending to another thread puts a SentMessage on the
 * target's queue and waits on the sender's own queue until the target's ServeSent completes it.
 * PeekMessageA answers sent messages first, then looks at posted ones, then WM_QUIT, then makes
 * WM_PAINT for invalid windows; GetMessageA and WaitMessage loop on it, sleeping until the counter
 * moves. When a thread ends, its waiting senders get 0 and its windows are passed to Forget.
 */
#include "platform/kernel.h"
#include "platform/user/window_table.h"

#include <chrono>

using namespace winuser_internal;

namespace winuser_internal {

void ThreadEnded(const std::shared_ptr<ThreadQueue>& q);

struct QueueHolder {
  std::shared_ptr<ThreadQueue> q;
  // The thread_local holder is destroyed at thread exit, which is what runs ThreadEnded for any
  // thread that ever used its queue.
  ~QueueHolder() {
    if (q) ThreadEnded(q);
  }
};
thread_local QueueHolder t_queue;

std::shared_ptr<ThreadQueue> MyQueue() {
  if (!t_queue.q) {
    auto q = std::make_shared<ThreadQueue>();
    // Created and registered only the first time a thread asks for its queue.
    q->id = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(G().qm);
    G().queues[q->id] = q;
    t_queue.q = q;
  }
  return t_queue.q;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread) {
  // The caller's own queue is made if missing; another thread's queue is only found if that thread
  // has already made it, else null.
  if (thread == GetCurrentThreadId()) return MyQueue();
  std::lock_guard<std::mutex> lock(G().qm);
  auto it = G().queues.find(thread);
  return it == G().queues.end() ? nullptr : it->second;
}

void Wake(ThreadQueue& q) {
  // Callers hold q.m. Waiters compare the counter with the value they read before peeking, so a
  // wake that comes before they wait is not lost.
  ++q.wake;
  q.cv.notify_all();
}

void WakeThread(DWORD thread) {
  auto q = QueueOf(thread);
  if (!q) return;
  std::lock_guard<std::mutex> lock(q->m);
  Wake(*q);
}

void Complete(const std::shared_ptr<SentMessage>& s, LRESULT result) {
  // Result and done are set under the sender's queue mutex, the one the sender holds while it
  // checks done.
  std::lock_guard<std::mutex> lock(s->replyTo->m);
  s->result = result;
  s->done = true;
  Wake(*s->replyTo);
}

void ThreadEnded(const std::shared_ptr<ThreadQueue>& q) {
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard<std::mutex> lock(q->m);
    // Cleared under the lock so PostTo and SendMessageA add nothing after this point; messages
    // already sent are answered with 0 below.
    q->alive = false;
    pending.swap(q->sent);
  }
  for (auto& s : pending) Complete(s, 0);
  {
    std::lock_guard<std::mutex> lock(G().qm);
    auto it = G().queues.find(q->id);
    // Erased only while the map still points at this queue, so an entry since replaced under the
    // same id is kept.
    if (it != G().queues.end() && it->second == q) G().queues.erase(it);
  }
  // A thread's windows end with it, as the system does.
  std::vector<std::shared_ptr<Window>> mine;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (auto& [k, w] : G().windows)
      if (w->thread == q->id) mine.push_back(w);
  }
  // The windows are collected under the table lock and forgotten after it is released.
  for (auto& w : mine) Forget(w);
}

LRESULT CallProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = Find(h);
  if (!w) return 0;
  WNDPROC proc;
  {
    // The procedure is read under the lock and called without it.
    std::lock_guard<std::recursive_mutex> lock(G().m);
    proc = w->proc;
  }
  return proc ? proc(h, msg, wParam, lParam) : DefWindowProcA(h, msg, wParam, lParam);
}

// Answers the messages other threads sent to this one.
void ServeSent(ThreadQueue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard<std::mutex> lock(q.m);
      // One message at a time, with the lock released during the call, so messages sent while one
      // runs are served in the same loop.
      if (q.sent.empty()) return;
      s = q.sent.front();
      q.sent.pop_front();
    }
    // Each answer goes to the sender's queue and wakes it.
    Complete(s, CallProc(s->hwnd, s->msg, s->wParam, s->lParam));
  }
}

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  // A null filter matches any window; lo and hi both zero match any message, otherwise the range
  // is inclusive.
  if (filter && m.hwnd != filter) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

}  // namespace winuser_internal

// The window layer: message queues.

namespace {

// Queues a message for a thread; false where the thread has no live queue.
BOOL PostTo(DWORD thread, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = QueueOf(thread);
  if (!q) return FALSE;
  std::lock_guard<std::mutex> lock(q->m);
  // A queue whose thread has ended takes nothing.
  if (!q->alive) return FALSE;
  q->posted.push_back(MSG{hWnd, msg, wParam, lParam, timeGetTime(), {}});
  Wake(*q);
  return TRUE;
}

}  // namespace

bool IsLayerMainThread() { return GetCurrentThreadId() == MainThreadId(); }

BOOL PeekMessageA(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  auto q = MyQueue();
  // On the main thread SDL is pumped before the queue is looked at.
  if (IsLayerMainThread()) SdlPump();
  // Sent messages are answered before any posted one is returned, even under PM_NOREMOVE.
  ServeSent(*q);
  {
    std::lock_guard<std::mutex> lock(q->m);
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
      if (!Matches(*it, hWnd, filterMin, filterMax)) continue;
      if (msg) *msg = *it;
      // The loop returns right after erasing, so the erased iterator is not used again.
      if (removeMsg & PM_REMOVE) q->posted.erase(it);
      return TRUE;
    }
    // WM_QUIT comes only after the matching posted messages, only for a null window filter and a
    // range that takes it, and is cleared by PM_REMOVE.
    if (q->quit && !hWnd && ((filterMin == 0 && filterMax == 0) ||
                             (WM_QUIT >= filterMin && WM_QUIT <= filterMax))) {
      if (msg) *msg = MSG{nullptr, WM_QUIT, (WPARAM)q->quitCode, 0, timeGetTime(), {}};
      if (removeMsg & PM_REMOVE) q->quit = false;
      return TRUE;
    }
  }
  // A window that needs painting gets one WM_PAINT per invalidation.
  if ((filterMin == 0 && filterMax == 0) || (WM_PAINT >= filterMin && WM_PAINT <= filterMax)) {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (auto& [k, w] : G().windows) {
      // Only visible, invalid windows of the calling thread count; the first in table order wins,
      // and PM_REMOVE clears its flag so each invalidation gives one WM_PAINT.
      if (w->thread != q->id || !w->invalid || !w->visible) continue;
      if (hWnd && w->handle != hWnd) continue;
      if (msg) *msg = MSG{w->handle, WM_PAINT, 0, 0, timeGetTime(), {}};
      if (removeMsg & PM_REMOVE) w->invalid = false;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  // -1 for a null MSG or a filter window that no longer exists.
  if (hWnd && !IsWindow(hWnd)) return -1;
  auto q = MyQueue();
  for (;;) {
    unsigned seen;
    {
      std::lock_guard<std::mutex> lock(q->m);
      // Read before peeking, so a wake that comes during the peek makes the wait below return at
      // once.
      seen = q->wake;
    }
    if (PeekMessageA(msg, hWnd, filterMin, filterMax, PM_REMOVE))
      return msg->message == WM_QUIT ? FALSE : TRUE;
    std::unique_lock<std::mutex> lock(q->m);
    // The main thread waits at most 5 ms so SDL gets pumped again; other threads sleep until
    // woken.
    if (IsLayerMainThread()) {
      // The main thread also has SDL's queue to watch.
      q->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return q->wake != seen; });
    } else {
      q->cv.wait(lock, [&] { return q->wake != seen; });
    }
  }
}

BOOL WaitMessage() {
  MSG m;
  auto q = MyQueue();
  for (;;) {
    unsigned seen;
    {
      std::lock_guard<std::mutex> lock(q->m);
      seen = q->wake;
    }
    // Leaves messages in place, though sent messages are still answered by the peek.
    if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    std::unique_lock<std::mutex> lock(q->m);
    if (IsLayerMainThread())
      q->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return q->wake != seen; });
    else
      q->cv.wait(lock, [&] { return q->wake != seen; });
  }
}

BOOL TranslateMessage(const MSG* msg) {
  // Makes no character messages; only reports whether the message was a key press.
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  auto w = Find(msg->hwnd);
  // Messages for windows of other threads are not dispatched here and give 0.
  if (!w || w->thread != GetCurrentThreadId()) return 0;
  // This internal request never reaches the procedure: the window is shown normally and brought to
  // the front.
  if (msg->message == kActivateRequest) {
    ShowWindow(msg->hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(msg->hwnd);
    return 0;
  }
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD thread;
  if (!hWnd) {
    // A null window posts to the calling thread's own queue.
    thread = GetCurrentThreadId();
  } else {
    auto w = Find(hWnd);
    if (!w) return FALSE;
    thread = w->thread;
  }
  return PostTo(thread, hWnd, msg, wParam, lParam);
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostTo(threadId, nullptr, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = Find(hWnd);
  if (!w) return 0;
  // Same thread: a direct call, with no queueing.
  if (w->thread == GetCurrentThreadId()) return CallProc(hWnd, msg, wParam, lParam);
  auto target = QueueOf(w->thread);
  if (!target) return 0;
  auto me = MyQueue();
  auto s = std::make_shared<SentMessage>();
  s->hwnd = hWnd;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  s->replyTo = me;
  {
    std::lock_guard<std::mutex> lock(target->m);
    // A target that ended after QueueOf found it gets nothing queued, and the call gives 0.
    if (!target->alive) return 0;
    target->sent.push_back(s);
    Wake(*target);
  }
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(me->m);
      // done is checked under me->m, the mutex Complete takes, so an answer cannot slip in between
      // the check and the wait.
      if (s->done) return s->result;
      // Waits only when nothing is being sent to this thread; otherwise it goes on to serve those
      // messages.
      if (me->sent.empty()) {
        unsigned seen = me->wake;
        if (IsLayerMainThread())
          me->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return me->wake != seen; });
        else
          me->cv.wait(lock, [&] { return me->wake != seen; });
        if (s->done) return s->result;
      }
    }
    // Serve whoever is sending to us meanwhile, or two threads sending to each other
    // would wait forever; the main thread also keeps SDL's windows alive.
    ServeSent(*me);
    if (IsLayerMainThread()) SdlPump();
  }
}

// Sets a flag instead of posting: PeekMessageA hands out WM_QUIT after the matching posted
// messages, and a second call only replaces the code.
void PostQuitMessage(int exitCode) {
  auto q = MyQueue();
  std::lock_guard<std::mutex> lock(q->m);
  q->quit = true;
  q->quitCode = exitCode;
  Wake(*q);
}
