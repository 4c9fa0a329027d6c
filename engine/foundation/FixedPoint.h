#pragma once

// 16.16 fixed point: (a * b) >> 16 and (a << 16) / b with 64-bit intermediates.
inline int FixMul(int a, int b) { return (int)(((long long)a * b) >> 16); }
// b must not be 0 (0 is returned for it); a quotient beyond 32 bits keeps its low 32 bits.
inline int FixDiv(int a, int b) {
  if (b == 0) return 0;
  return (int)(unsigned)(((long long)a * 65536) / b);
}
