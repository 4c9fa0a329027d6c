/*
 * Draws the scenario screen's picture parts (background, foreground, layers, standing characters,
 * name plate, face marks, message window parts, the next mark and the effect slots) from their
 * plane caches, and steps their transition phases. The Move methods raise each part's fade phase
 * toward 256, and the Draw methods pass that phase to DrawTransition, which blends the cached
 * picture onto the target plane. Each picture number goes through IsValidPicture or CachePlane
 * first, so -1 or an out-of-range number draws nothing. The debug helpers label parts whose number
 * is set but whose picture did not load.
 */
#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CFastPlane.h"
#include "platform/sjis.h"
#include "engine/text/CScenarioDraw.h"
#include "engine/text/CTextFastPlane.h"
#include "engine/transition/TransitionBlt.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kScreenHeight = 480;
constexpr int kRate = 255;
// Horizontal centre of each standing-character slot; DrawStandChara subtracts half the picture
// width, so a picture 200 wide in slot 1 starts at x = 220.
constexpr int kStandCharaCentre[CScenarioDraw::kStandCharaCount] = {160, 320, 480};
constexpr int kFaceMarkRatio = 230;
constexpr int kScrollStep = 64;
// Button cache entry for the next mark when the cache holds 14 entries or fewer; the entry after
// it is used when m_bBackward is set.
constexpr int kNextMarkFirst = 12;

// A layer placed far off the screen stays there: its sums are taken in 64 bits and held
// where no picture reaches the screen from, and no blit's own sums can overflow.
int FarPlace(long long v) {
  constexpr long long kFar = 1 << 28;
  return (int)std::clamp(v, -kFar, kFar);
}

}  // namespace

bool CScenarioDraw::IsValidPicture(CPlaneCacheBase* cache, int n) {
  // A null cache or any n outside 0..count-1, including -1, is not a picture.
  return cache && n >= 0 && n < cache->GetCount();
}

CAbstractPlane* CScenarioDraw::CachePlane(CPlaneCacheBase* cache, int n) {
  return IsValidPicture(cache, n) ? cache->GetPlane(n) : nullptr;
}

void CScenarioDraw::DrawTransition(int number, CAbstractPlane* dst, CAbstractPlane* src, int x, int y,
                                   int phase, int kind) {
  // The plain blit by kind runs only when the transition returns 1 and the phase has reached 256,
  // so a finished transition still leaves the picture drawn.
  if (TransitionBlt(number, dst, src, x, y, phase, kind, kRate, nullptr) == 1 && phase >= 256) {
    // A number no transition answers would leave the picture undrawn for ever.
    TransitionBltByKind(dst, src, x, y, nullptr, nullptr, kind, kRate, nullptr);
  }
}

void CScenarioDraw::MoveBG(CAbstractPlane*) {
  // The phase stops rising at 256, where DrawBG draws only the new picture; an invalid background
  // number leaves the phase where it is.
  if (IsValidPicture(m_lpBGLoader.get(), m_nBG) && m_BGFade.Get() < 256) m_BGFade.IncSaturate();
}

void CScenarioDraw::MoveFG(CAbstractPlane*) {
  if (IsValidPicture(m_lpBGLoader.get(), m_nFG) && m_FGFade.Get() < 256) m_FGFade.IncSaturate();
}

void CScenarioDraw::MoveLayers() {
  // Layers change through transitions like the background; without this step a layer
  // given a transition would stay at phase 0 and never show.
  for (int i = 0; i < kLayerCount; ++i) {
    if (IsValidPicture(m_lpBGLoader.get(), m_anLayer[i]) && m_aLayerFade[i].Get() < 256) {
      m_aLayerFade[i].IncSaturate();
    }
  }
}

void CScenarioDraw::MoveStandChara(CAbstractPlane*) {
  for (int i = 0; i < kStandCharaCount; ++i) {
    if (IsValidPicture(m_lpStandCharaLoader.get(), m_anStandChara[i])) m_aStandCharaFade[i].IncSaturate();
  }
}

void CScenarioDraw::MoveEffects(CAbstractPlane* plane, int first) {
  for (int s = first; s < first + 8 && s < kEffectSlotCount; ++s) {
    ScenarioEffectSlot& slot = m_aEffectSlot[s];
    if (!slot.m_bActive) continue;
    const int level = slot.m_Level.Get();
    // OnMove is given the level as it was before this frame's increment.
    slot.m_Level.PostInc();
    // The effect got its picture once, from EFFECTBG: it keeps its own copy.
    if (m_vEffect[s]) m_vEffect[s]->OnMove(plane, level);
  }
}

void CScenarioDraw::DrawEffects(CAbstractPlane* plane, int first) {
  for (int s = first; s < first + 8 && s < kEffectSlotCount; ++s) {
    // Layer and effect share slot index s, so the layer is drawn beneath the effect; DrawLayer
    // rejects any s at or past kLayerCount.
    if (m_anLayer[s] != -1) DrawLayer(plane, s);
    if (m_aEffectSlot[s].m_bActive && m_vEffect[s]) m_vEffect[s]->OnDraw(plane, m_aEffectSlot[s].m_Level.Get());
  }
}

void CScenarioDraw::ResetEffects() {
  for (int s = 0; s < kEffectSlotCount; ++s) {
    m_vEffect[s].Release();
    m_aEffectSlot[s].m_bActive = false;
  }
}

void CScenarioDraw::DrawBG(CAbstractPlane* plane) {
  if (!IsValidPicture(m_lpBGLoader.get(), m_nBG)) {
    plane->Clear();
    return;
  }
  const int phase = m_BGFade.Get();
  // While the transition runs, the previous background is laid down opaque first so that the new
  // one blends over it.
  if (phase < 256) {
    CAbstractPlane* prev = CachePlane(m_lpBGLoader.get(), m_nBGPrev);
    if (prev && prev->IsLoaded()) plane->BltOpaque(prev, 0, 0);
  }
  CAbstractPlane* bg = m_lpBGLoader->GetPlane(m_nBG);
  if (!bg) return;  // nothing fetched: the plane stays as it is
  if (!bg->IsLoaded()) {
    // No stale frame stays behind a picture that failed to load.
    plane->Clear();
    return;
  }
  DrawTransition(m_nBGEffect, plane, bg, 0, 0, phase, eTransBlt_Opaque);
}

void CScenarioDraw::DrawFG(CAbstractPlane* plane) {
  CAbstractPlane* fg = CachePlane(m_lpBGLoader.get(), m_nFG);
  if (!fg) return;
  const int phase = m_FGFade.Get();
  if (phase < 256) {
    CAbstractPlane* prev = CachePlane(m_lpBGLoader.get(), m_nFGPrev);
    if (prev && prev->IsLoaded()) {
      int w = 0, h = 0;
      prev->GetSize(&w, &h);
      // Foreground pictures are bottom-aligned: a picture 200 high is drawn at y = 480 - 200 =
      // 280.
      plane->BltAuto(prev, 0, kScreenHeight - h);
    }
  }
  if (!fg->IsLoaded()) return;
  int w = 0, h = 0;
  fg->GetSize(&w, &h);
  DrawTransition(m_nFGEffect, plane, fg, 0, kScreenHeight - h, phase, eTransBlt_Auto);
}

void CScenarioDraw::DrawLayer(CAbstractPlane* plane, int n) {
  if (n < 0 || n >= kLayerCount) return;
  CAbstractPlane* pic = CachePlane(m_lpBGLoader.get(), m_anLayer[n]);
  if (!pic || !pic->IsLoaded()) return;
  int w = 0, h = 0;
  pic->GetSize(&w, &h);
  // x is kept in 64 bits so that x + offset or x + offset ± w cannot overflow before FarPlace
  // clamps it.
  const long long x = m_anLayerX[n];
  const int y = FarPlace(m_anLayerY[n]);
  const int phase = m_aLayerFade[n].Get();
  const int effect = m_anLayerEffect[n];
  int& offset = m_anLayerScrollPos[n];
  switch (m_anLayerScroll[n]) {
    case 1:
      // A second copy one width to the left fills the gap that the shift leaves. The offset grows
      // by 64 and wraps once it passes 639: 576 becomes 640, then 0.
      DrawTransition(effect, plane, pic, FarPlace(x + offset), y, phase, eTransBlt_Auto);
      DrawTransition(effect, plane, pic, FarPlace(x + offset - w), y, phase, eTransBlt_Auto);
      offset += kScrollStep;
      if (offset > 639) offset = 0;
      break;
    case 2:
      DrawTransition(effect, plane, pic, FarPlace(x + offset), y, phase, eTransBlt_Auto);
      // This mirrors case 1: the copy sits one width to the right, and the offset runs down until
      // it reaches -640, then restarts at 0.
      DrawTransition(effect, plane, pic, FarPlace(x + offset + w), y, phase, eTransBlt_Auto);
      offset -= kScrollStep;
      if (offset <= -640) offset = 0;
      break;
    default:
      DrawTransition(effect, plane, pic, FarPlace(x), y, phase, eTransBlt_Auto);
      break;
  }
}

void CScenarioDraw::DrawStandChara(CAbstractPlane* plane) {
  for (int i = 0; i < kStandCharaCount; ++i) {
    CAbstractPlane* pic = CachePlane(m_lpStandCharaLoader.get(), m_anStandChara[i]);
    if (!pic || !pic->IsLoaded()) continue;
    int w = 0, h = 0;
    pic->GetSize(&w, &h);
    // The slot's centre minus half the width, so the picture straddles that centre.
    const int x = kStandCharaCentre[i] - (w >> 1);
    DrawTransition(m_anStandCharaEffect[i], plane, pic, x, 0, m_aStandCharaFade[i].Get(), eTransBlt_Auto);
  }
}

void CScenarioDraw::DrawNamePlate(CAbstractPlane* plane) {
  CAbstractPlane* pic = CachePlane(m_lpNamePlateLoader.get(), m_nNamePlate);
  if (pic && pic->IsLoaded()) plane->BltAuto(pic, m_nNamePlateX, m_nNamePlateY);
}

void CScenarioDraw::DrawFaceMark(CAbstractPlane* plane) {
  if (!m_bFaceMark) return;
  for (int i = 0; i < kFaceMarkCount; ++i) {
    CAbstractPlane* pic = CachePlane(m_lpFaceLoader.get(), m_anFaceMark[i]);
    if (pic && pic->IsLoaded()) plane->BlendBltAuto(pic, m_anFaceMarkX[i], m_anFaceMarkY[i], kFaceMarkRatio);
  }
}

void CScenarioDraw::DrawMessageWindow(CAbstractPlane* plane) {
  // Parts, X and Y are walked together, and the walk stops at the shortest of the three vectors.
  for (size_t i = 0; i < m_vMesParts.size() && i < m_vMesPartsX.size() && i < m_vMesPartsY.size(); ++i) {
    if (m_vMesParts[i]) plane->BltAuto(m_vMesParts[i].get(), m_vMesPartsX[i], m_vMesPartsY[i]);
  }
}

void CScenarioDraw::DrawNextMark(CAbstractPlane* plane) {
  CPlaneCacheBase* buttons = m_lpButtonLoader.get();
  if (!buttons) return;
  const int count = buttons->GetCount();
  int entry;
  // A cache of 14 entries or fewer shows a still mark chosen by direction. A larger one animates
  // by count: above 12 gives 12, 9..12 gives 13, 5..8 gives 14, and 4 or below gives 15; for
  // example, a count of 10 picks 13.
  if (count <= 14) {
    entry = m_NextMarkCount.m_bBackward ? kNextMarkFirst + 1 : kNextMarkFirst;
  } else {
    const int c = m_NextMarkCount.Get();
    entry = c > 12 ? 12 : c > 8 ? 13 : c > 4 ? 14 : 15;
  }
  // An entry past the cache's end draws nothing.
  if (entry >= count) return;
  if (CAbstractPlane* pic = buttons->GetPlane(entry)) plane->BltAuto(pic, m_nNextMarkX, m_nNextMarkY);
}

int CScenarioDraw::NotifyBG() {
  if (m_nBG == -1) return -1;
  int n = m_nBG;
  if (m_lpBGLoader) {
    // The listener may rewrite n through OnGet, so the number returned can differ from m_nBG.
    if (CRingPtr<CLoadCacheListener> listener = m_lpBGLoader->GetListener()) listener->OnGet(&n);
  }
  return n;
}

namespace {

// Missing when its number is set but no loaded picture stands behind it.
bool IsMissing(CPlaneCacheBase* cache, int n) {
  // -1 means no picture was asked for, so it is never reported as missing.
  if (n == -1) return false;
  if (!cache || n < 0 || n >= cache->GetCount()) return true;
  // A picture that failed to load has no plane at all.
  CFastPlane* p = cache->GetPlane(n);
  return !p || !p->IsLoaded();
}

// One debug label in the default font at (x, y) of the plane.
void DrawLabel(CAbstractPlane* plane, int x, int y, const char* format, int a, int b = 0) {
  if (!plane) return;
  char text[64];
  // snprintf cuts the label at 63 characters.
  std::snprintf(text, sizeof text, format, a, b);
  CTextFastPlane label;
  label.GetFont()->SetText(text);
  // The label is blitted only when UpdateText returns 0.
  if (label.UpdateText() == 0) plane->BltAuto(&label, x, y);
}

}  // namespace

void CScenarioDraw::DrawBGInfo(CAbstractPlane* plane) {
  if (IsMissing(m_lpBGLoader.get(), m_nBG)) DrawLabel(plane, 0, 0, "BG = %d", m_nBG);
}

void CScenarioDraw::DrawStandCharaInfo(CAbstractPlane* plane) {
  for (int i = 0; i < kStandCharaCount; ++i) {
    if (IsMissing(m_lpStandCharaLoader.get(), m_anStandChara[i])) {
      // Each slot gets its own row: y = 64, 80 and 96 for slots 0 to 2.
      DrawLabel(plane, 0, 64 + 16 * i, SJ("立ちキャラ[%d] = %d"), i, m_anStandChara[i]);
    }
  }
}

void CScenarioDraw::DrawDebugInfo(CAbstractPlane* plane) {
  DrawBGInfo(plane);
  DrawStandCharaInfo(plane);
  if (IsMissing(m_lpNamePlateLoader.get(), m_nNamePlate)) DrawLabel(plane, 0, 16, "NamePlate = %d", m_nNamePlate);
  for (int i = 0; i < kFaceMarkCount; ++i) {
    if (IsMissing(m_lpFaceLoader.get(), m_anFaceMark[i])) DrawLabel(plane, 0, 32, "FaceMark = %d", m_anFaceMark[i]);
  }
}
