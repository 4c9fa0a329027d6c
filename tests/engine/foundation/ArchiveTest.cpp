/*
 * Tests how CFileObject::Read finds a relative path. A plain file comes first. Otherwise the
 * archive named after each enclosing directory is searched, nearest first: "data/images.dat" for
 * "a.bmp", then "data.dat" for "images\\a.bmp". The search never goes above the working directory.
 * The later tests run the LZSS decoder directly and check the "TPK1" scramble tag on read,
 * scramble and save. Each read runs in a fresh temporary directory made current, so files from one
 * case cannot reach another.
 */
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CLZSSDecoder.h"
#include "engine/foundation/Scramble.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using K = ArchiveKind;
using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// With pack false, entries are stored without LZSS even in a kind that packs.
std::string Archive(K kind, const Files& items, bool pack = true) {
  ArchiveWriter w(kind);
  for (const auto& [name, data] : items) w.Add(name, data, pack);
  return w.Build();
}

// The result is exactly GetSize bytes of the loaded image.
std::string Image(CFileObject& f) { return std::string((char*)f.GetMemory(), f.GetSize()); }

// Reads name in a fresh program directory holding the given files.
int ReadIn(const Files& files, const std::string& name, std::string* content = nullptr) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  for (const auto& [n, bytes] : files) dir.write(n, bytes);
  CFileObject f;
  int r = f.Read(name);
  // On failure the content is left empty, and the object must hold no memory.
  if (content) *content = r == 0 ? Image(f) : std::string();
  if (r != 0) EXPECT_EQ(f.GetMemory(), nullptr);
  return r;
}

const std::string kPicture = std::string(200, 'p') + "picture" + std::string(100, 'p');

TEST(Archive, NearestArchiveFirstAndPlainFilesWin) {
  struct {
    const char* what;
    Files files;
    int result;
    std::string content;
  } const cases[] = {
      {"packed entry of the directory's archive, upper case",
       {{"data/images.dat", Archive(K::PackEx, {{"A.BMP", kPicture}})}}, 0, kPicture},
      {"stored entry of the parent's archive",
       {{"data.dat", Archive(K::Pack, {{"Images\\A.bmp", "flat"}})}}, 0, "flat"},
      {"long names of the third kind",
       {{"data.dat", Archive(K::PackDx, {{"x", "-"}, {"images\\a.bmp", kPicture}})}}, 0, kPicture},
      {"the nearer archive hides the farther one",
       {{"data/images.dat", Archive(K::PackEx, {{"a.bmp", "near"}})},
        {"data.dat", Archive(K::PackDx, {{"images\\a.bmp", "far"}})}}, 0, "near"},
      {"a plain file wins over every archive",
       {{"data/images/a.bmp", "plain"},
        {"data/images.dat", Archive(K::PackEx, {{"a.bmp", "near"}})},
        {"data.dat", Archive(K::Pack, {{"images\\a.bmp", "far"}})}}, 0, "plain"},
      {"an archive without the entry passes on",
       {{"data/images.dat", Archive(K::PackEx, {{"b.bmp", "other"}})},
        {"data.dat", Archive(K::PackEx, {{"images\\a.bmp", "far"}})}}, 0, "far"},
      {"a non-archive is skipped",
       {{"data/images.dat", "just some text, no magic"},
        {"data.dat", Archive(K::PackEx, {{"images\\a.bmp", "far"}})}}, 0, "far"},
      {"an empty archive is skipped",
       {{"data/images.dat", Archive(K::PackEx, {})},
        {"data.dat", Archive(K::PackEx, {{"images\\a.bmp", "far"}})}}, 0, "far"},
      {"a directory of the file's name is no file",
       {{"data/images/a.bmp/inside", "x"},
        {"data/images.dat", Archive(K::PackEx, {{"a.bmp", "near"}})}}, 0, "near"},
      {"an entry written with a slash is never found",
       {{"data.dat", Archive(K::PackEx, {{"images/a.bmp", "slash"}})}}, 1, ""},
      {"an entry stored as is in a packing archive",
       {{"data/images.dat", Archive(K::PackEx, {{"a.bmp", kPicture}}, false)}}, 0, kPicture},
      {"an empty entry", {{"data/images.dat", Archive(K::PackDx, {{"a.bmp", ""}})}}, 0, ""},
      {"no archive at all", {}, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string content;
    // Every case asks for the same path, so only the files on disk decide which source answers.
    EXPECT_EQ(ReadIn(c.files, "data/images/a.bmp", &content), c.result);
    EXPECT_EQ(content, c.content);
  }
  // A name of exactly 32 characters has no NUL in its field and is still matched whole.
  const std::string full32 = "abcdefghijklmnopqrstuvwxyz01.bmp";
  ASSERT_EQ(full32.size(), 32u);
  std::string content;
  EXPECT_EQ(ReadIn({{"d.dat", Archive(K::Pack, {{full32, "whole"}})}}, "d/" + full32, &content), 0);
  EXPECT_EQ(content, "whole");
}

TEST(Archive, TheWalkStopsAtTheProgramDirectory) {
  TempDir root;
  // The outer archive holds the wanted entry, but the working directory is root/game. Only
  // data.dat inside it may be consulted, so the outer archive is never reached.
  root.write("game.dat", Archive(K::PackEx, {{"game\\data\\a.txt", "outside"}}));
  root.write("game/data.dat", Archive(K::PackEx, {{"b.txt", "inside"}}));
  ScopedCwd cwd(root.file("game"));
  CFileObject f;
  EXPECT_EQ(f.Read("data/a.txt"), 1);
  ASSERT_EQ(f.Read("data/b.txt"), 0);
  EXPECT_EQ(Image(f), "inside");
}

// Archives damaged on purpose: each is the nearest archive; a good one lies further out when
// `fallback` is set, so a damaged entry must send the lookup on, not stop or crash it.
TEST(Archive, HostileArchivesAreNotFound) {
  const std::string good = Archive(K::PackEx, {{"a.bmp", kPicture}, {"b.bmp", "second"}});
  // The field offsets are those of entry 0, which is "a.bmp", so every patch damages the entry
  // being looked up.
  const size_t sizeAt = ArchiveWriter::FieldOffset(K::PackEx, 0, ArchiveWriter::kSize);
  const size_t storedAt = ArchiveWriter::FieldOffset(K::PackEx, 0, ArchiveWriter::kStoredSize);
  const size_t offsetAt = ArchiveWriter::FieldOffset(K::PackEx, 0, ArchiveWriter::kOffset);
  const uint32_t stored = ArchiveWriter::GetLE32(good, storedAt);
  auto patched = [&](size_t at, uint32_t v) {
    std::string b = good;
    ArchiveWriter::PutLE32(b, at, v);
    return b;
  };
  std::string noNul = good;
  // All 32 bytes of the name field become 'a', so the field has no NUL terminator.
  noNul.replace(ArchiveWriter::FieldOffset(K::PackEx, 0, ArchiveWriter::kName), 32, std::string(32, 'a'));

  struct {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"size 0xFFFFFFFF", patched(sizeAt, 0xFFFFFFFFu)},
      {"stored size 0xFFFFFFFF", patched(storedAt, 0xFFFFFFFFu)},
      {"offset past the end", patched(offsetAt, (uint32_t)good.size())},
      {"offset that wraps", patched(offsetAt, 0xFFFFFFF0u)},
      {"stored bytes past the end", patched(storedAt, stored + 100)},
      {"unpacked size beyond what LZSS can give", patched(sizeAt, stored * 100)},
      {"entry count past the end", patched(8, 1000)},
      {"entry count 0xFFFFFFFF", patched(8, 0xFFFFFFFFu)},
      {"cut inside the directory", good.substr(0, 30)},
      {"cut inside the header", good.substr(0, 10)},
      {"a magic and nothing else", good.substr(0, 8)},
      {"name field without NUL", noNul},
  };
  // Each damaged archive is read twice. Alone it must give 1, not found. With a good data.dat
  // further out, the read must fall through to it and return its content.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadIn({{"data/images.dat", c.bytes}}, "data/images/a.bmp"), 1);
    std::string content;
    EXPECT_EQ(ReadIn({{"data/images.dat", c.bytes},
                      {"data.dat", Archive(K::Pack, {{"images\\a.bmp", "fallback"}})}},
                     "data/images/a.bmp", &content),
              0);
    EXPECT_EQ(content, "fallback");
  }
}

TEST(Archive, TruncatedPackedDataFailsCleanly) {
  // The directory promises the whole file; the packed bytes stop short.
  std::mt19937 rng(3);
  std::string data;
  for (int i = 0; i < 300; ++i) data += (char)(rng() & 0xFF);
  data += kPicture;
  ArchiveWriter w(K::PackEx);
  w.Add("a.bmp", data, true);
  const std::string bytes = w.Build();
  const size_t storedAt = ArchiveWriter::FieldOffset(K::PackEx, 0, ArchiveWriter::kStoredSize);
  const uint32_t stored = ArchiveWriter::GetLE32(bytes, storedAt);
  ASSERT_LT(stored, data.size());
  for (uint32_t keep : {stored / 2, stored - 3, stored - 1}) {
    SCOPED_TRACE(keep);
    std::string cut = bytes;
    // The stored size and the file length both drop by the same count. The directory therefore
    // agrees with the archive, but the LZSS stream runs out before the full size has been
    // produced. Read must then give 4.
    ArchiveWriter::PutLE32(cut, storedAt, keep);
    cut.resize(cut.size() - (stored - keep));
    EXPECT_EQ(ReadIn({{"data/images.dat", cut}}, "data/images/a.bmp"), 4);
  }
}

// --- LZSS

std::string Decode(const std::string& packed, DWORD size, int* result = nullptr) {
  // Each call gets a fresh output prefilled with '?', so any byte the decoder writes or clears is
  // visible. Passing false makes it decode into this caller buffer.
  std::vector<BYTE> src(packed.begin(), packed.end());  // exactly sized: ASan sees over-reads
  std::string out(size, '?');
  BYTE* dst = (BYTE*)out.data();
  CLZSSDecoder d;
  int r = d.Decode(src.data(), (DWORD)src.size(), dst, size, false);
  if (result) *result = r;
  return out;
}

TEST(LZSS, ExamplesFromTheFormat) {
  struct {
    const char* what;
    std::string packed;
    DWORD size;
    std::string out;
  } const cases[] = {
      {"eight literals", std::string("\xFF") + "abcdefgh", 8, "abcdefgh"},
      {"a reference into the cleared window", std::string("\x00\x00\x00", 3), 3, std::string(3, '\0')},
      {"size stops mid-group", std::string("\xFF") + "abcdefgh", 5, "abcde"},
      {"size stops mid-reference", std::string("\x00\x00\x0F", 3), 7, std::string(7, '\0')},
      // "ab" at window 4078..4079, then a reference to 4078 of length 6 repeats it as it grows.
      {"an overlapping reference repeats", std::string("\x03") + "ab" + "\xEE\xF3", 8, "abababab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int r = -1;
    EXPECT_EQ(Decode(c.packed, c.size, &r), c.out);
    EXPECT_EQ(r, 0);
  }
  int r = -1;
  // An empty input with size 0 must report 1.
  Decode("", 0, &r);
  EXPECT_EQ(r, 1);
}

TEST(LZSS, RoundTripThroughTheTestWriter) {
  std::mt19937 rng(7);
  std::string data;
  // The test builds 64 blocks of 1024 bytes, cycling random bytes, runs of 'z' and a seven-letter
  // pattern. The packed form must come out smaller.
  for (int block = 0; block < 64; ++block) {
    const int kind = block % 3;
    for (int i = 0; i < 1024; ++i)
      data += kind == 0 ? (char)(rng() & 0xFF) : kind == 1 ? 'z' : (char)('a' + i % 7);
  }
  const std::string packed = ArchiveWriter::PackLzss(data);
  EXPECT_LT(packed.size(), data.size());
  BYTE* out = nullptr;
  CLZSSDecoder d;
  std::vector<BYTE> src(packed.begin(), packed.end());
  // Passing true with a null pointer makes Decode return a buffer it allocated. The test frees
  // that buffer with delete[].
  ASSERT_EQ(d.Decode(src.data(), (DWORD)src.size(), out, (DWORD)data.size(), true), 0);
  EXPECT_EQ(std::string((char*)out, data.size()), data);
  delete[] out;
}

TEST(LZSS, RunningOutOfInputStopsSafely) {
  const std::string data = kPicture + kPicture;
  const std::string packed = ArchiveWriter::PackLzss(data);
  for (size_t keep : {size_t(0), size_t(1), size_t(2), packed.size() / 2, packed.size() - 1}) {
    SCOPED_TRACE(keep);
    int r = -1;
    // kPicture ends in 'p', so a trailing NUL can only come from the decoder clearing the part it
    // never produced, since Decode prefilled with '?'. Every cut must report 2.
    std::string out = Decode(packed.substr(0, keep), (DWORD)data.size(), &r);
    EXPECT_EQ(r, 2);
    // If every byte is NUL, npos + 1 wraps to 0 and zeros becomes the whole size.
    const size_t zeros = out.size() - out.find_last_not_of('\0') - 1;
    EXPECT_GT(zeros, 0u) << "the part not produced is cleared";
  }
}

// --- scrambled images

std::string ScrambledFile(const std::string& content) {
  // The file is the "TPK1" tag followed by each content byte passed through ScrambleByte.
  std::string s = "TPK1";
  for (char c : content) s += (char)ScrambleByte((BYTE)c);
  return s;
}

TEST(Scramble, TheTransformUndoesItself) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(ScrambleByte(ScrambleByte((BYTE)b)), b);
  // Applying the transform twice must restore every byte, and 0x12 proves the transform is not the
  // identity.
  EXPECT_NE(ScrambleByte(0x12), 0x12);
}

TEST(Scramble, TaggedFilesAreUnscrambledOnReading) {
  struct {
    const char* what;
    Files files;
    std::string content;
  } const cases[] = {
      {"plain file", {{"t.txt", ScrambledFile("hello\r\n")}}, "hello\r\n"},
      {"only the tag", {{"t.txt", "TPK1"}}, ""},
      {"three bytes are never scrambled", {{"t.txt", "TPK"}}, "TPK"},
      {"another tag is data", {{"t.txt", "TPK2abc"}}, "TPK2abc"},
      {"packed then scrambled entry",
       {{"t.dat", Archive(K::PackEx, {{"x.txt", ScrambledFile(kPicture)}})}}, kPicture},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string content;
    EXPECT_EQ(ReadIn(c.files, c.files[0].first == "t.dat" ? "t/x.txt" : "t.txt", &content), 0);
    EXPECT_EQ(content, c.content);
  }
}

TEST(Scramble, ScrambleSaveAndReadRoundTrip) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  dir.write("plain.txt", "line one\r\nline two\r\n");
  CFileObject f;
  // Scramble reports 1 while no image is loaded, 0 on the first scramble, and 1 once the image is
  // scrambled.
  EXPECT_EQ(f.Scramble(), 1) << "no image";
  ASSERT_EQ(f.Read("plain.txt"), 0);
  ASSERT_EQ(f.Scramble(), 0);
  EXPECT_EQ(f.Scramble(), 1);
  ASSERT_EQ(f.Save("secret.txt"), 0);
  const std::string onDisk = dir.read("secret.txt");
  EXPECT_EQ(onDisk, ScrambledFile("line one\r\nline two\r\n"));

  CFileObject g;
  ASSERT_EQ(g.Read("secret.txt"), 0);
  EXPECT_EQ(Image(g), "line one\r\nline two\r\n");
  // After reading, the buffer holds a NUL just past the size, and ReadLineBuffer stops before the
  // CR LF.
  EXPECT_EQ(g.GetMemory()[g.GetSize()], 0);
  char line[256];
  EXPECT_EQ(g.ReadLineBuffer(line, sizeof(line)), 0);
  EXPECT_STREQ(line, "line one");
  // An image read from a tagged file counts as already scrambled.
  EXPECT_EQ(g.Scramble(), 1) << "already scrambled";
  ASSERT_EQ(g.Save("again.txt"), 0);
  EXPECT_EQ(dir.read("again.txt"), "line one\r\nline two\r\n") << "saved without the tag";
  g.Close();
  EXPECT_EQ(g.GetMemory(), nullptr);
  EXPECT_EQ(g.GetSize(), 0u) << "the scramble flag outlives Close, the size must not";
}

}  // namespace
