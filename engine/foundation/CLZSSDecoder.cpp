/*
 * Decodes in a single pass into the caller's buffer or a new one. It stops when dwSize bytes are
 * out or the input ends. Every output byte is also written into the ring window at r, which
 * references read back from.
 */
#include "engine/foundation/CLZSSDecoder.h"

#include <cstring>

int CLZSSDecoder::Decode(const BYTE* lpSrc, DWORD dwSrcSize, BYTE*& lpDst, DWORD dwSize,
                         bool bAllocate) {
  if (dwSize == 0) return 1;
  if (bAllocate) lpDst = new BYTE[dwSize];
  BYTE* out = lpDst;
  memset(m_abyWindow, 0, sizeof(m_abyWindow));
  unsigned r = kWindowSize - kMaxMatch;
  const unsigned mask = kWindowSize - 1;
  DWORD in = 0, done = 0;
  unsigned flags = 0, items = 0;
  while (done < dwSize) {
    if (items == 0) {
      // Input that ends at a group boundary is the normal end only when the output is complete;
      // otherwise the rest of the output is zero-filled below.
      if (in >= dwSrcSize) break;
      flags = lpSrc[in++];
      items = 8;
    }
    bool literal = flags & 1;
    flags >>= 1;
    --items;
    if (literal) {
      if (in >= dwSrcSize) break;
      BYTE c = lpSrc[in++];
      out[done++] = c;
      m_abyWindow[r] = c;
      r = (r + 1) & mask;
    } else {
      // A reference needs two bytes, so a single trailing byte ends the decode.
      if (dwSrcSize - in < 2) break;
      unsigned b0 = lpSrc[in], b1 = lpSrc[in + 1];
      in += 2;
      // This is a twelve-bit position from b0 and the high nibble of b1, and a length of 3 to 18
      // from the low nibble. For example, b0=0x10 and b1=0x25 give position 0x210 and length 8.
      unsigned p = b0 | ((b1 & 0xF0) << 4);
      unsigned len = (b1 & 0x0F) + 3;
      // Each byte goes into the window before the next is fetched, so an overlapping
      // reference repeats what it has just produced.
      for (unsigned k = 0; k < len && done < dwSize; ++k) {
        BYTE c = m_abyWindow[(p + k) & mask];
        out[done++] = c;
        m_abyWindow[r] = c;
        r = (r + 1) & mask;
      }
    }
  }
  if (done < dwSize) {
    memset(out + done, 0, dwSize - done);
    return 2;
  }
  return 0;
}
