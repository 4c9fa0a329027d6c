#include "engine/draw/KernelForm.h"

#include <atomic>

namespace {

// SSE2 is part of every x86-64 processor, so the build's target decides it once for all.
#if defined(__SSE2__)
constexpr bool kHasSSE2 = true;
#else
constexpr bool kHasSSE2 = false;
#endif

constinit std::atomic<int> g_form{kHasSSE2 ? eKernel_SSE2 : eKernel_Plain};

}  // namespace

bool HasSSE2Kernels() { return kHasSSE2; }

int GetKernelForm() { return g_form.load(std::memory_order_relaxed); }

int SetKernelForm(int form) {
  if (form != eKernel_SSE2 || !kHasSSE2) form = eKernel_Plain;
  return g_form.exchange(form, std::memory_order_relaxed);
}
