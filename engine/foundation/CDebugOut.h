#pragma once

class CDebugWindow;

// The holder of the debug window, opened on its first use. Called by the main thread.
class CDebugOut {
 public:
  CDebugOut() = delete;
  static void CreateDebugWindow();
  static void Out(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static CDebugWindow* GetDebugWindow();
  // Forgets the window and deletes it when the holder owns it (its thread is stopped).
  static void Release();
};
