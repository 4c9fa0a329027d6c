// The calling thread's last-error code, as the system keeps it.
#pragma once

#include "platform/win32types.h"

#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_ALREADY_EXISTS 183u

DWORD GetLastError();
void SetLastError(DWORD code);
