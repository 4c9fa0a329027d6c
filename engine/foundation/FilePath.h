// Path functions through which every file name of the engine is normalised. Paths are
// Shift-JIS byte strings; full paths carry a drive and "\" separators.
#pragma once

#include <string>

// The full path of name: leading "..\", ".\" and "\" (or "/") are resolved against the current
// directory, then every "/" becomes "\". Names with ":" or a leading "\\" are already full.
std::string MakeFullPath(const std::string& name);
// Cuts path to its parent directory; true when there is no parent left (a root).
bool ToParentDir(std::string& path);
std::string GetPureFileName(const std::string& path);
std::string GetSuffix(const std::string& path);
void ToLower(std::string& s);

// The program's working directory with a trailing "\": filled at start-up (RefreshCurrentDir)
// or on first use, and unchanged afterwards even when the process's directory changes.
std::string GetCurrentDir();
void RefreshCurrentDir();
void SetCurrentDir(const std::string& dir);

// A new empty file in the system's temporary directory; 0 ok (out = its full name), 2 failed.
int GetTemporaryFileName(std::string& out);

// True for a full path inside the program's directory with no ".." component: the only
// places that names from data may reach.
bool IsInsideProgramDir(const std::string& fullPath);
// True for a full path that names a temporary file as GetTemporaryFileName makes them.
bool IsTemporaryFileName(const std::string& fullPath);
