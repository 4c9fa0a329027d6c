#include "engine/draw/CPUKind.h"

#include <atomic>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {
// Two threads that detect at once store the same value.
std::atomic<int> g_nCPUKind{eCPU_Unknown};
}  // namespace

int CPUKindFromFeatures(bool cpuid, unsigned edx) {
  if (!cpuid) return eCPU_NoCPUID;
  if (!(edx & 0x800000u)) return eCPU_NoMMX;
  return (edx & 0x8000u) ? eCPU_MMXCMOV : eCPU_MMX;
}

int GetCPUKind() {
  int kind = g_nCPUKind.load(std::memory_order_relaxed);
  if (kind != eCPU_Unknown) return kind;
#if defined(__i386__) || defined(__x86_64__)
  // __get_cpuid checks that CPUID exists (the EFLAGS ID-bit test on 32-bit builds).
  unsigned a = 0, b = 0, c = 0, d = 0;
  const bool has = __get_cpuid(1, &a, &b, &c, &d) != 0;
  kind = CPUKindFromFeatures(has, d);
#else
  kind = eCPU_MMXCMOV;
#endif
  g_nCPUKind.store(kind, std::memory_order_relaxed);
  return kind;
}
