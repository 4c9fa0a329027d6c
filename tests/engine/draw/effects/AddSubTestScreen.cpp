/*
 * Sets up an emulated screen whose depth and byte order match a requested surface type. Helpers
 * make planes of that type and read, write, fill and snapshot their pixels straight through the
 * plane's SurfaceInfo. Pixel access computes a byte address from pitch and the type's byte count,
 * then copies that many little-endian bytes into or out of a 32-bit value.
 */
#include "AddSubTestScreen.h"

#include "engine/draw/BlendTables.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "platform/ddraw.h"
#include "platform/testing_display.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Palette types get 8 bits, 24-bit types 24 and 32-bit types 32; every other type, alpha types and
// 555 included, gets 16.
int BppOf(int type) {
  return type == eSurface_Palette8                                     ? 8
         : (type == eSurface_RGB888 || type == eSurface_BGR888)       ? 24
         : (type == eSurface_XRGB8888 || type == eSurface_XBGR8888) ? 32
                                                                      : 16;
}

}  // namespace

// The second flag selects BGR byte order for the two BGR types.
AddSubTestScreen::AddSubTestScreen(int type)
    : m_screen(BppOf(type), type == eSurface_BGR888 || type == eSurface_XBGR8888) {}

AddSubTestScreen::~AddSubTestScreen() = default;

void AddSubTestScreen::MakePlane(CFastPlane& plane, int type, int w, int h, bool videoMemory) {
  // 555 and alpha types are built as memory planes and palette planes by InnerCreateSurface; all
  // other types become screen-type surfaces in system or video memory.
  if (type == eSurface_RGB555 || IsAlphaSurfaceType(type)) {
    ASSERT_EQ(0, plane.CreateMemorySurface(w, h, type));
  } else if (type == eSurface_Palette8) {
    ASSERT_EQ(0, plane.InnerCreateSurface(w, h, false, true));
  } else {
    plane.SetSystemMemory(!videoMemory);
    ASSERT_EQ(0, plane.CreateSurface(w, h, false));
  }
  ASSERT_EQ(type, plane.GetSurfaceType());
}

int AddSubTestScreen::BytesOf(int type) { return GetSurfaceBytesPerPixel(type); }

uint8_t* AddSubTestScreen::At(CFastPlane& p, int x, int y) {
  SurfaceInfo* si = p.GetSurfaceInfo();
  // The byte address is y rows of lPitch plus x pixels of the type's byte count.
  return si->pSurface + ptrdiff_t(y) * si->lPitch + ptrdiff_t(x) * BytesOf(p.GetSurfaceType());
}

std::vector<uint8_t> AddSubTestScreen::Snapshot(CFastPlane& p) {
  SurfaceInfo* si = p.GetSurfaceInfo();
  return std::vector<uint8_t>(si->pSurface, si->pSurface + size_t(si->lPitch) * si->rcRect.bottom);
}

uint32_t AddSubTestScreen::Read(CFastPlane& p, int x, int y) {
  uint32_t v = 0;
  // v starts at zero, so types narrower than 4 bytes read back with their upper bytes clear.
  std::memcpy(&v, At(p, x, y), size_t(BytesOf(p.GetSurfaceType())));
  return v;
}

void AddSubTestScreen::Write(CFastPlane& p, int x, int y, uint32_t v) {
  std::memcpy(At(p, x, y), &v, size_t(BytesOf(p.GetSurfaceType())));
}

void AddSubTestScreen::FillRandom(CFastPlane& p, std::mt19937& rng) {
  const SurfaceInfo* si = p.GetSurfaceInfo();
  for (int y = 0; y < si->rcRect.bottom; ++y)
    for (int x = 0; x < si->rcRect.right; ++x) {
      // Write keeps only the low bytes of each random value that fit the pixel.
      Write(p, x, y, rng());
    }
}

void AddSubTestScreen::FillValue(CFastPlane& p, uint32_t v) {
  const SurfaceInfo* si = p.GetSurfaceInfo();
  for (int y = 0; y < si->rcRect.bottom; ++y)
    for (int x = 0; x < si->rcRect.right; ++x) Write(p, x, y, v);
}
