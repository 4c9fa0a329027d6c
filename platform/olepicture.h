// OLE picture loading: JPEG, PNG, GIF and BMP pictures read from a memory stream.
#pragma once

#include "platform/gdi.h"
#include "platform/win32types.h"

#include <cstddef>

struct IStream {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* read) = 0;

 protected:
  virtual ~IStream() = default;
};

// A stream over memory the caller keeps alive (the stream never frees it).
HRESULT CreateStreamOnMemory(const void* data, size_t size, IStream** out);

// Sizes are in HIMETRIC (0.01 mm): MulDiv(pixels, 2540, 96).
struct IPicture {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT get_Width(LONG* width) = 0;
  virtual HRESULT get_Height(LONG* height) = 0;
  // Draws the source rectangle (HIMETRIC, y upwards: (0, height, width, -height) is the whole
  // picture upright) into (x, y, cx, cy) of the DC. Transparent pixels leave the DC as it is.
  virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc,
                         LONG cxSrc, LONG cySrc, const RECT* bounds) = 0;

 protected:
  virtual ~IPicture() = default;
};

extern const IID IID_IPicture;

// Reads up to size bytes of the stream and decodes them. E_FAIL for data that is not a
// picture of a known format (or is damaged) and for pictures of more than 4096 x 4096 pixels,
// E_NOINTERFACE for another interface.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** out);
