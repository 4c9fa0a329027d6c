// The engine's "tqa" image format read by the 32-bit software plane: raw and packed pictures
// round-trip exactly, and damaged or lying files fail with a log line and an empty plane.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CPUKind.h"
#include "engine/foundation/CErrorLog.h"
#include "PlaneTestSupport.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TqaWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Colours and alphas that vary over the picture in 4 x 2 blocks, which the packer turns into
// references, with a different last column so that not everything repeats.
std::vector<uint32_t> Picture(int w, int h) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t bx = uint32_t(x / 4), by = uint32_t(y / 2);
      const uint32_t a = (bx * 37 + by * 11) & 0xFF;
      uint32_t p = a << 24 | ((bx + by) % 5 * 50) << 16 | (by * 3) << 8 | (bx & 0xFF);
      if (x == w - 1) p ^= uint32_t(y) * 0x01010101u;
      px.push_back(p);
    }
  return px;
}

class TqaLoad : public ::testing::TestWithParam<bool> {  // param: DIB section
 protected:
  TqaLoad() : cwd(dir.path()) { plane.GetImpl()->SetUseDIBSection(GetParam()); }

  int Load(const std::string& bytes, const std::string& name = "pic.tqa") {
    WriteFile(name, bytes);
    return plane.Load(name);
  }
  std::vector<uint32_t> Pixels() {
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    return std::vector<uint32_t>(plane.GetImpl()->GetBits(), plane.GetImpl()->GetBits() + size_t(w) * h);
  }
  bool Empty() {
    int w = -1, h = -1;
    plane.GetSize(&w, &h);
    return w == 0 && h == 0 && !plane.GetImpl()->GetBits() && !plane.IsLoaded();
  }

  TempDir dir;
  ScopedCwd cwd;
  CDIBPlane plane;
};

TEST_P(TqaLoad, PackedAndRawPicturesReadBackExactly) {
  const int sizes[][2] = {{1, 1}, {5, 3}, {64, 40}, {3, 17}};
  for (const auto& s : sizes)
    for (bool pack : {false, true}) {
      const std::vector<uint32_t> px = Picture(s[0], s[1]);
      const std::string file = TqaWriter::Build(s[0], s[1], px, pack);
      if (pack && s[0] == 64) ASSERT_LT(file.size(), px.size() * 4);  // references were used
      ASSERT_EQ(0, Load(file)) << s[0] << "x" << s[1] << " pack " << pack;
      EXPECT_EQ(px, Pixels());
      EXPECT_TRUE(plane.IsLoaded());
      EXPECT_TRUE(plane.HasAlpha());
      EXPECT_EQ(px[0] & 0x00FFFFFFu, plane.GetImpl()->GetColorKey());
      EXPECT_EQ(int(px.back() >> 24), plane.GetPixelAlpha(s[0] - 1, s[1] - 1));
    }
}

TEST_P(TqaLoad, TwoPixelExampleAndHeaderWordsThatAreNotRead) {
  const std::vector<uint32_t> px = {0x40302010, 0x80706050};
  for (uint32_t word : {0u, 0xFFFFFFFFu, 0x31415926u}) {
    ASSERT_EQ(0, Load(TqaWriter::Build(2, 1, px, false, word, ~word)));
    const BYTE* b = reinterpret_cast<const BYTE*>(plane.GetImpl()->GetBits());
    EXPECT_EQ((std::vector<BYTE>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}), std::vector<BYTE>(b, b + 8));
    EXPECT_EQ(0x00302010u, plane.GetImpl()->GetColorKey());
    EXPECT_TRUE(plane.HasAlpha());
  }
}

// The extension decides, compared in lower case; only an exact "tqa" takes this reader.
TEST_P(TqaLoad, ExtensionPicksTheReader) {
  const std::string tqa = TqaWriter::Build(2, 2, Picture(2, 2), true);
  EXPECT_EQ(0, Load(tqa, "UPPER.TQA"));
  EXPECT_TRUE(plane.HasAlpha());
  EXPECT_EQ(0, Load(tqa, "Mixed.TqA"));
  EXPECT_NE(0, Load(tqa, "wrong.tqa.bmp"));  // goes to the picture loaders, which refuse it
  EXPECT_EQ(0, Load(MakeBmp(SamplePicture(3, 2), 24), "real.tqa.bmp"));
  EXPECT_FALSE(plane.HasAlpha());
}

TEST_P(TqaLoad, ShortRawDataFillsOnlyTheFirstPixels) {
  std::string file = TqaWriter::Build(2, 2, {0xFF0000FF, 0x8000FF00, 0x11111111, 0x22222222}, false);
  TqaWriter::Put(file, TqaWriter::kDataSize, 8);
  ASSERT_EQ(0, Load(file));
  EXPECT_EQ((std::vector<uint32_t>{0xFF0000FF, 0x8000FF00, 0, 0}), Pixels());
  // No data at all is a picture of zeros, raw; packed it is a failure with 3.
  TqaWriter::Put(file, TqaWriter::kDataSize, 0);
  ASSERT_EQ(0, Load(file));
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0}), Pixels());
  TqaWriter::Put(file, TqaWriter::kPacked, 1);
  ErrorLog.Out("marker");
  EXPECT_EQ(3, Load(file));
  EXPECT_FALSE(plane.IsLoaded());
  EXPECT_NE("marker", ErrorLog.GetLastMessage());
}

// Damaged and lying files: each fails with its code and one log line naming the file, and
// leaves the plane empty, without any read or write outside the file or the picture (the
// sanitizers watch).
TEST_P(TqaLoad, DamagedFilesFailCleanly) {
  const std::vector<uint32_t> px = Picture(8, 6);
  const std::string raw = TqaWriter::Build(8, 6, px, false);
  const std::string packed = TqaWriter::Build(8, 6, px, true);
  auto with = [](std::string f, TqaWriter::Field field, uint32_t v) {
    TqaWriter::Put(f, field, v);
    return f;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  } cases[] = {
      {"empty file", "", 1},
      {"header cut", raw.substr(0, 23), 1},
      {"raw data cut", raw.substr(0, raw.size() - 1), 1},
      {"raw data size beyond the file", with(raw, TqaWriter::kDataSize, 8 * 6 * 4 + 4), 1},
      {"data size beyond the picture", with(raw + "abcd", TqaWriter::kDataSize, 8 * 6 * 4 + 4), 1},
      {"packed size beyond the picture", with(packed, TqaWriter::kDataSize, 0xFFFFFFFFu), 1},
      {"packed stream cut", packed.substr(0, packed.size() - 3), 1},
      {"packed stream missing", packed.substr(0, 24), 1},
      {"width 0", with(raw, TqaWriter::kWidth, 0), 2},
      {"negative height", with(raw, TqaWriter::kHeight, uint32_t(-6)), 2},
      {"width beyond any picture", with(raw, TqaWriter::kWidth, 100000), 2},
      {"too many pixels", with(with(raw, TqaWriter::kWidth, 16384), TqaWriter::kHeight, 16384), 2},
      {"huge square", with(with(raw, TqaWriter::kWidth, 0x40000000), TqaWriter::kHeight, 0x40000000), 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(0, Load(raw));  // a loaded picture first: a failure must empty the plane
    ErrorLog.Out("marker");
    EXPECT_EQ(c.code, Load(c.bytes, "bad.tqa")) << c.what;
    EXPECT_TRUE(Empty()) << c.what;
    const std::string line = ErrorLog.GetLastMessage();
    EXPECT_NE(std::string::npos, line.find("bad.tqa")) << c.what << ": " << line;
  }
  ErrorLog.Out("marker");
  EXPECT_EQ(1, plane.Load("missing.tqa"));
  EXPECT_NE("marker", ErrorLog.GetLastMessage());
}

// A few bytes claiming a large picture are refused before the picture is made: a 71-byte
// packed file of 16384 x 3776 pixels must not allocate (and clear) 247 MB first.
TEST_P(TqaLoad, SmallFilesClaimingLargePicturesAllocateNothingLarge) {
  const std::string packed = TqaWriter::Build(2, 2, Picture(2, 2), true);
  std::string tiny = packed + std::string(71 - packed.size(), '\0');
  TqaWriter::Put(tiny, TqaWriter::kWidth, 16384);
  TqaWriter::Put(tiny, TqaWriter::kHeight, 3776);
  struct Case {
    const char* what;
    uint32_t packedFlag, dataSize;
    int code;
  } cases[] = {
      {"packed, stream far too short", 1, 16384u * 3776 * 4, 1},
      {"packed, no data", 1, 0, 3},
      {"packed, small data size", 1, 64, 1},
      {"raw, no data", 0, 0, 1},
  };
  for (const Case& c : cases) {
    std::string bytes = tiny;
    TqaWriter::Put(bytes, TqaWriter::kPacked, c.packedFlag);
    TqaWriter::Put(bytes, TqaWriter::kDataSize, c.dataSize);
    ErrorLog.Out("marker");
    AllocationWatch watch;
    EXPECT_EQ(c.code, Load(bytes, "big.tqa")) << c.what;
    if (AllocationWatch::Available()) EXPECT_LT(watch.LargestBlock(), 1u << 20) << c.what;
    EXPECT_TRUE(Empty()) << c.what;
    EXPECT_NE(std::string::npos, ErrorLog.GetLastMessage().find("big.tqa")) << c.what;
  }
}

// A packed picture whose stream decodes exactly is accepted even with bytes after it.
TEST_P(TqaLoad, TrailingBytesAfterThePictureAreIgnored) {
  const std::vector<uint32_t> px = Picture(4, 4);
  for (bool pack : {false, true}) {
    ASSERT_EQ(0, Load(TqaWriter::Build(4, 4, px, pack) + std::string(9, '\x5A'))) << pack;
    EXPECT_EQ(px, Pixels());
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TqaLoad, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Section") : std::string("Heap"); });

}  // namespace
