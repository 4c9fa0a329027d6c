/*
 * Holds at most one decoded source at a time: a BMP checked and used in place, an OLE IPicture, or
 * a plug-in module with the blocks it decoded. Each Load method starts with Release, so whatever
 * was held before is dropped. LoadMemory tries the BMP reader, then OLE, then the plug-in, and
 * stops at the first success, but a damaged BMP ends the chain. GetSize, Render, GetPixels32 and
 * GetPalette branch on which source is held. For a plug-in, GetSize is the step that decodes the
 * picture, Render calls it first, and Render frees the decoded blocks after drawing.
 */
#include "engine/draw/CPictureLoader.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/FilePath.h"
#include "platform/olepicture.h"
#include "platform/sjis.h"

#include <cstring>

namespace {

DWORD ReadU32(const BYTE* p) {
  // Little-endian and byte by byte, so it works at any alignment: the bytes 36 00 00 00 give 54.
  return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// Plug-in types come from data: only short runs of letters and digits may name a library.
bool IsPluginType(const std::string& type) {
  // The suffix becomes part of a library path, so only one to eight ASCII letters or digits pass;
  // dots, separators and other bytes are refused.
  if (type.empty() || type.size() > 8) return false;
  for (unsigned char c : type)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Copies a DIB header (with its masks and colour table) out of memory of avail bytes into
// aligned storage, checking that it is one the layer draws. False when it is not.
bool CopyDibHeader(const BYTE* p, size_t avail, std::vector<DWORD>& out, DibLayout* layout) {
  if (avail < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, sizeof(h));
  // GdiDibLayout fills in the layout (header bytes, bits bytes, width, height, colours) and is
  // given kMaxSide as the largest side.
  if (!GdiDibLayout(&h, CPictureLoader::kMaxSide, layout)) return false;
  if (layout->headerBytes > avail) return false;
  // Rounds the header up to whole DWORDs and adds one zeroed spare DWORD, so the copy is
  // DWORD-aligned for use as a BITMAPINFO. For example, 52 header bytes give 13 + 1 = 14 DWORDs.
  out.assign((layout->headerBytes + 3) / 4 + 1, 0);
  std::memcpy(out.data(), p, layout->headerBytes);
  return true;
}

}  // namespace

CPictureLoader::CPictureLoader() = default;

CPictureLoader::~CPictureLoader() { Release(); }

int CPictureLoader::Load(CFileObject* file) {
  if (!file) return 1;
  return LoadMemory(file->GetMemory(), file->GetSize(), file->GetSuffix());
}

int CPictureLoader::LoadBMP(CFileObject* file) {
  return file ? LoadBMPMemory(file->GetMemory(), file->GetSize()) : 1;
}

int CPictureLoader::LoadOLE(CFileObject* file) {
  return file ? LoadOLEMemory(file->GetMemory(), file->GetSize()) : 1;
}

int CPictureLoader::LoadSusie(CFileObject* file) {
  return file ? LoadSusieMemory(file->GetMemory(), file->GetSize(), file->GetSuffix()) : 1;
}

// The BMP reader runs first because only it can call a file damaged; kDamagedBMP ends the chain
// with 1, so no later reader accepts those bytes.
int CPictureLoader::LoadMemory(const BYTE* data, size_t size, const std::string& suffix) {
  const int bmp = LoadBMPMemory(data, size);
  if (bmp == 0) return 0;
  if (bmp == kDamagedBMP) return 1;
  if (LoadOLEMemory(data, size) == 0) return 0;
  if (LoadSusieMemory(data, size, suffix) == 0) return 0;
  return 1;
}

int CPictureLoader::LoadBMPMemory(const BYTE* data, size_t size) {
  Release();
  // A file that does not start with "BM" answers 1, so LoadMemory goes on to the other readers.
  if (!data || size < 2 || data[0] != 'B' || data[1] != 'M') return 1;
  if (size < 54) {
    // Shorter than its two headers: no other reader may make a picture of it either (the OLE
    // reader would draw a few bytes claiming any size as a black picture).
    ErrorLog.Out(SJ("CPictureLoader::LoadBMPで壊れたBMPを検出 (サイズ%u)"), (unsigned)size);
    return kDamagedBMP;
  }
  // Everything the drawing reads must lie inside the file: header, masks, colour table and
  // the rows from the bits offset on.
  DibLayout layout;
  std::vector<DWORD> header;
  // The file header keeps the bits offset at byte 10, and the info header starts at byte 14.
  const size_t bitsOffset = ReadU32(data + 10);
  // bitsOffset is checked against size before the subtraction, so size - bitsOffset cannot wrap.
  // Example: a 1000-byte file with offset 54 leaves room for at most 946 bytes of rows.
  if (!CopyDibHeader(data + 14, size - 14, header, &layout) || bitsOffset < 14 + 40 ||
      bitsOffset > size || layout.bitsBytes > size - bitsOffset) {
    ErrorLog.Out(SJ("CPictureLoader::LoadBMPで壊れたBMPを検出 (サイズ%u)"), (unsigned)size);
    return kDamagedBMP;
  }
  // Only pointers into the caller's data are kept, not a copy, which is why that data must live
  // until Release.
  m_lpFileImage = data;
  m_nFileSize = size;
  m_vHeader = std::move(header);
  m_lpBitmapInfo = reinterpret_cast<const BITMAPINFO*>(m_vHeader.data());
  m_lpBits = data + bitsOffset;
  return 0;
}

int CPictureLoader::LoadOLEMemory(const BYTE* data, size_t size) {
  Release();
  // The upper bound keeps the size within the LONG passed to OleLoadPicture.
  if (!data || size == 0 || size > 0x7FFFFFFF) return 1;
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnMemory(data, size, &stream)) || !stream) {
    Release();
    return 1;
  }
  void* pic = nullptr;
  HRESULT hr = OleLoadPicture(stream, (LONG)size, TRUE, IID_IPicture, &pic);
  // The stream reference is dropped whether or not the load succeeded. A failed decode answers 2,
  // as opposed to 1 when there is no stream.
  stream->Release();
  if (FAILED(hr) || !pic) {
    Release();
    return 2;
  }
  m_lpPicture = static_cast<IPicture*>(pic);
  return 0;
}

int CPictureLoader::LoadSusieMemory(const BYTE* data, size_t size, const std::string& suffix) {
  Release();
  // An empty suffix fails silently; any other refused suffix is logged.
  if (!IsPluginType(suffix)) {
    if (!suffix.empty())
      ErrorLog.Out(SJ("CPictureLoader::LoadSusieで不正なプラグイン種別 %s"), suffix.c_str());
    return 1;
  }
  // A suffix of "png" loads "spi/ifpng.spi", made into a full path by MakeFullPath.
  const std::string path = MakeFullPath("spi/if" + suffix + ".spi");
  m_hPlugin = LoadLibraryA(path.c_str());
  if (!m_hPlugin) return 1;
  m_pIsSupported = reinterpret_cast<SusieIsSupportedProc>(GetProcAddress(m_hPlugin, "IsSupported"));
  m_pGetPictureInfo =
      reinterpret_cast<SusieGetPictureInfoProc>(GetProcAddress(m_hPlugin, "GetPictureInfo"));
  m_pGetPicture = reinterpret_cast<SusieGetPictureProc>(GetProcAddress(m_hPlugin, "GetPicture"));
  if (!m_pIsSupported || !m_pGetPictureInfo || !m_pGetPicture) {
    ErrorLog.Out(SJ("CPictureLoader::LoadSusieで%sの関数が見つからない"), path.c_str());
    Release();
    return 1;
  }
  m_lpFileImage = data;
  m_nFileSize = size;
  if (!data || size < 2048 || size > 0x7FFFFFFF) return 1;
  // IsSupported is given the data but no file name.
  if (m_pIsSupported(nullptr, data) == 0) {
    Release();
    return 1;
  }
  return 0;
}

int CPictureLoader::GetSize(int* width, int* height) {
  int w = 0, h = 0;
  if (m_lpBitmapInfo) {
    w = m_lpBitmapInfo->bmiHeader.biWidth;
    h = m_lpBitmapInfo->bmiHeader.biHeight;
    // A negative biHeight marks rows stored top-down; the size is the magnitude either way.
    if (h < 0) h = -h;  // top-down rows
  } else if (m_lpPicture) {
    LONG hmW = 0, hmH = 0;
    m_lpPicture->get_Width(&hmW);
    m_lpPicture->get_Height(&hmH);
    HDC dc = GetDC(nullptr);
    // IPicture sizes are in HIMETRIC, and one inch is 2540 of them. Example: 5080 at 96 pixels per
    // inch gives MulDiv(5080, 96, 2540) = 192 pixels.
    w = MulDiv(hmW, GetDeviceCaps(dc, LOGPIXELSX), 2540);
    h = MulDiv(hmH, GetDeviceCaps(dc, LOGPIXELSY), 2540);
    ReleaseDC(nullptr, dc);
  } else if (m_hPlugin && m_pGetPictureInfo && m_lpFileImage) {
    PictureInfo info;
    std::memset(&info, 0, sizeof(info));
    const int r = m_pGetPictureInfo(reinterpret_cast<const char*>(m_lpFileImage),
                                    (int32_t)m_nFileSize, SUSIE_INPUT_MEMORY, &info);
    // Only the width and height are used, so the info block the plug-in allocated is freed at
    // once.
    if (info.hInfo) LocalFree(info.hInfo);
    if (r != 0 || info.width <= 0 || info.height <= 0 || info.width > kMaxSide ||
        info.height > kMaxSide) {
      ErrorLog.Out(SJ("CPictureLoader::GetSizeでプラグインが画像情報を返さない"));
      return 1;
    }
    w = info.width;
    h = info.height;
    // The size is what the caller allocates: it is given only once the plug-in has handed
    // back a picture whose blocks hold that many pixels.
    if (DecodePlugin(w, h) != 0) {
      ErrorLog.Out(SJ("CPictureLoaderでプラグインの画像データが不正"));
      return 1;
    }
  } else {
    return 1;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

int CPictureLoader::DecodePlugin(int w, int h) {
  // The picture is decoded only once; later GetSize calls check the blocks that are already held.
  if (!m_hPluginBits) {
    if (!m_pGetPicture ||
        m_pGetPicture(reinterpret_cast<const char*>(m_lpFileImage), (int32_t)m_nFileSize, SUSIE_INPUT_MEMORY,
                      &m_hPluginInfo, &m_hPluginBits, nullptr, 0) != 0) {
      FreeDIB();
      return 1;
    }
  }
  // What the plug-in handed back is checked against the sizes of its blocks.
  const BYTE* info = static_cast<const BYTE*>(LocalLock(m_hPluginInfo));
  const BYTE* bits = static_cast<const BYTE*>(LocalLock(m_hPluginBits));
  DibLayout layout;
  // The plug-in's header is copied and aligned into m_vPluginHeader. The bits block must hold all
  // the rows that header describes, and the header's sides must match the ones GetPictureInfo
  // reported.
  const bool ok = info && bits && CopyDibHeader(info, LocalSize(m_hPluginInfo), m_vPluginHeader, &layout) &&
                  layout.bitsBytes <= LocalSize(m_hPluginBits) && layout.width == w && layout.height == h;
  // Both blocks are unlocked whatever the checks found, before FreeDIB may free them.
  if (m_hPluginInfo) LocalUnlock(m_hPluginInfo);
  if (m_hPluginBits) LocalUnlock(m_hPluginBits);
  if (!ok) {
    FreeDIB();
    return 1;
  }
  return 0;
}

int CPictureLoader::Render(HDC dc) {
  int w = 0, h = 0;
  if (GetSize(&w, &h) != 0) return 1;
  if (m_lpBitmapInfo) {
    // SetDIBitsToDevice returns the number of scan lines it drew, so 0 counts as failure.
    return SetDIBitsToDevice(dc, 0, 0, (DWORD)w, (DWORD)h, 0, 0, 0, (UINT)h, m_lpBits,
                             m_lpBitmapInfo, DIB_RGB_COLORS) > 0
               ? 0
               : 1;
  }
  if (m_lpPicture) {
    LONG hmW = 0, hmH = 0;
    m_lpPicture->get_Width(&hmW);
    m_lpPicture->get_Height(&hmH);
    // Passing ySrc = hmH and cySrc = -hmH follows the IPicture convention that HIMETRIC y runs
    // upward, so the picture comes out upright.
    return m_lpPicture->Render(dc, 0, 0, w, h, 0, hmH, hmW, -hmH, nullptr) == S_OK ? 0 : 1;
  }
  if (m_hPlugin && m_hPluginBits) {
    // GetSize has decoded and checked the picture.
    const BYTE* bits = static_cast<const BYTE*>(LocalLock(m_hPluginBits));
    const int lines = SetDIBitsToDevice(dc, 0, 0, (DWORD)w, (DWORD)h, 0, 0, 0, (UINT)h, bits,
                                        reinterpret_cast<const BITMAPINFO*>(m_vPluginHeader.data()), DIB_RGB_COLORS);
    LocalUnlock(m_hPluginBits);
    // The decoded blocks are freed after each draw, so the next GetSize decodes again. A failed
    // draw also drops the module through Release.
    FreeDIB();
    if (lines > 0) return 0;
    Release();
    return 1;
  }
  return 1;
}

int CPictureLoader::GetPixels32(DWORD* dest, int pitch) {
  if (!m_lpBitmapInfo) return 1;
  const BITMAPINFOHEADER& h = m_lpBitmapInfo->bmiHeader;
  if (h.biCompression != BI_RGB) return 2;
  if (h.biBitCount != 24) return 3;
  if (!dest) return 1;
  const int w = h.biWidth;
  const bool topDown = h.biHeight < 0;
  const int rows = topDown ? -h.biHeight : h.biHeight;
  // Rows are padded to 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
  const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
  for (int y = 0; y < rows; ++y) {
    // Bottom-up files store the last screen row first, so output row 0 reads stored row rows - 1.
    const BYTE* src = m_lpBits + stride * (size_t)(topDown ? y : rows - 1 - y);
    DWORD* out = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(dest) + (ptrdiff_t)y * pitch);
    // BMP pixels are stored as B, G, R in that order, which gives 0x00RRGGBB.
    for (int x = 0; x < w; ++x, src += 3) out[x] = (DWORD)src[0] | ((DWORD)src[1] << 8) | ((DWORD)src[2] << 16);
  }
  return 0;
}

int CPictureLoader::GetPalette(PALETTEENTRY* entries) {
  if (!m_lpBitmapInfo) return 1;
  int count;
  switch (m_lpBitmapInfo->bmiHeader.biBitCount) {
    case 0:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
      // These depths take 236 colours, the 256 entries less ten fixed ones at each end.
      count = 236;
      break;
    case 1:
      count = 2;
      break;
    case 2:
      count = 4;
      break;
    case 4:
      count = 16;
      break;
    default:
      return 2;
  }
  if (!entries) return 1;
  // The caller's array must hold 256 entries, because all 256 are cleared.
  std::memset(entries, 0, 256 * sizeof(PALETTEENTRY));
  for (int i = 0; i < 10; ++i) {
    // The PC_EXPLICIT entries name the hardware palette's indices 0-9 and 246-255, which keeps the
    // two ends fixed.
    entries[i] = {(BYTE)i, 0, 0, PC_EXPLICIT};
    entries[246 + i] = {(BYTE)(246 + i), 0, 0, PC_EXPLICIT};
  }
  // Only the colours the table really holds are taken.
  DibLayout layout;
  const DWORD held = GdiDibLayout(&m_lpBitmapInfo->bmiHeader, kMaxSide, &layout) ? layout.colours : 0;
  const BITMAPINFOHEADER& h = m_lpBitmapInfo->bmiHeader;
  const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(
      reinterpret_cast<const BYTE*>(m_lpBitmapInfo) + h.biSize +
      ((h.biCompression == BI_BITFIELDS && h.biSize == 40) ? 12 : 0));
  // Takes the smaller of the depth's count and the number of colours the header says it holds;
  // entries beyond that stay zero.
  for (int i = 0; i < count && (DWORD)i < held; ++i)
    entries[10 + i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, PC_RESERVED | PC_NOCOLLAPSE};
  return 0;
}

int CPictureLoader::Release() {
  m_lpFileImage = nullptr;
  m_nFileSize = 0;
  m_lpBitmapInfo = nullptr;
  m_lpBits = nullptr;
  m_vHeader.clear();
  if (m_lpPicture) {
    // Each loader starts with Release, so while a picture is held no plug-in is, and returning
    // here leaves nothing behind.
    const ULONG left = m_lpPicture->Release();
    m_lpPicture = nullptr;
    return left ? 1 : 0;
  }
  if (m_hPlugin) {
    FreeLibrary(m_hPlugin);
    m_hPlugin = nullptr;
  }
  m_pIsSupported = nullptr;
  m_pGetPictureInfo = nullptr;
  m_pGetPicture = nullptr;
  FreeDIB();
  return 0;
}

void CPictureLoader::FreeDIB() {
  // LocalFree returns null when it succeeds, which clears the handle; on failure the handle is
  // kept.
  if (m_hPluginBits) m_hPluginBits = LocalFree(m_hPluginBits);
  if (m_hPluginInfo) m_hPluginInfo = LocalFree(m_hPluginInfo);
  m_vPluginHeader.clear();
}
