// Shared pieces of the sprite tests: planes whose "pictures" are made in memory by name, a
// plane factory that makes them, and a reader of the error-log lines a test wrote.
#pragma once

#include "engine/draw/CFastPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "platform/win32types.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A picture a test plane can load: size and the RGB555 value of every pixel, except the
// pixel (0, 0), which holds keyValue (the colour a key by position picks).
struct TestPicture {
  int width;
  int height;
  uint16_t value;
  uint16_t keyValue;
};

// An RGB555 memory plane. Load takes a picture from the registry (by the name as given)
// instead of a file; every call that the sprite loader and the animation make is recorded.
class SpriteTestPlane : public CFastPlane {
 public:
  struct Blt {
    bool opaque;
    CAbstractPlane* src;
    int x, y;
    RECT rc;
  };

  int Load(std::string name, int restoreFirst = 0) override;
  int SetColorKey(int r, int g, int b) override;
  int SetColorKeyPos(int x, int y) override;
  int BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                const int* dstSize = nullptr, const RECT* clip = nullptr) override;

  // Makes the plane a picture of its own (a w x h memory plane of one value).
  void Make(int w, int h, uint16_t value);
  uint16_t At(int x, int y);
  void Put(int x, int y, uint16_t v);
  std::vector<uint16_t> Pixels();

  static std::map<std::string, TestPicture>& Pictures();

  std::vector<std::string> loads;
  std::vector<std::string> keys;  // "pos x y" or "rgb r g b"
  std::vector<Blt> blts;
};

// Installs a factory of SpriteTestPlanes for CreatePlane while it lives (counting them), in a
// fresh directory made the program's directory. With failing set, the factory answers null.
class SpriteTestEnv {
 public:
  SpriteTestEnv();
  ~SpriteTestEnv();
  void Write(const std::string& name, const std::string& text) { m_dir.write(name, text); }
  int made = 0;
  bool failing = false;

 private:
  TempDir m_dir;
  ScopedCwd m_cwd;
};

// The error-log lines written after this object was made, without date and time, in UTF-8.
class LogTail {
 public:
  LogTail();
  std::vector<std::string> Lines() const;

 private:
  size_t m_start;
};
