/*
 * Keeps one process-wide debug window. The first Out or CreateDebugWindow makes it, and Release
 * forgets it or deletes it.
 */
#include "engine/foundation/CDebugOut.h"

#include "engine/foundation/CDebugWindow.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
CDebugWindow* g_pDebugWindow = nullptr;
bool g_bOwned = false;
}  // namespace

void CDebugOut::CreateDebugWindow() {
  if (g_pDebugWindow) return;
  auto* w = new CDebugWindow;
  // The pointer is recorded before Run, so later calls reuse this object even when its window
  // failed to open.
  g_pDebugWindow = w;
  g_bOwned = true;
  // A window that could not be made stays as it is: its Out does nothing.
  w->Run();
}

void CDebugOut::Out(const char* format, ...) {
  CreateDebugWindow();
  char buf[512];
  va_list args;
  va_start(args, format);
  CDebugWindow::FormatLine(buf, sizeof(buf), format, args);
  va_end(args);
  g_pDebugWindow->OutText(buf);
}

CDebugWindow* CDebugOut::GetDebugWindow() { return g_pDebugWindow; }

// The globals are cleared first, so the next Out after Release makes a new window.
void CDebugOut::Release() {
  CDebugWindow* w = g_pDebugWindow;
  const bool owned = g_bOwned;
  g_pDebugWindow = nullptr;
  g_bOwned = false;
  if (w && owned) delete w;
}
