/*
 * Tests CFileObject, which loads a named file into a memory image and reads lines, quoted text and
 * raw data from it. The image can come from disk, from an archive named after the first directory,
 * or from a registered memory block. The file also covers writing and deleting files, a text
 * output stream, copying an image out to a temporary file, and the path helpers that turn names
 * into full paths against a cached current directory. The fixture gives every test a game
 * directory one level below a scratch root, so names that climb out have a real file to hit.
 * Results are mostly 0 for success and 1 for missing or refused names, with -1 for an empty name
 * and 6 for a refused memory name.
 */
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "tests/support/ArchiveWriter.h"
#include "platform/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

// A program directory of its own for each test, one level below a scratch folder so that
// there is an outside to try to reach.
class FileObjectTest : public ::testing::Test {
 protected:
  // The comma expression writes game/.keep first, so the game folder exists before ScopedCwd moves
  // into it.
  FileObjectTest() : m_cwd((m_root.write("game/.keep", ""), m_root.file("game"))) {}
  void Put(const std::string& name, const std::string& bytes) { m_root.write("game/" + name, bytes); }
  std::string Get(const std::string& name) { return m_root.read("game/" + name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(m_root.file("game/" + name)); }

  // m_root must stay declared before m_cwd: members are built in declaration order, and m_cwd's
  // initializer uses m_root.
  TempDir m_root;
  ScopedCwd m_cwd;
};

struct Line {
  // The ReadLineBuffer result: 0 for a whole line, 2 for a line cut to fit the buffer, 1 at the
  // end, when the text is not checked.
  int result;
  std::string text;
};

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<Line> lines;  // ReadLineBuffer with a 256-byte buffer, in order
};

std::string X(size_t n) { return std::string(n, 'x'); }
const std::string kA = "\x82\xA0";  // a double-byte character

TEST_F(FileObjectTest, ReadLineBufferEndsLinesOnlyAtCrLf) {
  // For example, with 256 x's and CR LF, the first call fills 255 bytes plus the NUL and returns
  // 2. The next call gives the leftover "x" as a whole line.
  const LineCase cases[] = {
      {"empty file", "", {{1, ""}}},
      {"two lines", "a\r\nb", {{0, "a"}, {0, "b"}, {1, ""}}},
      {"final CR LF gives no empty line", "a\r\n", {{0, "a"}, {1, ""}}},
      {"lone LF is data", "a\nb\r\n", {{0, "a\nb"}, {1, ""}}},
      {"lone CR at the end is data", "a\r", {{0, "a\r"}, {1, ""}}},
      {"empty lines", "\r\n\r\nz", {{0, ""}, {0, ""}, {0, "z"}, {1, ""}}},
      {"300 characters are cut at 255", X(300), {{2, X(255)}, {0, X(45)}, {1, ""}}},
      {"255 characters and CR LF are one line", X(255) + "\r\nb", {{0, X(255)}, {0, "b"}, {1, ""}}},
      {"256 characters and CR LF", X(256) + "\r\n", {{2, X(255)}, {0, "x"}, {1, ""}}},
      {"255 characters without CR LF", X(255), {{0, X(255)}, {1, ""}}},
      {"a double-byte character is not split", X(254) + kA + "\r\n", {{2, X(254)}, {0, kA}, {1, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("t.txt", c.bytes);
    CFileObject f;
    ASSERT_EQ(f.Read("t.txt"), 0);
    EXPECT_EQ(f.GetSize(), c.bytes.size());
    for (const auto& want : c.lines) {
      char buf[256];
      // The buffer is cleared before each call, so a stale line cannot pass for the expected text.
      buf[0] = '\0';
      int r = f.ReadLineBuffer(buf, sizeof(buf));
      ASSERT_EQ(r, want.result);
      if (r != 1) EXPECT_EQ(std::string(buf), want.text);
    }
  }
}

TEST_F(FileObjectTest, ReadLineHasNoLengthLimitAndStopsAtNul) {
  // The NUL ends reading: "cd" after it is never returned.
  Put("t.txt", X(300) + "\r\nab" + std::string(1, '\0') + "cd\r\n");
  CFileObject f;
  std::string line;
  // Reading a line before any file is loaded gives 3.
  EXPECT_EQ(f.ReadLine(line), 3);
  ASSERT_EQ(f.Read("t.txt"), 0);
  EXPECT_EQ(f.ReadLine(line), 0);
  EXPECT_EQ(line, X(300));
  EXPECT_EQ(f.ReadLine(line), 0);
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(f.ReadLine(line), 1);
  // Rewind starts the same image again from its first byte.
  f.Rewind();
  EXPECT_EQ(f.ReadLine(line), 0);
  EXPECT_EQ(line, X(300));
}

TEST_F(FileObjectTest, ReadQuotedTextSpansLinesAndFitsTheCallersBuffer) {
  // A quoted text may span lines, and its CR LF comes back as "\n". A quoted "END" ends reading
  // with 1, so "after" is never reached.
  Put("q.txt", "\"one\"\r\n\"two\r\nlines\"\r\n\"abcdef\"\r\n\"a" + kA + kA + "\"\r\n\"END\"\r\n\"after\"\r\n");
  CFileObject f;
  ASSERT_EQ(f.Read("q.txt"), 0);
  char text[64];
  EXPECT_EQ(f.ReadQuotedText(text, sizeof(text)), 0);
  EXPECT_STREQ(text, "one");
  EXPECT_EQ(f.ReadQuotedText(text, sizeof(text)), 0);
  EXPECT_STREQ(text, "two\nlines");
  char small[4];
  EXPECT_EQ(f.ReadQuotedText(small, sizeof(small)), 0);
  // A 4-byte buffer keeps 3 bytes and the NUL. The rest of "abcdef" is dropped, and the next call
  // starts at the next quoted text.
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(f.ReadQuotedText(small, sizeof(small)), 0);
  EXPECT_EQ(std::string(small), "a" + kA);  // the second character does not fit whole
  EXPECT_EQ(f.ReadQuotedText(text, sizeof(text)), 1);

  // An empty first line has no quote to drop; the text runs on safely.
  Put("e.txt", "\r\n\"x\"\r\n");
  ASSERT_EQ(f.Read("e.txt"), 0);
  EXPECT_EQ(f.ReadQuotedText(text, sizeof(text)), 0);
  EXPECT_STREQ(text, "\n\"x");
  EXPECT_EQ(f.ReadQuotedText(text, sizeof(text)), 1);
}

TEST_F(FileObjectTest, ReadDataCopiesOnlyWhatIsThere) {
  Put("d.bin", "abcdef");
  CFileObject f;
  char buf[8] = {};
  // Before a file is loaded, ReadData gives 2.
  EXPECT_EQ(f.ReadData(buf, 2), 2);
  ASSERT_EQ(f.Read("d.bin"), 0);
  EXPECT_EQ(f.ReadData(buf, 4), 0);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(f.ReadData(buf, 3), 1);  // only two left: nothing is copied
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(f.ReadData(buf, 2), 0);
  EXPECT_EQ(std::string(buf, 2), "ef");
  // Asking for zero bytes gives 1.
  EXPECT_EQ(f.ReadData(buf, 0), 1);
  EXPECT_EQ(f.GetMemory()[f.GetSize()], 0) << "an image ends in 0";
}

TEST_F(FileObjectTest, ReadFindsNamesWhateverTheirCaseOnDisk) {
  Put("Data/Images/A.BMP", "pixels");
  CFileObject f;
  // The name uses backslashes and a different case from the file on disk, and it is still found.
  ASSERT_EQ(f.Read("data\\images\\a.bmp"), 0);
  EXPECT_EQ(std::string((char*)f.GetMemory(), f.GetSize()), "pixels");
  ASSERT_EQ(f.Read("./DATA/images/a.Bmp"), 0);
  // The name is kept exactly as the caller wrote it, and the name and suffix parts come from it.
  EXPECT_EQ(f.GetFileName(), "./DATA/images/a.Bmp");
  EXPECT_EQ(f.GetPureFileName(), "a.Bmp");
  EXPECT_EQ(f.GetSuffix(), "Bmp");
  // A missing file gives 1 and leaves no image.
  EXPECT_EQ(f.Read("data/images/b.bmp"), 1);
  EXPECT_EQ(f.GetMemory(), nullptr);
  EXPECT_EQ(f.Read(""), -1);
}

TEST_F(FileObjectTest, WriteReadAndDeleteRoundTrip) {
  CFileObject f;
  EXPECT_EQ(f.Write("out/../w.bin", "x", 1), 1) << "an inner .. is refused";
  EXPECT_EQ(f.Write("w.bin", "hello world", 11), 0);
  EXPECT_EQ(f.Write("w.bin", "bye", 3), 0);  // an existing file is truncated
  EXPECT_EQ(Get("w.bin"), "bye");
  std::vector<BYTE> bytes;
  EXPECT_EQ(f.ReadVector("w.bin", bytes), 0);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "bye");
  EXPECT_EQ(f.WriteVector("v.bin", {1, 2, 3}), 0);
  EXPECT_EQ(Get("v.bin"), "\x01\x02\x03");
  // Missing files give 1 for ReadVector and a second Delete, and an empty name gives -1.
  EXPECT_EQ(f.ReadVector("missing.bin", bytes), 1);
  EXPECT_EQ(f.Delete("w.bin"), 0);
  EXPECT_FALSE(Exists("w.bin"));
  EXPECT_EQ(f.Delete("w.bin"), 1);
  EXPECT_EQ(f.Delete(""), -1);
}

TEST_F(FileObjectTest, WriteLinesWritesTextModeLineEnds) {
  CFileObject f;
  // Each "\n" is written as CR LF and no separator is added between entries, so "b" runs into "c".
  EXPECT_EQ(f.WriteLines("l.txt", {"a\n", "b", "c\n"}), 0);
  EXPECT_EQ(Get("l.txt"), "a\r\nbc\r\n");
}

TEST_F(FileObjectTest, StreamForTextOutput) {
  CFileObject f;
  // With no stream open, WriteString fails with -1.
  EXPECT_EQ(f.WriteString("x"), -1);
  ASSERT_EQ(f.Open("s.txt", "ab"), 0);
  EXPECT_NE(f.GetStream(), nullptr);
  EXPECT_EQ(f.WriteString("one"), 0);
  EXPECT_EQ(f.Close(), 0);
  ASSERT_EQ(f.Open("s.txt", "aw+"), 0);  // the first letter decides, as in the runtime
  EXPECT_EQ(f.WriteString("two"), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(f.GetStream(), nullptr);
  EXPECT_EQ(Get("s.txt"), "onetwo");
  EXPECT_EQ(f.Open("", "ab"), 1) << "the program's directory is no file";
}

TEST_F(FileObjectTest, DirectoryNeverReadsAsAFile) {
  Put("dir/x.txt", "x");
  CFileObject f;
  // A directory of that name gives 1 rather than being read.
  EXPECT_EQ(f.Read("dir"), 1);
}

TEST_F(FileObjectTest, NamesLeavingTheProgramDirectoryAreRefusedAndLogged) {
  m_root.write("secret.txt", "secret");
  ArchiveWriter outer(ArchiveKind::PackEx);
  outer.Add("game\\data\\a.txt", "outer");
  m_root.write("game.dat", outer.Build());
  // This is the absolute Windows form of a file outside the program directory.
  const std::string outside = HostToWindowsPath(m_root.file("secret.txt"));
  // The names climb out with either separator, climb from inside a subdirectory, name a drive
  // root, a network share or an absolute path, or exist only in game.dat one level above the
  // program directory.
  const char* const names[] = {"../secret.txt", "..\\secret.txt", "data\\..\\..\\secret.txt",
                               "C:\\secret.txt", "\\\\server\\share\\secret.txt",
                               outside.c_str(), "data/a.txt"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    CFileObject f;
    EXPECT_EQ(f.Read(name), 1);
    EXPECT_EQ(f.GetMemory(), nullptr);
  }
  // A refused name is written to the error log as given.
  EXPECT_NE(Get("ErrorLog.txt").find("../secret.txt"), std::string::npos);

  CFileObject f;
  // Writing, deleting and WriteLines refuse the same names with 1, and nothing outside is created
  // or removed.
  EXPECT_EQ(f.Write("../dropped.txt", "x", 1), 1);
  EXPECT_FALSE(std::filesystem::exists(m_root.file("dropped.txt")));
  EXPECT_EQ(f.Delete("../secret.txt"), 1);
  EXPECT_EQ(m_root.read("secret.txt"), "secret");
  EXPECT_EQ(f.WriteLines("../lines.txt", {"x"}), 1);
  EXPECT_FALSE(std::filesystem::exists(m_root.file("lines.txt")));
}

TEST_F(FileObjectTest, MemoryNamesReachOnlyRegisteredBlocks) {
  static const char block[] = {'a', '\r'};  // no NUL after it: reading must stay inside
  const std::string name = CFileObject::RegisterMemoryImage(block, sizeof(block));
  CFileObject f;
  ASSERT_EQ(f.Read(name), 0);
  // The image is the registered block itself, at the same address.
  EXPECT_EQ(f.GetMemory(), (const BYTE*)block);
  EXPECT_EQ(f.GetSize(), 2u);
  char line[256];
  // The lone CR at the end is data, and reading stops at the block's size of 2 with no NUL after
  // it.
  EXPECT_EQ(f.ReadLineBuffer(line, sizeof(line)), 0);
  EXPECT_STREQ(line, "a\r");
  EXPECT_EQ(f.ReadLineBuffer(line, sizeof(line)), 1);

  char sub[32];
  // A name is "!", the address in hex, a comma and the length. Any range inside a registered block
  // is accepted.
  snprintf(sub, sizeof(sub), "!%llx,1", (unsigned long long)(uintptr_t)(block + 1));
  EXPECT_EQ(f.Read(sub), 0) << "a part of a registered block";
  EXPECT_EQ(f.GetSize(), 1u);

  char tooLong[32];
  snprintf(tooLong, sizeof(tooLong), "!%llx,3", (unsigned long long)(uintptr_t)block);
  // Bad hex, an unregistered address, missing parts, trailing characters and a length past the
  // block end all give 6 and clear the image.
  const char* const refused[] = {"!zz", "!1000,20", "!", "!1000", "!1000,20x", tooLong};
  for (const char* bad : refused) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(f.Read(bad), 6);
    EXPECT_EQ(f.GetMemory(), nullptr);
  }
  CFileObject::UnregisterMemoryImage(block);
  // Once unregistered, the block's own name is refused too.
  EXPECT_EQ(f.Read(name), 6);
  EXPECT_NE(Get("ErrorLog.txt").find("!1000,20"), std::string::npos);
}

TEST_F(FileObjectTest, CreateTemporaryCopiesArchiveAndMemoryImages) {
  ArchiveWriter w(ArchiveKind::PackEx);
  w.Add("song.mid", "MThd-data", true);
  Put("sound.dat", w.Build());
  static const char block[] = "memory";
  const std::string mem = CFileObject::RegisterMemoryImage(block, 6);

  for (const std::string& source : {std::string("sound/song.mid"), mem}) {
    SCOPED_TRACE(source);
    std::string temp;
    {
      CFileObject f;
      ASSERT_EQ(f.Read(source), 0);
      const std::string bytes((char*)f.GetMemory(), f.GetSize());
      // The image is copied to a TVO*.tmp file in the temporary directory, the object's name
      // switches to that copy, and the image is dropped.
      ASSERT_EQ(f.CreateTemporary(), 0);
      temp = f.GetFileName();
      EXPECT_EQ(GetPureFileName(temp).substr(0, 3), "TVO");
      EXPECT_EQ(GetSuffix(temp), "tmp");
      EXPECT_EQ(f.GetMemory(), nullptr);
      // The temporary directory is not the program's: look at the copy directly.
      const std::string host = MapToHostPath(temp.c_str());
      std::ifstream in(host, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
      EXPECT_TRUE(std::filesystem::exists(host));
    }  // the destructor deletes the copy
    EXPECT_FALSE(std::filesystem::exists(MapToHostPath(temp.c_str())));
  }
  CFileObject::UnregisterMemoryImage(block);

  Put("plain.mid", "plain");
  CFileObject f;
  // Before a file is loaded there is nothing to copy, and the result is 1.
  EXPECT_EQ(f.CreateTemporary(), 1);
  ASSERT_EQ(f.Read("plain.mid"), 0);
  // A plain disk file needs no copy: the name stays, and Close leaves the file in place.
  EXPECT_EQ(f.CreateTemporary(), 0);
  EXPECT_EQ(f.GetFileName(), "plain.mid");
  EXPECT_EQ(f.Close(), 0);
  EXPECT_TRUE(Exists("plain.mid"));
}

// --- path functions, with a fixed current directory

class PathTest : public ::testing::Test {
 protected:
  // A fixed current directory makes every expected full path exact. The destructor refills the
  // cache from the process.
  PathTest() { SetCurrentDir("C:\\g\\d\\"); }
  ~PathTest() override { RefreshCurrentDir(); }
};

const std::string kSo = "\x83\x5C";  // a double-byte character whose second byte is "\"

TEST_F(PathTest, MakeFullPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"../x/./y.txt", "C:\\g\\x\\.\\y.txt"},
      {"/data/a.bmp", "C:\\g\\d\\data\\a.bmp"},
      {"C:/x/y", "C:\\x\\y"},
      {".\\a\\..\\b", "C:\\g\\d\\a\\..\\b"},
      {"..\\..\\..\\z", "C:\\z"},
      {"\\\\srv\\s\\a", "\\\\srv\\s\\a"},
      {kSo + "/x.bmp", "C:\\g\\d\\" + kSo + "\\x.bmp"},
      {"", "C:\\g\\d\\"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(MakeFullPath(in), want) << in;
}

TEST_F(PathTest, ToParentDir) {
  // ToParentDir returns true and leaves the path as it is when it is already at a root. A name
  // with no separator, such as "abc", just gains a trailing backslash.
  struct {
    std::string in, out;
    bool root;
  } const cases[] = {
      {"C:\\g\\d\\", "C:\\g\\", false},   {"C:\\g\\a.txt", "C:\\g\\", false},
      {"C:\\", "C:\\", true},             {"abc", "abc\\", false},
      {"", "", true},                     {"\\\\srv\\share\\", "\\\\srv\\share\\", true},
      {"\\\\srv\\share\\a\\", "\\\\srv\\share\\", false}, {"\\\\srv", "\\\\srv", true},
      {"C:\\" + kSo, "C:\\", false},      {"C:\\" + kSo + "\\", "C:\\", false},
  };
  for (const auto& c : cases) {
    std::string p = c.in;
    EXPECT_EQ(ToParentDir(p), c.root) << c.in;
    EXPECT_EQ(p, c.out) << c.in;
  }
}

TEST_F(PathTest, NamePartsAndLowerCase) {
  EXPECT_EQ(GetSuffix("data/images/a.Tqa"), "Tqa");
  // A dot inside a directory part is not a suffix.
  EXPECT_EQ(GetSuffix("dir.x/name"), "");
  EXPECT_EQ(GetPureFileName("a\\b/c.txt"), "c.txt");
  EXPECT_EQ(GetPureFileName("d\\" + kSo), kSo);
  EXPECT_EQ(GetPureFileName("plain"), "plain");
  // 0x41 is the second byte of a double-byte character and stays unchanged, even though alone it
  // would be "A".
  std::string s = "ABC\x83\x41Z";
  ToLower(s);
  EXPECT_EQ(s, "abc\x83\x41z");
}

// The cache is filled once, as at start-up: a later change of the process's directory does
// not move where names resolve (and where the game's files are read) until it is refreshed.
TEST(CurrentDirCache, IsFilledOnceAndKeptWhenTheProcessMoves) {
  TempDir a, b;
  ScopedCwd inA(a.path());  // refreshes the cache, and puts both back at the end
  const std::string first = GetCurrentDir();
  EXPECT_EQ(MakeFullPath("x.txt"), first + "x.txt");
  // Moving the process does not change the cached directory, so names and reads still resolve in
  // a.
  std::filesystem::current_path(b.path());
  EXPECT_EQ(GetCurrentDir(), first);
  EXPECT_EQ(MakeFullPath("x.txt"), first + "x.txt");
  a.write("only-in-a.txt", "a");
  CFileObject file;
  EXPECT_EQ(0, file.Read("only-in-a.txt"));
  // After the refresh the cache follows the process to b, where the file does not exist.
  RefreshCurrentDir();
  EXPECT_NE(GetCurrentDir(), first);
  EXPECT_NE(0, CFileObject().Read("only-in-a.txt"));
}

TEST_F(PathTest, SetCurrentDirTakesAQuotedProgramPath) {
  // A leading quote is dropped and the program name is cut off after the last backslash. A bare
  // "C:\games" gains a trailing backslash, and an empty argument leaves the previous directory in
  // place.
  SetCurrentDir("\"C:\\games\\luno\\run.exe");
  EXPECT_EQ(GetCurrentDir(), "C:\\games\\luno\\");
  SetCurrentDir("C:\\games");
  EXPECT_EQ(GetCurrentDir(), "C:\\games\\");
  SetCurrentDir("");
  EXPECT_EQ(GetCurrentDir(), "C:\\games\\");
}

}  // namespace
