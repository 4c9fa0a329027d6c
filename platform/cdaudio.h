// Optical drives. This machine has none: the "cdaudio" MCI device reports no disc and
// only the host file system shows as a drive (Z:, see platform/paths.h). A test hook puts
// a fake audio disc of short tracks into a drive letter so that CD code can run.
#pragma once

#include "platform/win32types.h"

#include <vector>

#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_REMOVABLE 2u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
#define DRIVE_CDROM 5u
#define DRIVE_RAMDISK 6u

// "Z:\" and, with a fake disc, its drive, each followed by a NUL, then one more NUL.
// The length written without the last NUL; the length needed when the buffer is too small.
DWORD GetLogicalDriveStringsA(DWORD bufferLength, LPSTR buffer);
// The type of the drive whose root ("X:\", also "X:" or "X:/") is given.
UINT GetDriveTypeA(LPCSTR rootPath);
BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize,
                           LPDWORD serialNumber, LPDWORD maxComponentLength,
                           LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize);

// The fake disc of the tests: testing_hooks::InsertFakeCd in platform/testing.h.
