// The program's own module.
#pragma once

#include "platform/win32types.h"

// Full path of the running program as the engine writes paths ("Z:\..." from /proc/self/exe). Copies at
// most size - 1 characters and a NUL; a cut path returns size and sets
// ERROR_INSUFFICIENT_BUFFER. The module handle is ignored: there is only the program.
DWORD GetModuleFileNameA(HMODULE module, LPSTR out, DWORD size);
