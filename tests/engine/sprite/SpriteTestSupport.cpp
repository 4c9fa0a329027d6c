/*
 * Builds test planes whose pictures come from a static table keyed by name instead of files, and
 * records every load, colour key and blit before passing key and blit calls on to CFastPlane.
 * SpriteTestEnv installs a factory of these planes in s_PlaneFactory for its lifetime, counting
 * them or answering null when failing is set, and clears the table when it starts and ends so no
 * test sees another's pictures. LogTail keeps the error log's size when it is made and later
 * returns only the lines written after that point.
 */
#include "SpriteTestSupport.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/sjis.h"

#include <fstream>
#include <iterator>

// A function-local static, so every plane and every SpriteTestEnv share one table, built on first
// use.
std::map<std::string, TestPicture>& SpriteTestPlane::Pictures() {
  static std::map<std::string, TestPicture> pictures;
  return pictures;
}

// The name is recorded before the lookup, so failed loads also appear in loads; a missing name
// returns 1 and leaves the surface as it was.
int SpriteTestPlane::Load(std::string name, int) {
  loads.push_back(name);
  auto it = Pictures().find(name);
  if (it == Pictures().end()) {
    // As the reading layer of a real plane does for a file that is not there.
    CMissingFileLog::Tell(name);
    return 1;
  }
  Make(it->second.width, it->second.height, it->second.value);
  // Overwrites pixel (0, 0) after the fill, so a key taken by position at (0, 0) picks keyValue
  // and not value.
  Put(0, 0, it->second.keyValue);
  return 0;
}

int SpriteTestPlane::SetColorKey(int r, int g, int b) {
  keys.push_back("rgb " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
  return CFastPlane::SetColorKey(r, g, b);
}

int SpriteTestPlane::SetColorKeyPos(int x, int y) {
  keys.push_back("pos " + std::to_string(x) + " " + std::to_string(y));
  return CFastPlane::SetColorKeyPos(x, y);
}

int SpriteTestPlane::BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                                    const RECT* clip) {
  // The call is recorded before the base blit runs, so it is in blts whatever the blit returns.
  blts.push_back({false, src, x, y, srcRect ? *srcRect : RECT{}});
  return CFastPlane::BltTransparent(src, x, y, srcRect, dstSize, clip);
}

int SpriteTestPlane::BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                               const RECT* clip) {
  blts.push_back({true, src, x, y, srcRect ? *srcRect : RECT{}});
  return CFastPlane::BltOpaque(src, x, y, srcRect, dstSize, clip);
}

void SpriteTestPlane::Make(int w, int h, uint16_t value) {
  // Release first, so loading a second picture replaces the old surface.
  Release();
  // RGB555 makes each pixel one uint16_t, which At and Put rely on.
  CreateMemorySurface(w, h, eSurface_RGB555);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(x, y, value);
}

uint16_t SpriteTestPlane::At(int x, int y) {
  const SurfaceInfo* info = GetSurfaceInfo();
  // Row start is pSurface plus y * lPitch bytes, then x 16-bit pixels; with lPitch 64, (3, 2) is
  // bytes 134 and 135. x and y must lie inside the surface.
  return reinterpret_cast<const uint16_t*>(info->pSurface + (size_t)y * info->lPitch)[x];
}

void SpriteTestPlane::Put(int x, int y, uint16_t v) {
  const SurfaceInfo* info = GetSurfaceInfo();
  reinterpret_cast<uint16_t*>(info->pSurface + (size_t)y * info->lPitch)[x] = v;
}

std::vector<uint16_t> SpriteTestPlane::Pixels() {
  int w = 0, h = 0;
  GetSize(&w, &h);
  std::vector<uint16_t> v;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.push_back(At(x, y));
  return v;
}

namespace {

class TestFactory : public IPlaneFactory {
 public:
  explicit TestFactory(SpriteTestEnv* env) : m_env(env) {}
  CAbstractPlane* CreatePlane() override {
    // failing is checked before counting, so made counts only planes handed out.
    if (m_env->failing) return nullptr;
    ++m_env->made;
    return new SpriteTestPlane;
  }

 private:
  SpriteTestEnv* m_env;
};

std::string ReadLog() {
  std::ifstream f(CErrorLog::kFileName, std::ios::binary);
  // Binary mode keeps the "\r\n" pairs that Lines splits on; a log that cannot be opened reads as
  // empty.
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

SpriteTestEnv::SpriteTestEnv() : m_cwd(m_dir.path()) {
  // The factory keeps this pointer, so the environment must outlive every CreatePlane call made
  // while it is installed.
  s_PlaneFactory.Reset(new TestFactory(this));
  SpriteTestPlane::Pictures().clear();
}

SpriteTestEnv::~SpriteTestEnv() {
  s_PlaneFactory.Reset(nullptr, false);
  SpriteTestPlane::Pictures().clear();
}

LogTail::LogTail() : m_start(ReadLog().size()) {}

std::vector<std::string> LogTail::Lines() const {
  const std::string all = ReadLog();
  std::vector<std::string> out;
  size_t pos = m_start;
  while (pos < all.size()) {
    // A last line without "\r\n" runs to the end; for "ab\r\ncd" this gives "ab", then "cd", then
    // pos 8 ends the loop.
    size_t end = all.find("\r\n", pos);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(pos, end - pos);
    // Drops everything up to and including the first " : ", so "stamp : text" yields "text".
    const size_t sep = line.find(" : ");
    out.push_back(SjisToUtf8(sep == std::string::npos ? line : line.substr(sep + 3)));
    pos = end + 2;
  }
  return out;
}
