// Per-scanline scale (256 = 1.0) and offset of the 480-line logical screen, owned by the
// game's main object.
#pragma once

class CRasterTable {
 public:
  static constexpr int kLines = 480;

  CRasterTable();
  virtual ~CRasterTable();

  int m_anScale[kLines];
  int m_anOffset[kLines];
};
