// Picture plug-ins: shared objects loaded by name with dlopen, and the local memory handles
// they hand back. A plug-in allocates its handles with malloc; the caller frees them with
// LocalFree.
#pragma once

#include "platform/gdi.h"
#include "platform/win32types.h"

#include <cstddef>
#include <cstdint>

typedef void* HLOCAL;

// name: a Windows-shaped path ("\" or "/" separators; a drive letter is dropped). Null when
// the object cannot be loaded (a Windows DLL never can).
HMODULE LoadLibraryA(LPCSTR name);
void* GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

HLOCAL LocalAlloc(UINT flags, size_t bytes);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);
// Usable bytes of a handle (at least what was asked for), 0 for null.
size_t LocalSize(HLOCAL mem);

// The picture plug-in interface (C calling convention).
#pragma pack(push, 1)
struct PictureInfo {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  WORD x_density;
  WORD y_density;
  int16_t colorDepth;
  HLOCAL hInfo;
};
#pragma pack(pop)

// Input flag bit 0: the buffer is the file's memory image (not a file name).
#define SUSIE_INPUT_MEMORY 1u

extern "C" {
// dw: the file's first 2 KB (at least) in memory. Non-zero when the format is supported.
typedef int (*SusieIsSupportedProc)(const char* fileName, const void* dw);
// 0 on success.
typedef int (*SusieGetPictureInfoProc)(const char* buf, int32_t len, unsigned flag,
                                       PictureInfo* info);
// 0 on success: *pHBInfo holds a BITMAPINFO (header and colour table), *pHBm the rows.
typedef int (*SusieGetPictureProc)(const char* buf, int32_t len, unsigned flag, HLOCAL* pHBInfo,
                                   HLOCAL* pHBm, void* progress, int32_t lData);
}
