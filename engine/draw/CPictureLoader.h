// Turns the bytes of a picture file into something GDI can draw: a BMP in place, any picture
// the OLE loader reads, or a picture plug-in chosen by the file's extension.
#pragma once

#include "platform/gdi.h"
#include "platform/plugin.h"
#include "platform/win32types.h"

#include <string>
#include <vector>

class CFileObject;
struct IPicture;

class CPictureLoader {
 public:
  CPictureLoader();
  CPictureLoader(const CPictureLoader&) = delete;
  CPictureLoader& operator=(const CPictureLoader&) = delete;

  // 0 success, 1 no reader. The file's image must live until Release.
  virtual int Load(CFileObject* file);
  // 0, or 1 when nothing is loaded (or a plug-in reports no usable size).
  virtual int GetSize(int* width, int* height);
  // 0 drawn, 1 failure.
  virtual int Render(HDC dc);
  // 24-bit BMPs only: rows as 0x00RRGGBB, top line first. 0, 1 no bitmap, 2 compressed,
  // 3 not 24 bits per pixel.
  virtual int GetPixels32(DWORD* dest, int pitch);
  // 0, or 1 when the OLE picture still had other references.
  virtual int Release();
  // 0, 1 no bitmap, 2 no palette for that depth.
  virtual int GetPalette(PALETTEENTRY* entries);
  virtual ~CPictureLoader();
  virtual int LoadBMP(CFileObject* file);
  virtual int LoadOLE(CFileObject* file);
  virtual int LoadSusie(CFileObject* file);
  virtual void FreeDIB();

  // The same steps over a memory image (data must live until Release); suffix is the file's
  // extension without the dot.
  int LoadMemory(const BYTE* data, size_t size, const std::string& suffix);
  int LoadBMPMemory(const BYTE* data, size_t size);
  int LoadOLEMemory(const BYTE* data, size_t size);
  int LoadSusieMemory(const BYTE* data, size_t size, const std::string& suffix);

  // Largest width or height accepted from a picture.
  static constexpr int kMaxSide = 16384;
  // Result of LoadBMPMemory for a file that claims to be a BMP but is damaged: no other
  // reader is tried on it.
  static constexpr int kDamagedBMP = 2;

 private:
  // Decodes the plug-in's picture (once) and checks that it is w x h and that its blocks hold
  // it; 0 when it does, else 1 with nothing held.
  int DecodePlugin(int w, int h);

  const BYTE* m_lpFileImage = nullptr;
  size_t m_nFileSize = 0;
  // The header with its masks and colour table, copied so that it is aligned.
  std::vector<DWORD> m_vHeader;
  const BITMAPINFO* m_lpBitmapInfo = nullptr;
  const BYTE* m_lpBits = nullptr;
  IPicture* m_lpPicture = nullptr;
  HMODULE m_hPlugin = nullptr;
  SusieIsSupportedProc m_pIsSupported = nullptr;
  SusieGetPictureInfoProc m_pGetPictureInfo = nullptr;
  SusieGetPictureProc m_pGetPicture = nullptr;
  HLOCAL m_hPluginBits = nullptr;
  HLOCAL m_hPluginInfo = nullptr;
  // The aligned copy of the plug-in's header, checked against its blocks.
  std::vector<DWORD> m_vPluginHeader;
};
