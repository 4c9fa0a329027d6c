/*
 * Builds the single-instance mutex name from the module path and asks the holder of that mutex to
 * activate; a null path gives 1.
 */
#include "engine/foundation/CInstanceActivator.h"

#include "engine/foundation/CSingleInstanceGuard.h"
#include "platform/mutex.h"

int CInstanceActivator::Activate(const char* modulePath) {
  if (!modulePath) return 1;
  const std::string name = CSingleInstanceGuard::MakeMutexName(modulePath);
  return RequestMutexHolderActivation(name.c_str());
}
