// Picture files the fuzzer (tests/fuzz) found to break the loader, kept so that every run
// checks them: each is refused with a log line, or loads and draws without reading outside.
#include "engine/draw/CPictureLoader.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/gdi.h"
#include "PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void PutLE32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = (char)(v >> (8 * i));
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct BadPicture {
  const char* name;
  std::string bytes;
  const char* suffix;
  bool loads;       // a picture that is odd but whole may load; it must still draw inside
  const char* log;  // what the error log says of a refused one (null: the loader is silent)
};

std::vector<BadPicture> Cases() {
  std::vector<BadPicture> cases;
  // A bit-field BMP whose info header claims 44 bytes: the masks at 40..52 ran past it.
  std::string shortFields = MakeBmp(SamplePicture(), 16, BmpKind::BitFields565);
  PutLE32(shortFields, 14, 44);
  cases.push_back({"bitfields header of 44 bytes", shortFields, "bmp", false, "CPictureLoader::LoadBMP"});
  // A 34-byte GIF of 16384 x 16384 pixels (a clear code and the end code): the decoder cleared
  // 2.3 GB for it before a pixel was read.
  std::string gif = std::string("GIF89a") + std::string("\x00\x40\x00\x40\x80\x00\x00", 7) +
                    std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + "," +
                    std::string("\x00\x00\x00\x00\x00\x40\x00\x40\x00", 9) +
                    std::string("\x02\x01\x2C\x00;", 5);
  cases.push_back({"GIF of 16384 x 16384 pixels", gif, "gif", false, nullptr});
  // A 1 KB RLE8 BMP of 16384 x 16384 pixels holding only the end-of-picture code: drawing it
  // decoded into a buffer of 1 GB.
  std::string rle = MakeBmp(SamplePicture(), 8, BmpKind::Rle);
  const uint32_t bitsAt = (uint8_t)rle[10] | (uint8_t)rle[11] << 8 | (uint8_t)rle[12] << 16 | (uint32_t)(uint8_t)rle[13] << 24;
  rle.resize(bitsAt);
  rle += std::string("\x00\x01", 2);
  PutLE32(rle, 2, (uint32_t)rle.size());
  PutLE32(rle, 18, 16384);
  PutLE32(rle, 22, 16384);
  PutLE32(rle, 34, 2);
  cases.push_back({"RLE8 BMP of 16384 x 16384 pixels", rle, "bmp", false, "CPictureLoader::LoadBMP"});
  // A JPEG whose Huffman table counts add up to more than the table's 256 entries: the decoder
  // wrote past the table.
  const std::string dht("\xFF\xD8\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xC4\xCB\x02\x00\xFF\xD8\xFF\xFF"
                        "\xFF\xFF\xFF\xFF\xFF\xC4\xCB\x02", 26);
  cases.push_back({"JPEG Huffman table of too many codes", dht, "jpg", false, nullptr});
  // The same after FF fill bytes before the start of the picture, which the decoder skips.
  cases.push_back({"JPEG after fill bytes, table of too many codes",
                   std::string("\xFF\xFF\xFF\xFF\xD8\xFF\xFF\xFF\xC4\x00\x40\x00", 12) + std::string(16, '\x20') +
                       std::string(172, '\0'),
                   "jpg", false, nullptr});
  // A PNG whose data chunk claims 2 GB: the decoder sized its buffer to the claim before
  // finding the chunk cut short.
  std::string png = MakePng(SamplePicture());
  const size_t idat = png.find("IDAT");
  PutLE32(png, idat - 4, 0x00FFFF7Fu);  // big-endian 0x7FFFFF00
  cases.push_back({"PNG data chunk of 2 GB", png, "png", false, nullptr});
  // A JPEG (a mutated tiny.jpg) whose Huffman codes do not match their table: a debug build
  // stopped on the decoder's own assert.
  cases.push_back({"JPEG code that misses its table", ReadFileBytes(TestSourcePath("engine/draw/data/huffman-mismatch.jpg")),
                   "jpg", false, nullptr});
  // A JPEG whose scan decodes with a Huffman table no segment defined: the decoder indexed its
  // tables with whatever its fresh memory held.
  cases.push_back({"JPEG scan of an undefined table", ReadFileBytes(TestSourcePath("engine/draw/data/undefined-table.jpg")),
                   "jpg", false, nullptr});
  // A whole JPEG loads through the same checks.
  cases.push_back({"tiny JPEG", ReadFileBytes(TestSourcePath("engine/draw/data/tiny.jpg")), "jpg", true, nullptr});
  return cases;
}

}  // namespace

TEST(PictureFuzzCases, RefusedWithALogLineOrDrawnInside) {
  TempDir logDir;
  ScopedCwd cwd(logDir.path());
  for (const BadPicture& c : Cases()) {
    // Exactly the file's bytes, so that ASan sees a read past them.
    std::vector<BYTE> file(c.bytes.begin(), c.bytes.end());
    CPictureLoader loader;
    const int r = loader.LoadMemory(file.data(), file.size(), c.suffix);
    EXPECT_EQ(r == 0, c.loads) << c.name;
    if (r != 0) {
      if (c.log) EXPECT_NE(logDir.read("ErrorLog.txt").find(c.log), std::string::npos) << c.name;
      continue;
    }
    int w = 0, h = 0;
    ASSERT_EQ(loader.GetSize(&w, &h), 0) << c.name;
    EXPECT_GT(w, 0) << c.name;
    EXPECT_GT(h, 0) << c.name;
    std::vector<BYTE> bits(16 * 16 * 4);
    HDC dc = GdiCreateTargetDC(GdiTarget{bits.data(), 16, 16, 64, GdiPixelFormat{32, 0xFF0000, 0xFF00, 0xFF}});
    EXPECT_EQ(loader.Render(dc), 0) << c.name;
    DeleteDC(dc);
  }
}
