// Multimedia file I/O over a memory image: RIFF chunk walking with word padding.
#pragma once

#include "platform/win32types.h"

typedef UINT MMRESULT;
typedef DWORD FOURCC;
struct HMMIO__;
typedef HMMIO__* HMMIO;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return (FOURCC)(BYTE)a | ((FOURCC)(BYTE)b << 8) | ((FOURCC)(BYTE)c << 16) |
         ((FOURCC)(BYTE)d << 24);
}

#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

#define MMSYSERR_NOERROR 0u
#define MMSYSERR_ERROR 1u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_INVALPARAM 11u
#define MMIOERR_CANNOTOPEN 259u
#define MMIOERR_CANNOTSEEK 264u
#define MMIOERR_CHUNKNOTFOUND 265u

#define MMIO_READ 0x00000000u
#define MMIO_ALLOCBUF 0x00010000u
#define MMIO_FINDCHUNK 0x0010u
#define MMIO_FINDRIFF 0x0020u
#define MMIO_FINDLIST 0x0040u

struct MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;  // FOURCC_MEM: read pchBuffer[0..cchBuffer)
  void* pIOProc;
  UINT wErrorRet;
  HANDLE htask;
  LONG cchBuffer;
  char* pchBuffer;
  char* pchNext;
  char* pchEndRead;
  char* pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  DWORD adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;

struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;        // as written in the file
  FOURCC fccType;      // form type of RIFF and LIST chunks
  DWORD dwDataOffset;  // file offset of the chunk's data (of the form type for RIFF/LIST)
  DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;

// Only memory images are served (name null, info->fccIOProc FOURCC_MEM); the image is not
// copied and must outlive the handle. Reading only.
HMMIO mmioOpen(LPSTR name, LPMMIOINFO info, DWORD flags);
MMRESULT mmioClose(HMMIO h, UINT flags);
// Bytes read (fewer at the end of the image), -1 on a bad handle or count.
LONG mmioRead(HMMIO h, char* buffer, LONG bytes);
// origin: SEEK_SET, SEEK_CUR or SEEK_END; the new position, or -1 outside the image.
LONG mmioSeek(HMMIO h, LONG offset, int origin);
// Searches forward from the current position, within the parent (or the whole image), for a
// chunk: MMIO_FINDRIFF / MMIO_FINDLIST match ckid and fccType, MMIO_FINDCHUNK ckid only, no
// flag takes the next chunk. Chunks are skipped by their size plus the pad byte of odd sizes.
// On success the position is the chunk's data (after the form type for RIFF and LIST).
MMRESULT mmioDescend(HMMIO h, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags);
// Moves past the end of the chunk and its pad byte.
MMRESULT mmioAscend(HMMIO h, LPMMCKINFO chunk, UINT flags);
