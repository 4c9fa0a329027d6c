/*
 * Turns each frame's key and mouse state into the scenario's next step. OnInput ages the load
 * caches, then restores a hidden scene, lets the player advance or finish typing a page, or counts
 * down auto and demo play. It returns NextMessage's result when a page turns, and 0 otherwise.
 * SetSkip and SetSkipEnable gate the skip flag it reads; UpdateSelect hit-tests the page's choices
 * against the mouse.
 */
#include "engine/draw/CAbstractPlane.h"
#include "engine/foundation/CKeyInput.h"
#include "engine/text/CScenarioDraw.h"

#include <algorithm>

namespace {

// Virtual keys of the user's key table.
constexpr int kKeyAdvance = 5;
constexpr int kKeyCancel = 6;
// DirectInput scan codes of the left and right Ctrl keys.
constexpr int kLeftCtrl = 29;
constexpr int kRightCtrl = 157;

}  // namespace

void CScenarioDraw::SetSkipEnable(bool enable) {
  m_bSkipEnable = enable;
  // Disabling skip also stops a skip already running.
  if (!enable) m_bSkip = false;
}

bool CScenarioDraw::SetSkip(bool on) {
  if (!on) {
    m_bSkip = false;
    return false;
  }
  // Skip turns on only while enabled; the return says whether it is now on.
  if (m_bSkipEnable) m_bSkip = true;
  return m_bSkipEnable;
}

int CScenarioDraw::OnInput() {
  AgeCache();
  m_bWaitClick = false;
  // While a fade is awaited no input counts: 1 once the fade has ended, 0 until then.
  if (m_bWaitFade) return IsFadeEnd() ? 1 : 0;

  CVirtualKeyTable* keys = m_lpKeyInput.get();
  CFrameMouse* mouse = m_lpMouse.get();
  // Without a mouse the guard counts as on, so every mouse flag below reads false.
  const bool guard = mouse ? mouse->IsInGuard() : true;
  const bool key5Just = keys && keys->IsJustPressed(kKeyAdvance);
  const bool key5Held = keys && keys->IsPressed(kKeyAdvance);
  const bool key6Just = keys && keys->IsJustPressed(kKeyCancel);
  const bool lPushed = mouse && !guard && mouse->IsLPushed();
  const bool lHeld = mouse && !guard && mouse->IsLButton();
  const bool rPushed = mouse && !guard && mouse->IsRPushed();
  const bool rHeld = mouse && !guard && mouse->IsRButton();

  // With the scene hidden, holding advance or a click only brings it back: the three button
  // listeners are reset, repeat is cleared and the frame's input goes no further.
  if (!m_bShowScene) {
    if (key5Held || lPushed || rPushed) {
      m_bShowScene = true;
      for (CGUIMouseListener* l : {m_lpHideButton.get(), m_lpBackLogButton.get(), m_lpSkipButton.get()}) {
        if (l) l->Reset();
      }
      m_bRepeat = false;
    }
    return 0;
  }
  // Nothing of the page is shown yet: no input can act on it.
  if (IsWindowHeld()) return 0;

  // Cancel or a right click stops skipping first; only when not skipping does it hide the scene.
  if (key6Just || rPushed) {
    if (m_bSkip) {
      SetSkip(false);
    } else {
      m_bShowScene = false;
    }
  }

  // Manual reading, while browsing the backlog or with neither auto nor demo play on; skip turns a
  // page every frame.
  if (IsBrowsing() || (m_nAutoPlay == 0 && m_nDemoPlay == 0)) {
    if (m_bSkip) return NextMessage();
    bool ctrl = false;
    if (keys) {
      if (CKeyInput* keyboard = keys->GetDevice(0)) {
        ctrl = keyboard->IsPressed(kLeftCtrl) || keyboard->IsPressed(kRightCtrl);
      }
    }
    if (ctrl || rHeld) m_TypeWriter.m_nCurrent = m_TypeWriter.m_nEnd;
    if (m_bPageEnd) {
      if (ctrl || key5Just || lPushed) {
        m_bRepeat = true;
        return NextMessage();
      }
      // Holding advance after a pressed turn keeps turning pages only on frames when
      // m_NextMarkCount runs backward; NextMessage sets it forward again.
      if (m_bRepeat && m_NextMarkCount.m_bBackward && (key5Held || lHeld)) return NextMessage();
      m_bWaitClick = true;
      return 0;
    }
    if (key5Just || lPushed) m_TypeWriter.m_nCurrent = m_TypeWriter.m_nEnd;
    m_bWaitClick = true;
    return 0;
  }

  // Auto play counts only while it is on, so that demo play alone leaves it at rest.
  if (m_nAutoPlay > 0 && --m_nAutoCount <= 0) {
    m_nAutoCount = m_nAutoPlay;
    return NextMessage();
  }
  // Example: DEMOPLAY 3 turns a page on the third frame; with m_bDemoVoiceWait the count holds at
  // 0 until the voice stops.
  if (m_nDemoPlay > 0) {
    if (m_nDemoCount > 0) --m_nDemoCount;
    if (m_nDemoCount == 0) {
      if (!m_bDemoVoiceWait || !IsVoicePlay(m_nVoice)) {
        m_nDemoCount = m_nDemoPlay;
        return NextMessage();
      }
      return 0;
    }
  }
  return 0;
}

void CScenarioDraw::UpdateSelect(CAbstractPlane* plane) {
  if (!m_lpTextDraw) return;
  CTextDraw& td = *m_lpTextDraw;
  const int count = (int)td.m_vItems.size();
  int mx = -1, my = -1;
  CFrameMouse* mouse = m_lpMouse.get();
  if (mouse) mouse->GetXY(&mx, &my);
  // m_vSelect holds one half-open item range per choice. Example: {0, 3, 3, 5} makes choice 0 of
  // items 0 to 2 and choice 1 of items 3 and 4.
  for (size_t k = 0; k + 1 < td.m_vSelect.size(); k += 2) {
    const int first = td.m_vSelect[k], end = td.m_vSelect[k + 1];
    // Only a range of laid-out items can be shown and clicked.
    if (first < 0 || first >= end || end > count) continue;
    RECT r = td.m_vItems[first];
    for (int i = first + 1; i < end; ++i) {
      const RECT& item = td.m_vItems[i];
      r.left = std::min(r.left, item.left);
      r.top = std::min(r.top, item.top);
      r.right = std::max(r.right, item.right);
      r.bottom = std::max(r.bottom, item.bottom);
    }
    // The union of the items' rectangles is moved from message space to the screen.
    OffsetRect(&r, m_nMessageX, m_nMessageY);
    const int index = (int)(k / 2);
    if (mx >= r.left && mx < r.right && my >= r.top && my < r.bottom) {
      m_nSelect = index;
      // A left press records the choice, writes it to the first select variable and ends the page
      // for OnInput to turn.
      if (mouse && mouse->IsLPushed()) {
        m_nSelectResult = index;
        std::vector<CRingPtr<int>> vars = td.GetSelectList();
        if (!vars.empty() && vars[0]) *vars[0] = index;
        m_bSelect = false;
        m_bPageEnd = true;
      }
    }
    if (index == m_nSelect && plane) plane->FlushBlt(&r);
  }
}

void CScenarioDraw::AgeCache() {
  ++m_nCacheFrame;
  // One cache group ages every 8th frame, in a rotation of 8. Example: frame 40 is phase 5, aging
  // SE, BGM and voice; over 64 frames voice ages three times and BGM twice.
  if (m_nCacheFrame % 8 != 0) return;
  CLoadCache* bg = m_lpBGLoader.get();
  CLoadCache* sc = m_lpStandCharaLoader.get();
  CLoadCache* face = m_lpFaceLoader.get();
  CLoadCache* name = m_lpNamePlateLoader.get();
  CLoadCache* button = m_lpButtonLoader.get();
  CLoadCache* se = m_lpSELoader.get();
  CLoadCache* bgm = m_lpBGMLoader.get();
  CLoadCache* voice = m_lpVoiceLoader.get();
  auto age = [](CLoadCache* c) {
    if (!c) return;
    c->IncIdle();
    c->ReleaseAllIdle(5);
  };
  switch ((m_nCacheFrame / 8) % 8) {
    case 0: age(bg); break;
    case 1: age(sc); break;
    case 2: age(face); break;
    case 3: age(name); break;
    case 4: age(button); break;
    case 5: age(se); age(bgm); age(voice); break;
    case 6: age(bgm); age(voice); break;
    default: age(voice); break;
  }
}
