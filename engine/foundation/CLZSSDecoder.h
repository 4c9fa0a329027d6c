#pragma once

#include "platform/win32types.h"

// Unpacks LZSS data: groups of a flag byte (least significant bit first; 1 a literal byte,
// 0 a two-byte reference into a 4096-byte ring window that starts cleared, written from 4078)
// and eight items. Used by the archive reader and the engine's image format.
class CLZSSDecoder {
 public:
  // Produces dwSize bytes from the dwSrcSize packed bytes at lpSrc. With bAllocate the output
  // is a new BYTE[dwSize] stored in lpDst (free it with delete[]), else lpDst is the caller's
  // block of at least dwSize bytes.
  // Result: 0 done; 1 dwSize is 0 (nothing done); 2 the packed data ran out first (the rest of
  // the output is 0, and an allocated block is still the caller's to free).
  int Decode(const BYTE* lpSrc, DWORD dwSrcSize, BYTE*& lpDst, DWORD dwSize, bool bAllocate);

  static constexpr int kWindowSize = 4096;
  static constexpr int kMaxMatch = 18;

 private:
  BYTE m_abyWindow[kWindowSize + kMaxMatch - 1];
};
