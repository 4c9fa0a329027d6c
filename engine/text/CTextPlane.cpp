#include "engine/text/CTextPlane.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/gdi_text.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>

namespace {

constexpr COLORREF kNone = (COLORREF)-1;

// 0x00BBGGRR to 0x00RRGGBB.
// Scaled sizes and positions saturate instead of overflowing.
int Scaled(int v, int factor) { return (int)std::clamp<long long>((long long)v * factor, INT_MIN, INT_MAX); }

DWORD ToPixelOrder(COLORREF c) { return (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c); }

}  // namespace

CTextPlane::CTextPlane() : m_nX(0), m_nY(0), m_bVertical(false) { GetImpl()->SetUseDIBSection(true); }

CTextPlane::~CTextPlane() = default;

int CTextPlane::Update() {
  if (!IsLoaded()) {
    int w = 0, h = 0;
    m_Font.GetSize(&w, &h);
    if (w <= 0 || h <= 0) w = h = 1;
    if (CreateSurface(w, h, false) != 0) return 1;
  }
  if (HDC dc = GetImpl()->GetDC()) m_Font.OnDraw(dc, m_nX, m_nY);
  GetImpl()->HasAlphaRef() = 0;
  return 0;
}

int CTextPlane::UpdateAA2() { return UpdateAA(2); }

int CTextPlane::UpdateAA4() { return UpdateAA(4); }

int CTextPlane::SampleAlpha(const DWORD* block, int pitch, int factor) {
  int sum = 0;
  for (int j = 0; j < factor; ++j)
    for (int i = 0; i < factor; ++i) sum += (int)(block[(ptrdiff_t)j * pitch + i] & 0xFF);
  return sum / (factor * factor);
}

DWORD CTextPlane::CompositeOverShadow(DWORD text, DWORD shadow) {
  const DWORD ta = text >> 24, sa = shadow >> 24;
  const DWORD g = sa * (255 - ta) / 255;
  const DWORD a = ta + g;
  if (a == 0 || g == 0) return text;
  DWORD out = a << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const DWORD t = (text >> shift) & 0xFF, s = (shadow >> shift) & 0xFF;
    out |= ((t * ta + s * g) / a) << shift;
  }
  return out;
}

int CTextPlane::UpdateAA(int factor) {
  int w = 0, h = 0;
  m_Font.GetSize(&w, &h);
  if (w <= 0 || h <= 0) w = h = 1;
  if (IsLoaded()) {
    GetSize(&w, &h);
  } else if (CreateSurface(w, h, false) != 0) {
    return 1;
  }

  // The text is drawn large, white and one-bit, and its coverage becomes the alpha.
  const COLORREF colour = m_Font.m_dwColor;
  const COLORREF shadowColour = m_Font.m_dwShadowColor;
  const int quality = m_Font.m_nQuality;
  const int size = m_Font.m_nSize;
  const int pitch = m_Font.m_nPitch;
  m_Font.SetShadowColor(kNone);
  m_Font.SetColor(0xFFFFFF);
  m_Font.SetQuality(4);
  m_Font.SetSize(Scaled(size, factor));
  m_Font.SetPitch(Scaled(pitch, factor));
  auto restore = [&] {
    m_Font.SetSize(size);
    m_Font.SetPitch(pitch);
    m_Font.m_dwColor = colour;
    m_Font.m_dwShadowColor = shadowColour;
    m_Font.m_nQuality = quality;
  };

  int bigW = 0, bigH = 0;
  m_Font.GetSize(&bigW, &bigH);
  if (bigW <= 0 || bigH <= 0) bigW = bigH = 1;
  // The margin of the large measure is not scaled with the text, so the large picture can be
  // smaller than the plane times the factor; it is made at least that big, so that every
  // pixel of the plane is reduced and a shadow near the edge is not cut off.
  bigW = std::max(bigW, Scaled(w, factor));
  bigH = std::max(bigH, Scaled(h, factor));
  CDIBPlane big;
  big.GetImpl()->SetUseDIBSection(true);
  if (big.CreateSurface(bigW, bigH, false) != 0) {
    ErrorLog.Out(SJ("CTextPlane::UpdateAAで%d x %dの作業画像を作れない"), bigW, bigH);
    restore();
    return 2;
  }
  if (HDC dc = big.GetImpl()->GetDC()) m_Font.OnDraw(dc, Scaled(m_nX, factor), Scaled(m_nY, factor));

  w = std::min(w, bigW / factor);
  h = std::min(h, bigH / factor);
  const DWORD rgb = ToPixelOrder(colour);
  DWORD* const* dst = GetImpl()->GetLineTable();
  DWORD* const* src = big.GetImpl()->GetLineTable();
  for (int j = 0; j < h; ++j) {
    const DWORD* samples = src[j * factor];
    for (int i = 0; i < w; ++i)
      dst[j][i] = (DWORD)SampleAlpha(samples + i * factor, bigW, factor) << 24 | rgb;
  }
  restore();

  if (shadowColour != kNone) {
    // The shadow is rendered the same way from a copy of the font as it now stands, placed at
    // the shadow offset from the plane's origin.
    CTextPlane shadow;
    shadow.m_Font = m_Font;
    shadow.m_Font.m_nQuality = NONANTIALIASED_QUALITY;
    shadow.m_Font.SetColor(shadowColour);
    shadow.m_Font.SetShadowColor(kNone);
    shadow.m_nX = m_Font.m_nShadowX;
    shadow.m_nY = m_Font.m_nShadowY;
    if (shadow.UpdateAA(factor) == 0) {
      int sw = 0, sh = 0;
      shadow.GetSize(&sw, &sh);
      DWORD* const* under = shadow.GetImpl()->GetLineTable();
      const int cw = std::min(w, sw), ch = std::min(h, sh);
      for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) dst[j][i] = CompositeOverShadow(dst[j][i], under[j][i]);
    }
  }
  GetImpl()->HasAlphaRef() = 1;
  return 0;
}
