// The engine's own image format: a 24-byte header (width at 4, height at 8, compression flag at
// 12, data size at 16, all little-endian; the words at 0 and 20 are not read) and then
// 0xAARRGGBB pixels, top row first, raw or LZSS-packed.
#include "engine/draw/CDIBPlaneImpl.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CLZSSDecoder.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/sjis.h"

#include <cstring>

namespace {

constexpr DWORD kTqaHeaderSize = 24;

DWORD ReadLE32(const BYTE* p) {
  return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

}  // namespace

int CDIBPlaneImpl::LoadTqa(const std::string& name) {
  CFileObject file;
  if (file.Read(name) != 0) {
    if (CMissingFileLog::Report(name)) ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sの読み込みに失敗"), name.c_str());
    return 1;
  }
  // Every field is held against what the file really holds, so that a damaged or lying file
  // is refused instead of being read or written past its end.
  const BYTE* image = file.GetMemory();
  const DWORD fileSize = file.GetSize();
  if (!image || fileSize < kTqaHeaderSize) {
    ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sのヘッダが短い(%uバイト)"), name.c_str(), (unsigned)fileSize);
    return 1;
  }
  const int width = (int)ReadLE32(image + 4);
  const int height = (int)ReadLE32(image + 8);
  const bool packed = ReadLE32(image + 12) != 0;
  const DWORD dataSize = ReadLE32(image + 16);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      (long long)width * height > kMaxPixels) {
    ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sのサイズが不正(%d x %d)"), name.c_str(), width, height);
    return 2;
  }
  const unsigned long long pictureBytes = (unsigned long long)width * (unsigned long long)height * 4;
  if (dataSize > pictureBytes) {
    ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sのデータサイズ%uが画像の大きさを超える"), name.c_str(),
                 (unsigned)dataSize);
    return 1;
  }
  const DWORD stored = fileSize - kTqaHeaderSize;
  // Checked before the picture is made: a few bytes claiming a large picture would otherwise
  // allocate and clear it first. An LZSS group of one flag byte and eight two-byte references
  // gives at most 144 bytes for 17, so packed data yields under 9 bytes per stored byte.
  if (packed && dataSize == 0) {
    ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sの圧縮データが空"), name.c_str());
    return 3;
  }
  const unsigned long long held = packed ? (unsigned long long)stored * 9 : stored;
  if (dataSize > held || pictureBytes > held) {
    ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sのデータが途切れている"), name.c_str());
    return 1;
  }
  if (InnerCreateSurface(width, height) != 0) {
    ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sの画像を作れない(%d x %d)"), name.c_str(), width, height);
    return 2;
  }
  BYTE* pixels = reinterpret_cast<BYTE*>(m_lpPixels);
  if (!packed) {
    if (dataSize) std::memcpy(pixels, image + kTqaHeaderSize, dataSize);
    return 0;
  }
  CLZSSDecoder decoder;
  if (decoder.Decode(image + kTqaHeaderSize, stored, pixels, dataSize, false) != 0) {
    // The packed stream ended before the picture did.
    Release();
    ErrorLog.Out(SJ("CDIBPlaneImpl::LoadTqaで%sの圧縮データが途切れている"), name.c_str());
    return 1;
  }
  return 0;
}
