// Which form of the 32-bit blend, alpha, add/subtract-at-ratio and fade rows runs: the plain
// per-pixel form, the SSE2 form or the AVX2 form. All give the same bytes; the form is picked
// once, from what the processor offers, and tests and benchmarks may set it to run any.
#pragma once

enum KernelForm : int {
  eKernel_Plain = 0,
  eKernel_SSE2 = 1,  // every x86-64 processor
  eKernel_AVX2 = 2,  // where the processor has it
};

// The form in use: the widest that this build holds and the processor runs.
int GetKernelForm();

// Sets the form (a form this build or processor cannot run counts as plain); returns the
// one before.
int SetKernelForm(int form);

// Whether this build holds the form and the processor runs it.
bool CanRunKernelForm(int form);
