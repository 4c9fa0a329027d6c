#pragma once

#include "platform/win32types.h"

class CWindowHook;
class CApplication;

// Start-up values of the program, stored once by WinMain.
void SetStartupParameters(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine,
                          int nCmdShow);
HINSTANCE GetStartupInstance();

// Hook list of the current thread's application window. The thread must have an
// application (CAppManager::GetApp); without one the call is logged and ignored.
// Duplicates are allowed; RemoveWindowHook removes every occurrence.
void AddWindowHook(CWindowHook* hook);
void RemoveWindowHook(CWindowHook* hook);

// The window of the current thread's application, or null when the thread has none.
HWND GetAppHWnd();

// The full-screen flag; written by the screen when it changes the display mode.
bool IsFullScreen();
void SetFullScreenFlag(bool fullScreen);

// The first application whose Run was called (never cleared), or null.
CApplication* GetMainApplication();
