// What the processor offers the 32-bit software plane's blitters, found out once per program.
#pragma once

enum CPUKind : int {
  eCPU_Unknown = 0,   // not detected yet
  eCPU_NoCPUID = 1,   // no CPUID instruction
  eCPU_NoMMX = 2,
  eCPU_MMX = 3,       // MMX without CMOV
  eCPU_MMXCMOV = 4,   // MMX and CMOV
};

// Detects on the first call and answers the cached kind afterwards. Every x86-64 processor
// has MMX and CMOV; other architectures run the same portable code and count as kind 4 too.
int GetCPUKind();

// The kind that the raw feature bits give: cpuid whether the CPUID instruction exists, edx the
// EDX of its function 1 (bit 23 MMX, bit 15 CMOV).
int CPUKindFromFeatures(bool cpuid, unsigned edx);
