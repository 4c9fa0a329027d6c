#pragma once

// Brings the running copy of the program to the front. The request goes to the process that
// holds the single-instance mutex of the module path, which restores and raises its own main
// window; no other program, even one with the same executable name, is touched.
class CInstanceActivator {
 public:
  // 0 when the running copy activated its window, 1 when no window was found.
  int Activate(const char* modulePath);
};
