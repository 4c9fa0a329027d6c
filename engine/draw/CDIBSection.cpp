/*
 * Wraps a GDI DIB section and a memory device context holding it. Create builds both from a size
 * and bit depth, Release frees them, and Load opens a picture file, creates a section of its size
 * and fills it, by a direct 32-bit copy or by letting the loader draw into the device context.
 */
#include "engine/draw/CDIBSection.h"

#include "engine/draw/CPictureLoader.h"
#include "engine/draw/CPictureLoaderFactoryHolder.h"
#include "engine/foundation/CFileObject.h"
#include "platform/gdi.h"

#include <memory>

CDIBSection::CDIBSection()
    : m_lpBits(nullptr), m_nWidth(0), m_nHeight(0), m_nBpp(0), m_hBitmap(nullptr), m_hDC(nullptr) {}

CDIBSection::~CDIBSection() { Release(); }

int CDIBSection::Create(int width, int height, int bitsPerPixel) {
  // Releasing first means a failed Create leaves the object empty rather than holding the old
  // section.
  Release();
  if (width <= 0 || height <= 0 || width > CPictureLoader::kMaxSide || height > CPictureLoader::kMaxSide) return 1;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the section top-down, row 0 first in memory.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = (WORD)bitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  if (!screen) return 1;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The screen DC is needed only to create the section and is handed back at once.
  ReleaseDC(nullptr, screen);
  if (!bitmap) return 1;
  m_hBitmap = bitmap;
  m_lpBits = bits;
  m_nWidth = width;
  m_nHeight = height;
  m_nBpp = bitsPerPixel;
  // The memory DC with the bitmap selected is what Load passes to the loader's Render.
  m_hDC = CreateCompatibleDC(nullptr);
  SelectObject(m_hDC, m_hBitmap);
  return 0;
}

int CDIBSection::Release() {
  if (m_hDC) DeleteDC(m_hDC);
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hDC = nullptr;
  m_hBitmap = nullptr;
  m_lpBits = nullptr;
  return 0;
}

int CDIBSection::GetSize(int* width, int* height) {
  // A null device context marks an object with nothing created; the outputs are then left
  // untouched.
  if (!m_hDC) return 1;
  *width = m_nWidth;
  *height = m_nHeight;
  return 0;
}

int CDIBSection::Load(const std::string& name, int bitsPerPixel) {
  CFileObject file;
  std::unique_ptr<CPictureLoader> loader;
  int w = 0, h = 0;
  if (const int result = OpenPictureFile(name, file, loader, &w, &h)) return result;
  if (Create(w, h, bitsPerPixel) != 0) return 3;
  // A failed direct copy, or any depth other than 32, falls back to drawing through the device
  // context.
  if (bitsPerPixel == 32 && loader->GetPixels32(static_cast<DWORD*>(m_lpBits), w * 4) == 0) return 0;
  if (loader->Render(m_hDC) != 0) return 4;
  return 0;
}
