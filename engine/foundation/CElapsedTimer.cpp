/*
 * Measures milliseconds since construction or the last Reset. Unsigned DWORD subtraction keeps the
 * result right across one wrap of the time source.
 */
#include "engine/foundation/CElapsedTimer.h"

#include "engine/foundation/TimeSource.h"

void CElapsedTimer::Reset() { m_dwStart = TimerNow(); }

DWORD CElapsedTimer::GetElapsed() const { return TimerNow() - m_dwStart; }
