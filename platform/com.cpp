/*
 * Keeps a per-thread nesting depth and per-thread call counts for CoInitialize and CoUninitialize;
 * test hooks force a result and read and clear the counts.
 */
#include "platform/com.h"

#include "platform/testing.h"

#include <atomic>

namespace {

thread_local int t_depth = 0;
thread_local int t_initCalls = 0;
thread_local int t_uninitCalls = 0;
std::atomic<HRESULT> g_forcedResult{S_OK};

}  // namespace

HRESULT CoInitialize(void*) {
  ++t_initCalls;
  HRESULT forced = g_forcedResult.load();
  // A forced failure returns before the depth grows.
  if (forced < 0) return forced;
  return t_depth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  ++t_uninitCalls;
  if (t_depth > 0) --t_depth;
}

namespace testing_hooks {

ComCalls TakeComCalls() {
  ComCalls calls{t_initCalls, t_uninitCalls};
  t_initCalls = 0;
  t_uninitCalls = 0;
  return calls;
}

void SetCoInitializeResult(HRESULT hr) { g_forcedResult.store(hr); }

}  // namespace testing_hooks
