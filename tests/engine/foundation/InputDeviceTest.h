#pragma once

#include "platform/sjis.h"
#include "platform/testing_input.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// The input device tests' fixture: no injected input before or after, and the error log
// written to a directory of the test's own.
class InputDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::ResetInput(); }
  void TearDown() override { testing_hooks::ResetInput(); }

  // Lines of the error log written so far that contain the Shift-JIS form of the text.
  int LogLines(const char* utf8) {
    std::string log = dir.read("ErrorLog.txt");
    std::string needle = SJ(utf8);
    int n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  }

  TempDir dir;
  ScopedCwd cwd{dir.path()};
};
