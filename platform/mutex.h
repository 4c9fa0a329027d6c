// Named mutexes that live across processes.
//
// A named mutex is an abstract UNIX socket whose address is made from the whole name (two
// 64-bit hashes, so that long names never share an address by being cut). The kernel
// frees the address when the process that bound it ends, however it ends. The holder
// listens on it: another process can ask it to bring its main window to the front.
#pragma once

#include "platform/kernel.h"

// Creates (and, when initialOwner, owns) the mutex; when another handle to the name is
// open in any process, returns a handle that does not own it and sets
// ERROR_ALREADY_EXISTS. Null when no mutex could be made. CloseHandle lets it go.
HANDLE CreateMutexA(void* security, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Asks the process that holds the named mutex to restore and raise its main window.
// 0 when it did, 1 when nobody holds the name, the holder has no main window, or it did
// not answer within about two seconds.
int RequestMutexHolderActivation(LPCSTR name);
