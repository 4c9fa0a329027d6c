// Shared pieces of the plane tests: an emulated screen of a chosen pixel format, and writers
// for the picture files the tests load.
#pragma once

#include "engine/draw/CDirectDrawBaseM.h"
#include "engine/draw/CFastPlane.h"
#include "platform/win32types.h"
#include "tests/engine/draw/BltReference.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

// A screen as CFastDraw sets it up: the DirectDraw object, a display mode and a primary
// plane, registered for the calling thread. bpp 0 means window mode on the desktop's depth.
class TestScreen {
 public:
  // bgr: 24/32-bit modes with red in the low byte; use555: 16-bit modes as RGB555.
  explicit TestScreen(int bpp, bool bgr = false, bool use555 = false);
  ~TestScreen();

  // Changes the display as a mode switch does: new mode, new primary, new depth measured.
  // Planes are left for RestoreAll.
  void ChangeMode(int bpp, bool bgr = false, bool use555 = false);
  CFastPlane& Primary() { return *m_primary; }
  int Type() const { return m_primary->GetSurfaceType(); }

 private:
  void Register();
  std::unique_ptr<CDirectDrawBaseM> m_dd;
  std::unique_ptr<CFastPlane> m_primary;
};

// A fresh directory made the current (and so the program's) directory for a test that writes
// picture files, with the test picture plug-in in its "spi" folder.
class PictureDir {
 public:
  PictureDir();

 private:
  TempDir m_dir;
  ScopedCwd m_cwd;
};

// One pixel colour 0x00BBGGRR per pixel, top line first.
struct TestPicture {
  int width;
  int height;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// A picture whose colours all survive every format the tests use (channels multiples of 8),
// with width not a multiple of 4 so rows need padding.
TestPicture SamplePicture(int width = 5, int height = 3);

enum class BmpKind { Plain, BitFields565, Rle, TopDown };

// A BMP file of the picture at a depth of 1, 4, 8, 16, 24 or 32 bits. Depths up to 8 take a
// colour table of the picture's distinct colours (which must fit).
std::string MakeBmp(const TestPicture& picture, int bpp, BmpKind kind = BmpKind::Plain);

// A PNG file (RGBA when alpha is given, else RGB) with stored deflate blocks.
std::string MakePng(const TestPicture& picture, const std::vector<BYTE>* alpha = nullptr);

// A GIF file of a picture of at most four colours; pixels of the colour given as transparent
// (when there is one) are marked transparent.
std::string MakeGif(const TestPicture& picture, const COLORREF* transparent = nullptr);

// The colour a pixel of the colour shows in a plane of the type (channels truncated).
COLORREF TruncateToType(int type, COLORREF colour);

// Writes bytes to a file in the current directory.
void WriteFile(const std::string& name, const std::string& bytes);

// The plane's pixels as a reference image (the plane's pitch kept as padding).
bltref::Image Snapshot(CFastPlane& p);
