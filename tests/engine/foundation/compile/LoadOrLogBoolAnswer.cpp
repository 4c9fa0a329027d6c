// Compiled (not linked) by a test: LoadOrLog given a loader that answers a bool must stop at
// its own static_assert, since true (success to such a loader) would be read as a failure code.
#include "engine/foundation/CMissingFileLog.h"

bool LoadAsFlag() {
  return CMissingFileLog::LoadOrLog("a.bmp", [] { return true; }, [](bool) {});
}
