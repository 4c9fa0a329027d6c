// The program's entry as the system starts it.
#pragma once

#include "platform/win32types.h"

// Runs the game unless another copy of the program runs: 0; 1 when there is no display to
// show the game on (said on standard error and in the error log).
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine, int nCmdShow);
