// Which form of the 32-bit blend, alpha, add/subtract-at-ratio and fade rows runs: the plain
// per-pixel form or the SSE2 form. Both give the same bytes; the form is picked once, from
// what the processor offers, and tests and benchmarks may set it to run either.
#pragma once

enum KernelForm : int {
  eKernel_Plain = 0,
  eKernel_SSE2 = 1,
};

// The form in use: SSE2 where the build targets a processor that has it (every x86-64).
int GetKernelForm();

// Sets the form (a form this build cannot run counts as plain); returns the one before.
int SetKernelForm(int form);

// True when this build holds the SSE2 form.
bool HasSSE2Kernels();
