#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // ctest runs many tests of one program at once in one working directory; each process
  // gets its own so files the engine writes there (the error log above all) are not shared.
  std::error_code ec;
  const std::filesystem::path own = std::filesystem::current_path(ec) / ("run-" + std::to_string(getpid()));
  bool moved = false;
  if (!testing::GTEST_FLAG(list_tests) && std::filesystem::create_directory(own, ec)) {
    std::filesystem::current_path(own, ec);
    moved = !ec;
    RefreshCurrentDirCache();
  }
  const int result = RUN_ALL_TESTS();
  if (moved) {
    std::filesystem::current_path(own.parent_path(), ec);
    std::filesystem::remove_all(own, ec);
  }
  return result;
}
