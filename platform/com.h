// COM start-up. Nothing here needs a COM runtime: the calls keep a per-thread count so
// that the engine's start-up pairs behave as on Windows (S_FALSE when already started).
#pragma once

#include "platform/win32types.h"

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
