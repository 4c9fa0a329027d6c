#include "platform/gdi.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Info {
  BITMAPINFOHEADER h;
  DWORD masks[3];
};

Info Header(int w, int h, int bpp, DWORD compression = BI_RGB) {
  Info i{};
  i.h.biSize = sizeof(BITMAPINFOHEADER);
  i.h.biWidth = w;
  i.h.biHeight = h;
  i.h.biPlanes = 1;
  i.h.biBitCount = (WORD)bpp;
  i.h.biCompression = compression;
  return i;
}

TEST(GdiTest, DibSectionsAreZeroedAndLaidOutByTheirHeight) {
  Info top = Header(3, -2, 32);
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&top), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, bm), nullptr);
  GdiTarget t{};
  ASSERT_TRUE(GdiGetTarget(dc, &t));
  EXPECT_EQ(t.bits, bits);
  EXPECT_EQ(t.pitch, 12);
  EXPECT_EQ(t.format.bitCount, 32);
  EXPECT_EQ(t.format.rMask, 0xFF0000u);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(static_cast<BYTE*>(bits)[i], 0);
  // Text and pictures write 0 into the unused top byte of 32-bit pixels.
  std::memset(bits, 0xAB, 24);
  GdiStorePixel(t, 1, 1, 0x12, 0x34, 0x56);
  EXPECT_EQ(static_cast<DWORD*>(bits)[4], 0x00123456u);
  GdiStorePixel(t, 3, 0, 1, 2, 3);  // outside: nothing
  GdiStorePixel(t, -1, 0, 1, 2, 3);
  EXPECT_EQ(static_cast<DWORD*>(bits)[3], 0xABABABABu);

  // Bottom-up sections start at their last line.
  Info bottom = Header(3, 2, 16);
  void* bits2 = nullptr;
  HBITMAP bm2 = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bottom), DIB_RGB_COLORS, &bits2, nullptr, 0);
  ASSERT_NE(bm2, nullptr);
  EXPECT_EQ(SelectObject(dc, bm2), bm);
  ASSERT_TRUE(GdiGetTarget(dc, &t));
  EXPECT_EQ(t.pitch, -8);
  EXPECT_EQ(t.bits, static_cast<BYTE*>(bits2) + 8);
  EXPECT_EQ(t.format.rMask, 0x7C00u);  // 16-bit BI_RGB is 555
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
  // A bitmap selected in a DC is not deleted; once the DC is gone it is.
  EXPECT_FALSE(DeleteObject(bm2));
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bm2));
}

TEST(GdiTest, BitfieldSectionsAndRefusedHeaders) {
  Info fields = Header(2, -2, 16, BI_BITFIELDS);
  fields.masks[0] = 0xF800;
  fields.masks[1] = 0x07E0;
  fields.masks[2] = 0x001F;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&fields), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bm);
  GdiTarget t{};
  ASSERT_TRUE(GdiGetTarget(dc, &t));
  GdiStorePixel(t, 0, 0, 255, 255, 0);
  EXPECT_EQ(static_cast<WORD*>(bits)[0], 0xFFE0);
  DeleteDC(dc);
  DeleteObject(bm);
  for (Info bad : {Header(0, 2, 32), Header(2, 0, 32), Header(2, 2, 7), Header(-2, 2, 32), Header(2, 2, 8, BI_RLE8),
                   Header(40000, 1, 32)}) {
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bad), DIB_RGB_COLORS, &none, nullptr, 0), nullptr);
    EXPECT_EQ(none, nullptr);
  }
  // A bit-field header longer than 40 bytes but shorter than its masks (found by fuzzing: the
  // masks were read past the header's end).
  for (DWORD size : {41u, 44u, 51u}) {
    std::vector<BYTE> block(size, 0);
    Info h = Header(2, 2, 16, BI_BITFIELDS);
    h.h.biSize = size;
    std::memcpy(block.data(), &h, size < sizeof(h) ? size : sizeof(h));
    DibLayout layout;
    EXPECT_FALSE(GdiDibLayout(reinterpret_cast<BITMAPINFOHEADER*>(block.data()), 100, &layout)) << size;
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS, nullptr, nullptr, 0),
              nullptr) << size;
  }
  // RLE pictures are decoded whole: more than 4096 x 4096 pixels of runs is refused (found by
  // fuzzing: a 1 KB file took 1.2 GB), up to that they are laid out.
  DibLayout rle;
  Info rleBig = Header(16384, 1025, 8, BI_RLE8);
  rleBig.h.biSizeImage = 2;
  EXPECT_FALSE(GdiDibLayout(&rleBig.h, 16384, &rle));
  Info rleFits = Header(16384, 1024, 8, BI_RLE8);
  rleFits.h.biSizeImage = 2;
  EXPECT_TRUE(GdiDibLayout(&rleFits.h, 16384, &rle));
  DibLayout v4;
  Info big = Header(2, 2, 16, BI_BITFIELDS);
  big.h.biSize = 52;  // the masks inside the header: accepted without a separate mask block
  ASSERT_TRUE(GdiDibLayout(&big.h, 100, &v4));
  EXPECT_EQ(v4.headerBytes, 52u);
}

TEST(GdiTest, ScreenDcAnswersTheDisplaysDepth) {
  testing_hooks::ResetDisplay();
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
  testing_hooks::QueueScreenBitsPerPixel({0, 8});
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 0);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_FALSE(DeleteDC(screen));  // the screen DC is never deleted
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  GdiTarget t{};
  EXPECT_FALSE(GdiGetTarget(screen, &t));
  EXPECT_EQ(SetDIBitsToDevice(screen, 0, 0, 1, 1, 0, 0, 0, 1, &t, nullptr, DIB_RGB_COLORS), 0);
}

TEST(GdiTest, EightBitTargetsTakeTheNearestSystemColour) {
  PALETTEENTRY pal[256];
  ASSERT_EQ(GetSystemPaletteEntries(GetDC(nullptr), 0, 256, pal), 256u);
  BYTE pixels[4] = {};
  GdiTarget t{pixels, 4, 1, 4, {8, 0, 0, 0}};
  GdiStorePixel(t, 0, 0, 255, 0, 0);
  GdiStorePixel(t, 1, 0, 0, 0, 0);
  GdiStorePixel(t, 2, 0, 255, 255, 255);
  EXPECT_EQ(pal[pixels[0]].peRed, 255);
  EXPECT_EQ(pal[pixels[0]].peGreen, 0);
  EXPECT_EQ(pixels[1], 0);  // the first black entry
  EXPECT_EQ(pal[pixels[2]].peBlue, 255);
  EXPECT_EQ(pal[pixels[2]].peRed, 255);
}

}  // namespace
