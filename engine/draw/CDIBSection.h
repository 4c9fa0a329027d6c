// A 32- or 16-bit GDI DIB section with its memory device context: the target into which the
// picture loaders decode a picture for the 32-bit software plane.
#pragma once

#include "platform/win32types.h"

#include <string>

class CDIBSection {
 public:
  CDIBSection();
  virtual ~CDIBSection();
  CDIBSection(const CDIBSection&) = delete;
  CDIBSection& operator=(const CDIBSection&) = delete;

  // A top-down section; 0 done, 1 failed (no screen DC, bad size or no section).
  int Create(int width, int height, int bitsPerPixel);
  int Release();
  // 1 when nothing has been created.
  int GetSize(int* width, int* height);
  // Decodes a picture file: 0 done; 1 the loader does not take the file, 2 no size,
  // 3 no section, 4 neither copied nor drawn.
  int Load(const std::string& name, int bitsPerPixel);

  void* GetBits() const { return m_lpBits; }
  HDC GetDC() const { return m_hDC; }

 private:
  void* m_lpBits;
  int m_nWidth;
  int m_nHeight;
  int m_nBpp;
  HBITMAP m_hBitmap;
  HDC m_hDC;
};
