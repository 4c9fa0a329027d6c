#pragma once

// Per-thread COM start-up with a use count per thread: the first call of a thread starts
// COM, the last matching ComUninitialize stops it. 0 success, 1 failure (logged).
int ComInitialize();
void ComUninitialize();
