// The archive step of reading a file: a file missing from its directory is looked up in the
// archive named after that directory (data/images.dat for data/images/a.bmp, entry a.bmp),
// then in the archives of each parent (data.dat, entry images\a.bmp), nearest first, never
// above the program's directory. Archives begin with "tuvopack", "tuvopkEx" or "tuvopkDx".
#pragma once

#include "platform/win32types.h"

#include <string>

struct ArchiveEntry {
  HANDLE hArchive = nullptr;  // open, positioned at the entry's stored bytes; the caller closes it
  DWORD dwSize = 0;           // unpacked size
  DWORD dwStoredSize = 0;     // bytes to read
  bool bPacked = false;       // LZSS-packed
};

// fullPath is MakeFullPath's form of a name inside the program's directory. Damaged or
// foreign archives, and entries whose fields do not fit the archive, are passed over.
bool FindArchiveEntry(const std::string& fullPath, ArchiveEntry& entry);
