/*
 * Serves read-only multimedia file I/O over a caller's memory image, which is never copied and
 * must outlive the handle. mmioOpen wraps the buffer in a handle holding a data pointer, a size
 * and one read position, and mmioRead, mmioSeek, mmioDescend and mmioAscend all move that same
 * position. Descend reads little-endian RIFF chunk headers forward from the current position, and
 * Ascend jumps past a chunk's data and its pad byte. A caller therefore descends into a form,
 * descends to a chunk, reads it, and ascends before searching for the next sibling.
 */
#include "platform/mmio.h"

#include <cstdio>
#include <cstring>

// pos is the one cursor shared by every call on the handle; each call keeps it within 0..size.
struct HMMIO__ {
  const BYTE* data;
  DWORD size;
  DWORD pos;
};

HMMIO mmioOpen(LPSTR name, LPMMIOINFO info, DWORD flags) {
  // An empty image (cchBuffer 0, null buffer) is accepted and every read from it returns 0.
  if (name || !info || info->fccIOProc != FOURCC_MEM || info->cchBuffer < 0 ||
      (!info->pchBuffer && info->cchBuffer > 0)) {
    if (info) info->wErrorRet = MMIOERR_CANNOTOPEN;
    return nullptr;
  }
  HMMIO h = new HMMIO__{reinterpret_cast<const BYTE*>(info->pchBuffer), (DWORD)info->cchBuffer, 0};
  info->wErrorRet = MMSYSERR_NOERROR;
  info->hmmio = h;
  return h;
}

MMRESULT mmioClose(HMMIO h, UINT) {
  if (!h) return MMSYSERR_INVALHANDLE;
  delete h;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO h, char* buffer, LONG bytes) {
  if (!h || bytes < 0 || (!buffer && bytes > 0)) return -1;
  // Clamping to zero at or past the end keeps the unsigned subtraction from wrapping, so a read
  // there returns 0.
  const DWORD left = h->pos < h->size ? h->size - h->pos : 0;
  const DWORD n = (DWORD)bytes < left ? (DWORD)bytes : left;
  if (n) std::memcpy(buffer, h->data + h->pos, n);
  h->pos += n;
  return (LONG)n;
}

LONG mmioSeek(HMMIO h, LONG offset, int origin) {
  if (!h) return -1;
  // Any other origin gives base -1 and fails. 64-bit arithmetic keeps a negative offset from
  // wrapping: with size 100 and pos 40, SEEK_CUR -50 gives -10 and is rejected, while SEEK_END 0
  // gives 100 and is accepted, because the end is a valid position.
  long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? h->pos : origin == SEEK_END ? h->size : -1;
  if (base < 0) return -1;
  const long long target = base + offset;
  if (target < 0 || target > (long long)h->size) return -1;
  h->pos = (DWORD)target;
  return (LONG)target;
}

static DWORD ReadU32(const BYTE* p) {
  return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

MMRESULT mmioDescend(HMMIO h, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags) {
  if (!h || !chunk) return MMSYSERR_INVALPARAM;
  unsigned long long end = h->size;
  if (parent) {
    // The parent's end is computed in 64 bits so that an offset plus a size near 4 GB cannot wrap.
    // The search stops at whichever comes first, the parent's end or the image's end.
    const unsigned long long parentEnd = (unsigned long long)parent->dwDataOffset + parent->cksize;
    if (parentEnd < end) end = parentEnd;
  }
  const FOURCC wantId = (flags & MMIO_FINDRIFF) ? FOURCC_RIFF
                        : (flags & MMIO_FINDLIST) ? FOURCC_LIST
                                                  : chunk->ckid;
  const bool byType = (flags & (MMIO_FINDRIFF | MMIO_FINDLIST)) != 0;
  const bool any = (flags & (MMIO_FINDRIFF | MMIO_FINDLIST | MMIO_FINDCHUNK)) == 0;
  unsigned long long pos = h->pos;
  // At least a full 8-byte header must fit before end, so a truncated trailing header ends the
  // search with MMIOERR_CHUNKNOTFOUND.
  while (pos + 8 <= end) {
    const BYTE* p = h->data + pos;
    MMCKINFO ck{};
    ck.ckid = ReadU32(p);
    ck.cksize = ReadU32(p + 4);
    ck.dwDataOffset = (DWORD)(pos + 8);
    const bool container = ck.ckid == FOURCC_RIFF || ck.ckid == FOURCC_LIST;
    if (container && pos + 12 <= end) ck.fccType = ReadU32(p + 8);
    bool match = any || ck.ckid == wantId;
    // For a RIFF or LIST search the caller must set chunk->fccType beforehand. A container whose
    // form type lies past end never matches.
    if (match && byType) match = container && pos + 12 <= end && ck.fccType == chunk->fccType;
    if (match) {
      *chunk = ck;
      // The position lands after the header, plus 4 more for a container's form type. It is
      // clamped to the image when a container sits right at the end.
      h->pos = (DWORD)(pos + 8 + (container ? 4 : 0));
      if (h->pos > h->size) h->pos = h->size;
      return MMSYSERR_NOERROR;
    }
    // Odd sizes are padded: a 5-byte chunk at offset 12 is followed by the next header at 12 + 8 +
    // 5 + 1 = 26. With the unsigned 64-bit pos, a huge cksize ends the loop instead of wrapping.
    pos += 8ull + ck.cksize + (ck.cksize & 1);
  }
  return MMIOERR_CHUNKNOTFOUND;
}

MMRESULT mmioAscend(HMMIO h, LPMMCKINFO chunk, UINT) {
  if (!h || !chunk) return MMSYSERR_INVALPARAM;
  // For containers dwDataOffset points at the form type, which cksize already counts. For example,
  // data at 20 with size 7 gives 20 + 7 + 1 = 28. The result is clamped to the image size.
  unsigned long long next = (unsigned long long)chunk->dwDataOffset + chunk->cksize + (chunk->cksize & 1);
  if (next > h->size) next = h->size;
  h->pos = (DWORD)next;
  return MMSYSERR_NOERROR;
}
