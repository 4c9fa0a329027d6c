// The blit engine's entry points on real planes: lock protocol, result codes, the key read
// from the source plane, and clearing alpha planes.
#include "engine/draw/CFastPlane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Address of pixel (x, y): row start y * lPitch plus x times the bytes per pixel of the plane's
// type. For example, a 2-byte type with a pitch of 16 puts (1, 1) at byte 18.
BYTE* Px(CFastPlane& p, int x, int y) {
  SurfaceInfo* si = p.GetSurfaceInfo();
  return si->pSurface + y * si->lPitch + x * GetSurfaceBytesPerPixel(p.GetSurfaceType());
}

// Sets every byte of every row, the pitch padding included, for rcRect.bottom rows.
void Fill(CFastPlane& p, BYTE v) {
  SurfaceInfo* si = p.GetSurfaceInfo();
  std::memset(si->pSurface, v, size_t(si->lPitch) * si->rcRect.bottom);
}

// Copies the whole buffer, lPitch * rcRect.bottom bytes, so that padding bytes are compared too.
std::vector<BYTE> Bytes(CFastPlane& p) {
  SurfaceInfo* si = p.GetSurfaceInfo();
  return std::vector<BYTE>(si->pSurface, si->pSurface + size_t(si->lPitch) * si->rcRect.bottom);
}

// A null source, a source never created, or a destination never created all give eBlt_LockFailed,
// not eBlt_Unsupported. InnerClear on an uncreated plane fails the same way.
TEST(CFastPlaneInnerBlt, MissingSourceOrUnlockablePlaneIsLockFailure) {
  CFastPlane dst, src, empty;
  ASSERT_EQ(0, dst.CreateMemorySurface(8, 8, eSurface_RGB555));
  ASSERT_EQ(0, src.CreateMemorySurface(8, 8, eSurface_RGB555));
  EXPECT_EQ(eBlt_LockFailed, dst.InnerBltOpaque(nullptr, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, dst.InnerBltTransparent(nullptr, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, dst.InnerBltOpaque(&empty, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, dst.InnerBltTransparent(&empty, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, empty.InnerBltOpaque(&src, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, empty.InnerBltTransparent(&src, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, empty.InnerClear(nullptr));
  // The slots forward the same results.
  EXPECT_EQ(eBlt_LockFailed, dst.BltOpaque(nullptr, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, dst.BltTransparent(&empty, 0, 0));
}

// For a type pair with no copy routine, both the opaque and the keyed copy return
// eBlt_Unsupported, and the destination buffer stays byte for byte as it was.
TEST(CFastPlaneInnerBlt, UnservedPairWritesNothing) {
  CFastPlane dst, src;
  ASSERT_EQ(0, dst.CreateMemorySurface(6, 4, eSurface_RGB565A4));
  ASSERT_EQ(0, src.CreateMemorySurface(6, 4, eSurface_RGB555));
  Fill(dst, 0x5A);
  Fill(src, 0x11);
  const auto before = Bytes(dst);
  EXPECT_EQ(eBlt_Unsupported, dst.InnerBltOpaque(&src, 0, 0));
  EXPECT_EQ(eBlt_Unsupported, dst.InnerBltTransparent(&src, 0, 0));
  EXPECT_EQ(before, Bytes(dst));
}

// A source of all 0xFF bytes gives the colour word 0xFFFF. The opaque copy into the plain type
// drops the top bit, and pixel (0, 0), left of the offset (1, 1), stays 0.
TEST(CFastPlaneInnerBlt, OpaqueCopyConvertsThroughThePlanes) {
  CFastPlane dst, src;
  ASSERT_EQ(0, dst.CreateMemorySurface(5, 3, eSurface_RGB555));
  ASSERT_EQ(0, src.CreateMemorySurface(5, 3, eSurface_RGB555A4));
  Fill(src, 0xFF);
  Fill(dst, 0x00);
  EXPECT_EQ(eBlt_OK, dst.BltOpaque(&src, 1, 1));
  // Little-endian read of the two colour bytes.
  EXPECT_EQ(0x7FFF, Px(dst, 1, 1)[0] | Px(dst, 1, 1)[1] << 8);  // bit 15 cleared
  EXPECT_EQ(0, Px(dst, 0, 0)[0]);
  EXPECT_EQ(eBlt_OK, dst.InnerBltOpaque(&src, 50, 50));  // nothing left is success
}

// The key is the source plane's own key value; keyed pixels keep the destination as it was.
TEST(CFastPlaneInnerBlt, KeyedCopyUsesTheSourceKey) {
  CFastPlane dst, src;
  ASSERT_EQ(0, dst.CreateMemorySurface(4, 1, eSurface_RGB555A4));
  ASSERT_EQ(0, src.CreateMemorySurface(4, 1, eSurface_RGB555));
  Fill(dst, 0x33);
  // Pixels 0 and 2 equal the key; pixels 1 and 3 do not.
  const WORD words[4] = {0x001F, 0x7C00, 0x001F, 0x03E0};
  std::memcpy(Px(src, 0, 0), words, sizeof words);
  ASSERT_EQ(0, src.SetColorKeyRGB(RGB(0, 0, 255)));  // blue: 0x001F
  ASSERT_EQ(0x001F, src.GetColorKey());
  EXPECT_EQ(eBlt_OK, dst.InnerBltTransparent(&src, 0, 0));
  // Each destination pixel is four bytes. Keyed pixels 0 and 2 keep 0x33 in all four. Copied
  // pixels get the colour word low byte first, full 4-bit opacity 15 in byte 2, and byte 3
  // untouched.
  EXPECT_EQ((std::vector<BYTE>{0x33, 0x33, 0x33, 0x33, 0x00, 0x7C, 15, 0x33, 0x33, 0x33, 0x33, 0x33, 0xE0, 0x03, 15, 0x33}),
            Bytes(dst));
}

// For every alpha type, Clear makes the pixels inside the clipped rectangle transparent with the
// fill colour. Pixels outside keep 0xC7.
TEST(CFastPlaneInnerBlt, ClearingAlphaPlanesMakesThemTransparent) {
  for (int type : {int(eSurface_RGB565A4), int(eSurface_RGB555A4), int(eSurface_ARGB8888), int(eSurface_ABGR8888)}) {
    SCOPED_TRACE(type);
    CFastPlane p;
    ASSERT_EQ(0, p.CreateMemorySurface(5, 4, type));
    Fill(p, 0xC7);
    // Right edge 9 lies past the width of 5, so the clear is clipped to columns 1 to 4 and rows 1
    // to 2.
    const RECT rc = {1, 1, 9, 3};
    EXPECT_EQ(eBlt_OK, p.Clear(&rc));
    const DWORD fill = DWORD(p.GetFillColor());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const BYTE* px = Px(p, x, y);
        const bool in = x >= 1 && y >= 1 && y < 3;
        if (!in) {
          // Byte 2 exists for every type here, so it alone shows that outside pixels were not
          // written.
          EXPECT_EQ(0xC7, px[2]);
          continue;
        }
        const bool a4 = type == eSurface_RGB565A4 || type == eSurface_RGB555A4;
        // The opacity is byte 2 of a 4-byte A4 pixel and byte 3 of an 8888 pixel.
        EXPECT_EQ(0, px[a4 ? 2 : 3]) << x << "," << y;
        EXPECT_EQ(BYTE(fill), px[0]);
        EXPECT_EQ(BYTE(fill >> 8), px[1]);
        // Clear leaves byte 3 of an A4 pixel alone.
        if (a4) EXPECT_EQ(0xC7, px[3]);
        else EXPECT_EQ(BYTE(fill >> 16), px[2]);
      }
  }
}

}  // namespace
