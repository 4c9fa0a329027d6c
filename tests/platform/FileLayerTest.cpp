/*
 * Tests a Windows-style file API that maps names onto the host file system. Names resolve
 * regardless of case and slash direction, the working directory appears on drive Z, and Shift-JIS
 * names reach files stored under UTF-8 names. TempDir and ScopedCwd give each test a fresh working
 * directory. Names on other drives, network names, directories and missing files must not open.
 */
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/TempDir.h"

#include "tests/support/Pattern.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string ReadAll(HANDLE h) {
  // Reads at most 64 bytes from the current file position, which is enough for the short contents
  // here.
  std::string s(64, '\0');
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(h, s.data(), (DWORD)s.size(), &got, nullptr));
  s.resize(got);
  return s;
}

TEST(FileLayer, NamesResolveWithoutRegardToCase) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  dir.write("Data/Images/A.Bmp", "bmp");
  dir.write(SjisToUtf8("\x95\x5C") + "/x.txt", "utf8 on disk");  // a trail byte that is "\"
  struct {
    const char* what;
    std::string name;
    std::string content;  // empty: must not open
  } const cases[] = {
      {"exact", "Data/Images/A.Bmp", "bmp"},
      {"backslashes and other case", "data\\IMAGES\\a.bmp", "bmp"},
      {"full path on drive Z", HostToWindowsPath(dir.file("DATA/images/A.BMP")), "bmp"},
      {"Shift-JIS name of a UTF-8 file", "\x95\x5C\\x.txt", "utf8 on disk"},
      {"a directory is no file", "data\\images", ""},
      {"another drive", "C:\\Data\\Images\\A.Bmp", ""},
      {"a network name", "\\\\server\\share\\a", ""},
      {"missing", "data/images/b.bmp", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE h = CreateFileA(c.name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (c.content.empty()) {
      EXPECT_EQ(h, INVALID_HANDLE_VALUE);
      continue;
    }
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The high word is preset to 7 so the test sees it overwritten with 0.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(h, &high), c.content.size());
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(ReadAll(h), c.content);
    // Reading after the seek yields the content minus its first byte, showing that the position is
    // honoured.
    EXPECT_EQ(SetFilePointer(h, 1, nullptr, FILE_BEGIN), 1u);
    EXPECT_EQ(ReadAll(h), c.content.substr(1));
    CloseHandle(h);
  }
}

TEST(FileLayer, CreateWriteAndDelete) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  dir.write("Sub/.keep", "");
  auto open = [](const char* name, DWORD disposition) {
    return CreateFileA(name, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  // TRUNCATE_EXISTING does not create a missing file.
  EXPECT_EQ(open("sub\\new.txt", TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  HANDLE h = open("sub\\new.txt", CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(h, "abc", 3, &written, nullptr));
  EXPECT_EQ(written, 3u);
  CloseHandle(h);
  EXPECT_EQ(dir.read("Sub/new.txt"), "abc") << "the existing folder's spelling is kept";
  // The same name in another case already exists, so CREATE_NEW fails.
  EXPECT_EQ(open("SUB\\NEW.TXT", CREATE_NEW), INVALID_HANDLE_VALUE);
  // A directory is not deleted as a file.
  EXPECT_FALSE(DeleteFileA("sub"));
  EXPECT_TRUE(DeleteFileA("SUB/New.txt"));
  // The file is already gone, so the second delete fails.
  EXPECT_FALSE(DeleteFileA("sub/new.txt"));
}

TEST(FileLayer, DirectoriesAndTemporaryFiles) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  char buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof(buf), buf);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::string(buf, n), HostToWindowsPath(std::filesystem::current_path().string()));
  EXPECT_EQ(buf[0], 'Z');
  // When the buffer is too small, the return value counts the terminator too, hence n + 1.
  EXPECT_EQ(GetCurrentDirectoryA(2, buf), n + 1) << "too small: the size needed";

  char temp[MAX_PATH];
  DWORD t = GetTempPathA(sizeof(temp), temp);
  ASSERT_GT(t, 0u);
  EXPECT_EQ(temp[t - 1], '\\');
  char name[MAX_PATH];
  ASSERT_NE(GetTempFileNameA(temp, "TVO", 0, name), 0u);
  // The name is Z:, a path, TVO, one to four hex digits and .tmp.
  EXPECT_TRUE(MatchesPattern(name, R"(Z:\\.*\\TVO[0-9A-F]{1,4}\.tmp)")) << name;
  const std::string host = MapToHostPath(name);
  EXPECT_TRUE(std::filesystem::is_regular_file(host));
  // GetTempFileNameA creates the file empty.
  EXPECT_EQ(std::filesystem::file_size(host), 0u);
  char other[MAX_PATH];
  ASSERT_NE(GetTempFileNameA(temp, "TVO", 0, other), 0u);
  EXPECT_STRNE(name, other);
  EXPECT_TRUE(DeleteFileA(name));
  EXPECT_TRUE(DeleteFileA(other));

  void* block = GlobalAlloc(GMEM_ZEROINIT, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(static_cast<char*>(block)[15], 0);
  // GlobalFree returns null on success.
  EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace
