/*
 * Keeps one process-wide record of the chosen time source, built on first use. Its critical
 * section guards every field except useMultimedia, which is atomic so TimerNow can read it without
 * locking. Begin and EndTimerResolution form a counted pair: the first Begin calls
 * timeBeginPeriod, and the last matching End calls timeEndPeriod.
 */
#include "engine/foundation/TimeSource.h"

#include "engine/foundation/CCriticalSection.h"
#include "platform/kernel.h"

#include <atomic>

namespace {

struct TimeSource {
  CCriticalSection cs;
  UINT minPeriod = 1;
  std::atomic<bool> useMultimedia{false};
  int refs = 0;
  UINT begunPeriod = 0;  // the period passed to timeBeginPeriod, 0 when none

  TimeSource() { Choose(); }

  // False when timeGetDevCaps fails.
  bool Choose() {
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof(caps)) != TIMERR_NOERROR) {
      minPeriod = 1;
      useMultimedia = false;
      return false;
    }
    // A wPeriodMin of 1 picks the multimedia timer at 1 ms; a value of 15 falls back to the tick
    // count.
    useMultimedia = caps.wPeriodMin < 10;
    minPeriod = useMultimedia ? caps.wPeriodMin : 1;
    return true;
  }
};

TimeSource& Source() {
  static TimeSource source;
  return source;
}

}  // namespace

void QueryTimerResolution() {
  TimeSource& s = Source();
  CCriticalSection::Lock lock(s.cs);
  s.Choose();
}

UINT BeginTimerResolution() {
  TimeSource& s = Source();
  CCriticalSection::Lock lock(s.cs);
  // A failed query returns 1 without counting this call.
  if (!s.Choose()) return 1;
  if (++s.refs == 1 && s.useMultimedia) {
    timeBeginPeriod(s.minPeriod);
    s.begunPeriod = s.minPeriod;
  }
  return s.minPeriod;
}

void EndTimerResolution() {
  TimeSource& s = Source();
  CCriticalSection::Lock lock(s.cs);
  // Never below 0: an End after an uncounted Begin must not upset later pairs.
  if (s.refs <= 0) return;
  // Ends the stored period rather than minPeriod, which a later Choose may have changed.
  if (--s.refs == 0 && s.begunPeriod) {
    timeEndPeriod(s.begunPeriod);
    s.begunPeriod = 0;
  }
}

bool TimerUsesMultimedia() { return Source().useMultimedia.load(); }

DWORD TimerNow() { return TimerUsesMultimedia() ? timeGetTime() : GetTickCount(); }
