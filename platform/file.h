// Win32-shaped file calls over POSIX files. Names may use "\" or "/" and the drive Z:
// (see platform/paths.h); a name that misses on disk is matched without regard to case.
#pragma once

#include "platform/kernel.h"

#include <cstdio>

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

#define GMEM_FIXED 0x0000u
#define GMEM_NOCOMPACT 0x0010u
#define GMEM_ZEROINIT 0x0040u

// Opens a regular file; a directory never opens. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
// Reads up to n bytes; *read tells how many came (fewer at the end of the file).
BOOL ReadFile(HANDLE h, void* buffer, DWORD n, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE h, const void* buffer, DWORD n, DWORD* written, void* overlapped);
// Low 32 bits of the size, the high ones in *high when given; INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE h, DWORD* high);
DWORD SetFilePointer(HANDLE h, LONG distance, LONG* distanceHigh, DWORD method);
BOOL DeleteFileA(LPCSTR name);

// "Z:\tmp\" (or $TMPDIR); the length written, or the size needed when n is too small.
DWORD GetTempPathA(DWORD n, LPSTR buffer);
// With unique 0 makes a new empty file "<path>\<prefix><hex>.tmp" and writes its name to
// out (MAX_PATH bytes); returns the number used, 0 on failure.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR out);
// "Z:\..." form of the process's directory, no trailing "\"; as GetTempPathA for n.
DWORD GetCurrentDirectoryA(DWORD n, LPSTR buffer);

// Fixed blocks only: the handle is the block's address.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalFree(HGLOBAL block);

// The runtime's fopen for a Windows-shaped name. Only binary modes exist here: "b" is
// implied, and text-mode line ends are the caller's to write.
FILE* OpenFileStream(LPCSTR name, LPCSTR mode);
