// Mapping between the engine's Windows-shaped paths and the host's POSIX paths.
//
// The host file system appears as drive Z: ("/home/u/game" is "Z:\home\u\game"), as the
// engine expects full paths with a drive and "\" separators. A name without a drive is
// relative to the process's current directory. Other drives and "\\server" names map to
// nothing. A name that misses on disk is matched component by component without regard to
// ASCII case (and, for Shift-JIS components, against their UTF-8 spelling on disk).
#pragma once

#include <string>

// The host path for a Windows-shaped name; empty when the name has no host form. From the
// first component that matches nothing on, the rest keeps its spelling (a file to create).
std::string MapToHostPath(const char* name);

// The Windows-shaped form of a host path ("/a/b" gives "Z:\a\b").
std::string HostToWindowsPath(const std::string& hostPath);
