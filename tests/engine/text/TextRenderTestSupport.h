// Pieces shared by the text rendering tests: an emulated screen for screen-format planes, a
// 32-bit canvas with a device context, and pixel readers.
#pragma once

#include "engine/draw/BlendTables.h"
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDirectDrawBaseM.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "platform/ddraw.h"
#include "platform/testing_display.h"
#include "platform/testing_text.h"
#include "tests/engine/draw/EmulatedScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace text_test {

// A full-screen display mode of the given depth registered as the thread's screen, so that
// new planes take its surface types.
using Screen = EmulatedScreen;

// A black 32-bit DIB-section plane whose device context GDI draws into.
class Canvas {
 public:
  Canvas(int w, int h) {
    m_plane.GetImpl()->SetUseDIBSection(true);
    EXPECT_EQ(m_plane.CreateSurface(w, h), 0);
  }
  HDC dc() { return m_plane.GetImpl()->GetDC(); }
  CDIBPlane& plane() { return m_plane; }

 private:
  CDIBPlane m_plane;
};

inline DWORD Pixel(CDIBPlane& p, int x, int y) { return p.GetImpl()->GetPixel(x, y); }

inline void SizeOf(CAbstractPlane& p, int* w, int* h) {
  *w = *h = 0;
  p.GetSize(w, h);
}

// Distinct pixel values of a plane.
inline std::set<DWORD> Colours(CDIBPlane& p) {
  int w, h;
  SizeOf(p, &w, &h);
  std::set<DWORD> s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.insert(Pixel(p, x, y));
  return s;
}

// Bounding box of the pixels for which keep(pixel) holds; right <= left when there are none.
template <typename Keep>
RECT Box(CDIBPlane& p, Keep keep) {
  int w, h;
  SizeOf(p, &w, &h);
  RECT r{w, h, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (keep(Pixel(p, x, y))) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

// Hides the font files for a scope: no font can be made.
struct NoFonts {
  NoFonts() { testing_hooks::SetFontFilesHidden(true); }
  ~NoFonts() { testing_hooks::SetFontFilesHidden(false); }
};

}  // namespace text_test
