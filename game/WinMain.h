// The program's entry as the system starts it.
#pragma once

#include "platform/win32types.h"

// Runs the game unless another copy of the program runs; always 0.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine, int nCmdShow);
