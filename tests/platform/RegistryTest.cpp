/*
 * Tests the registry layer: keys created and opened under HKEY_CURRENT_USER with paths matched
 * regardless of case, values stored with their type, and size reporting when the caller's buffer
 * is too small. Handles stop working once closed, and anything that is not a key handle is refused
 * with ERROR_INVALID_HANDLE.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  // Resetting on both sides means each test starts with no keys and leaves none behind for the
  // next.
  void SetUp() override { testing_hooks::ResetRegistry(); }
  void TearDown() override { testing_hooks::ResetRegistry(); }
};

TEST_F(RegistryTest, KeysAreCaseInsensitiveAndValuesTyped) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, (DWORD)REG_CREATED_NEW_KEY);
  const char text[] = "abc";
  EXPECT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, (const BYTE*)text, sizeof(text)), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The first close ends the handle, so a second close of the same value is refused.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

  BYTE small[2];
  DWORD size = sizeof(small);
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\A\\B", 0, KEY_READ, &again), ERROR_SUCCESS);
  // "abc" with its terminator is four bytes, so a two-byte buffer gets ERROR_MORE_DATA and the
  // size is set to the four bytes needed.
  EXPECT_EQ(RegQueryValueExA(again, "NAME", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  RegCloseKey(again);
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A\\C", 0, KEY_READ, &again), ERROR_SUCCESS);
  // The doubled backslash makes an empty part in the path, which opens no key.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\\\A", 0, KEY_READ, &again), ERROR_SUCCESS);
}

TEST_F(RegistryTest, DwordValuesAndBadHandles) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD v = 0x12345678, type = 0, out = 0, size = sizeof(out);
  EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, (const BYTE*)&v, sizeof(v)), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, &type, (BYTE*)&out, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, (DWORD)REG_DWORD);
  EXPECT_EQ(out, v);
  EXPECT_EQ(RegQueryValueExA(key, "w", nullptr, &type, (BYTE*)&out, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, (const BYTE*)&v, sizeof(v)), ERROR_INVALID_HANDLE);
  // A pointer to a local DWORD is not a key handle.
  EXPECT_EQ(RegQueryValueExA((HKEY)&out, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

}  // namespace
