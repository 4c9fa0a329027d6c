#include "engine/draw/KernelForm.h"

#include "engine/draw/effects/blend/Rows32.h"

#include <atomic>

namespace {

constexpr int kUnpicked = -1;
std::atomic<int> g_form{kUnpicked};

int Widest() {
  if (CanRunKernelForm(eKernel_AVX2)) return eKernel_AVX2;
  if (CanRunKernelForm(eKernel_SSE2)) return eKernel_SSE2;
  return eKernel_Plain;
}

}  // namespace

bool CanRunKernelForm(int form) {
  switch (form) {
    case eKernel_Plain: return true;
    case eKernel_SSE2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case eKernel_AVX2:
#if defined(__x86_64__) || defined(__i386__)
      // The processor is asked at once: a static object may get here before the runtime's
      // own start-up has asked it.
      __builtin_cpu_init();
      return GetRows32AVX2() != nullptr && __builtin_cpu_supports("avx2");
#else
      return false;
#endif
    default: return false;
  }
}

int GetKernelForm() {
  int form = g_form.load(std::memory_order_relaxed);
  if (form != kUnpicked) return form;
  // Two threads that pick at once pick the same.
  form = Widest();
  int expected = kUnpicked;
  g_form.compare_exchange_strong(expected, form, std::memory_order_relaxed);
  return g_form.load(std::memory_order_relaxed);
}

int SetKernelForm(int form) {
  if (!CanRunKernelForm(form)) form = eKernel_Plain;
  const int before = GetKernelForm();
  g_form.store(form, std::memory_order_relaxed);
  return before;
}
