// An emulated screen whose mode gives new planes the surface type a test asks for, and helpers
// to make, fill and read planes of any type.
#pragma once

#include "engine/draw/CFastPlane.h"
#include "tests/engine/draw/EmulatedScreen.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

class AddSubTestScreen {
 public:
  // A screen whose planes come out as `type` (2, 3, 5, 6, 7, 8); any other type gets a 16-bit
  // RGB565 screen, and its planes are made as memory planes.
  explicit AddSubTestScreen(int type);
  ~AddSubTestScreen();

  // A plane of the type: a DirectDraw surface for 2, 3 and 5 to 8 (the screen's type), a memory
  // plane for 4 and 10 to 13. videoMemory: a surface that really locks and unlocks.
  static void MakePlane(CFastPlane& plane, int type, int w, int h, bool videoMemory = false);

  static int BytesOf(int type);
  static uint8_t* At(CFastPlane& p, int x, int y);
  // Every byte of the plane's rows, pitch included.
  static std::vector<uint8_t> Snapshot(CFastPlane& p);
  // Random pixels (RGB555 words with bit 15 set among them).
  static void FillRandom(CFastPlane& p, std::mt19937& rng);
  // Sets every pixel to v (the pixel's bytes, little-endian).
  static void FillValue(CFastPlane& p, uint32_t v);
  static uint32_t Read(CFastPlane& p, int x, int y);
  static void Write(CFastPlane& p, int x, int y, uint32_t v);

 private:
  EmulatedScreen m_screen;
};
