/*
 * Implements the recording plane's slots. Each supported blit, mosaic or flush slot stores one
 * BlitCall with its arguments in calls and answers the preset result. The RGB blends, the
 * whole-plane alpha blend and Clear instead report a test failure and answer 0. Summary and
 * Summaries turn the recorded calls into short strings that tests compare line by line, in call
 * order.
 */
#include "tests/engine/transition/RecordingPlane.h"

#include <gtest/gtest.h>

// Builds "slot rect@x,y size w,h ratio r" piece by piece, with "all" standing for a null source
// rectangle; for example Opaque with (0,0,8,1) at 100,207 gives "Opaque (0,0,8,1)@100,207".
std::string BlitCall::Summary() const {
  std::string s = slot + " ";
  if (srcRect)
    s += "(" + std::to_string(srcRect->left) + "," + std::to_string(srcRect->top) + "," +
         std::to_string(srcRect->right) + "," + std::to_string(srcRect->bottom) + ")";
  else
    s += "all";
  // Mosaic and Flush carry no position, so Mosaic with rectangle (0,0,8,8) and block size 4 prints
  // "Mosaic (0,0,8,8) ratio 4" with no @ part.
  if (slot != "Mosaic" && slot != "Flush") s += "@" + std::to_string(x) + "," + std::to_string(y);
  if (size) s += " size " + std::to_string(size->first) + "," + std::to_string(size->second);
  // rfind at position 0 works as a starts-with test, so any Blend slot shows its ratio even when
  // it is -1, while Opaque's -1 is left out.
  if (ratio >= 0 || slot.rfind("Blend", 0) == 0) s += " ratio " + std::to_string(ratio);
  return s;
}

// When size is not null it must point to two ints, read as width and height.
int RecordingPlane::Record(const char* slot, CAbstractPlane* src, int x, int y, int ratio,
                           const RECT* rc, const int* size, const RECT* clip) {
  BlitCall c;
  c.slot = slot;
  c.src = src;
  c.x = x;
  c.y = y;
  c.ratio = ratio;
  // The rectangle is copied by value, so a caller's temporary RECT may go away once the call
  // returns.
  if (rc) c.srcRect = *rc;
  if (size) c.size = std::make_pair(size[0], size[1]);
  // Only the clip pointer is kept, so tests compare it by identity.
  c.clip = clip;
  calls.push_back(c);
  return result;
}

int RecordingPlane::BltTransparent(CAbstractPlane* src, int x, int y, const RECT* rc,
                                   const int* size, const RECT* clip) {
  // Slots without a blend record ratio -1, which Summary leaves out.
  return Record("Transparent", src, x, y, -1, rc, size, clip);
}
int RecordingPlane::BltOpaque(CAbstractPlane* src, int x, int y, const RECT* rc, const int* size,
                              const RECT* clip) {
  return Record("Opaque", src, x, y, -1, rc, size, clip);
}
int RecordingPlane::BlendBltTransparent(CAbstractPlane* src, int x, int y, int ratio,
                                        const RECT* rc, const int* size, const RECT* clip) {
  return Record("BlendTransparent", src, x, y, ratio, rc, size, clip);
}
int RecordingPlane::BlendBltOpaque(CAbstractPlane* src, int x, int y, int ratio, const RECT* rc,
                                   const int* size, const RECT* clip) {
  return Record("BlendOpaque", src, x, y, ratio, rc, size, clip);
}
int RecordingPlane::BlendBltAlpha(CAbstractPlane* src, int x, int y, int ratio, const RECT* rc,
                                  const int* size, const RECT* clip) {
  return Record("BlendAlpha", src, x, y, ratio, rc, size, clip);
}
int RecordingPlane::BlendBltAuto(CAbstractPlane* src, int x, int y, int ratio, const RECT* rc,
                                 const int* size, const RECT* clip) {
  return Record("BlendAuto", src, x, y, ratio, rc, size, clip);
}
int RecordingPlane::BltAuto(CAbstractPlane* src, int x, int y, const RECT* rc, const int* size,
                            const RECT* clip) {
  return Record("Auto", src, x, y, -1, rc, size, clip);
}
int RecordingPlane::MosaicBlt(int blockSize, const RECT* rc) {
  // Mosaic keeps its block size in the ratio field and has no source.
  return Record("Mosaic", nullptr, 0, 0, blockSize, rc, nullptr, nullptr);
}
int RecordingPlane::FlushBlt(const RECT* rc) {
  return Record("Flush", nullptr, 0, 0, -1, rc, nullptr, nullptr);
}

int RecordingPlane::BlendBltTransparentRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*,
                                           const int*, const RECT*) {
  // ADD_FAILURE marks the test failed but lets it go on, so the transition continues with a 0
  // answer.
  ADD_FAILURE() << "BlendBltTransparentRGB reached";
  return 0;
}
int RecordingPlane::BlendBltOpaqueRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*,
                                      const int*, const RECT*) {
  ADD_FAILURE() << "BlendBltOpaqueRGB reached";
  return 0;
}
int RecordingPlane::BlendBltAlphaWhole(CAbstractPlane*, int, int, int) {
  ADD_FAILURE() << "BlendBltAlphaWhole reached";
  return 0;
}
int RecordingPlane::Clear(const RECT*) {
  ADD_FAILURE() << "Clear reached";
  return 0;
}

std::vector<std::string> RecordingPlane::Summaries() const {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.Summary());
  return out;
}
