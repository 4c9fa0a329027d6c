/*
 * Starts every scanline at identity: scale 256 (1.0) and offset 0.
 */
#include "engine/draw/CRasterTable.h"

CRasterTable::CRasterTable() {
  for (int i = 0; i < kLines; ++i) {
    m_anScale[i] = 256;
    m_anOffset[i] = 0;
  }
}

CRasterTable::~CRasterTable() = default;
