#include "engine/text/CScenarioDraw.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/TextScan.h"
#include "engine/text/CGUIButton.h"
#include "engine/text/CMessageBackLogButton.h"
#include "engine/text/CMessageHideButton.h"
#include "engine/text/CMessageSkipButton.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>
#include <vector>

CScenarioDraw::CScenarioDraw()
    : m_nBGM(-1),
      m_bBGMLoop(true),
      m_nVoice(-1),
      m_nMessageX(0),
      m_nMessageY(0),
      m_nBG(-1),
      m_nBGPrev(-1),
      m_nBGEffect(0),
      m_bBGFromBlank(false),
      m_nFG(-1),
      m_nFGPrev(-1),
      m_nFGEffect(0),
      m_nNamePlate(-1),
      m_nNamePlateX(0),
      m_nNamePlateY(0),
      m_bFaceMark(false),
      m_nAutoPlay(0),
      m_nAutoCount(0),
      m_nDemoPlay(0),
      m_nDemoCount(0),
      m_bDemoVoiceWait(true),
      m_bShowScene(true),
      m_bWindowOpen(true),
      m_bSkipEnable(true),
      m_bSkip(false),
      m_bNextMark(false),
      m_nNextMarkX(0),
      m_nNextMarkY(0),
      m_bWaitClick(false),
      m_bWaitFade(false),
      m_bPageEnd(false),
      m_nCacheFrame(0),
      m_nLoadPos(-1),
      m_nReadLimit(-1),
      m_lpLoadState(nullptr),
      m_vEffect(kEffectSlotCount),
      m_bRepeat(true),
      m_bSelect(false),
      m_nSelect(0),
      m_nSelectResult(-1),
      m_bCGEnable(true),
      m_bStandCharaEnable(true),
      m_bBGMEnable(true),
      m_bTypeWriter(false),
      m_nTypeWriterWait(0),
      m_nTypeWriterSE(0),
      m_bTextLoaded(false) {
  m_TypeWriter.Set(0, 0x3FFFFFFF, 1);
  m_TypeWriter.m_nCurrent = 0;
  // The next mark swings up and down; its counter turns at both ends.
  m_NextMarkCount.m_bRoundTrip = true;
  for (int i = 0; i < kLayerCount; ++i) m_anLayer[i] = m_anLayerPrev[i] = -1;
  for (int i = 0; i < kFaceMarkCount; ++i) {
    m_anFaceMark[i] = -1;
    m_anFaceMarkX[i] = m_anFaceMarkY[i] = 0;
  }
  m_lpTextSource.Create();
  m_lpFileObject.Create();
  Reset();
  m_lpBackLog.Create();
  std::fill(std::begin(m_anGameOption), std::end(m_anGameOption), 0);
  // Buttons that are off until a configuration places them: a frame drawn before any
  // configuration finds them there.
  MakeButtons();
}

CScenarioDraw::~CScenarioDraw() = default;

void CScenarioDraw::SetTextDraw(CRingPtr<CTextDraw> p) { m_lpTextDraw = p; }

void CScenarioDraw::SetQuery(CRingPtr<CScenarioQuery> query) {
  if (m_lpTextDraw) m_lpTextDraw->SetQuery(query);
}

CRingPtr<CScenarioQuery> CScenarioDraw::GetQuery() const {
  return m_lpTextDraw ? m_lpTextDraw->GetQuery() : CRingPtr<CScenarioQuery>();
}

void CScenarioDraw::GetMessagePos(int* x, int* y) {
  if (x) *x = m_nMessageX;
  if (y) *y = m_nMessageY;
}

void CScenarioDraw::GetNamePlatePos(int* x, int* y) {
  if (x) *x = m_nNamePlateX;
  if (y) *y = m_nNamePlateY;
}

int CScenarioDraw::GetStandChara(int i) {
  return i >= 0 && i < kStandCharaCount ? m_anStandChara[i] : -1;
}

int CScenarioDraw::GetStandCharaEffect(int i) {
  return i >= 0 && i < kStandCharaCount ? m_anStandCharaEffect[i] : 0;
}

int CScenarioDraw::GetStandCharaFade(int i) {
  return i >= 0 && i < kStandCharaCount ? m_aStandCharaFade[i].Get() : 0;
}

void CScenarioDraw::SetAutoPlay(int frames) {
  // A negative count would never come round: the page could not advance at all.
  m_nAutoPlay = m_nAutoCount = std::max(frames, 0);
}

void CScenarioDraw::SetDemoPlay(int frames, bool waitVoice) {
  m_nDemoPlay = m_nDemoCount = std::max(frames, 0);
  m_bDemoVoiceWait = waitVoice;
}

void CScenarioDraw::Reset() {
  m_nBG = m_nBGPrev = -1;
  m_nBGEffect = 0;
  m_bBGFromBlank = false;
  m_BGFade.Set(0, 256, kDefaultFadeStep);
  m_nFG = m_nFGPrev = -1;
  m_nFGEffect = 0;
  m_FGFade.Set(0, 256, kDefaultFadeStep);
  for (int i = 0; i < kLayerCount; ++i) {
    m_anLayer[i] = m_anLayerPrev[i] = -1;
    m_anLayerX[i] = m_anLayerY[i] = m_anLayerEffect[i] = 0;
    m_anLayerScroll[i] = m_anLayerScrollPos[i] = 0;
    m_aLayerFade[i].Set(0, 256, kDefaultFadeStep);
  }
  for (int i = 0; i < kStandCharaCount; ++i) {
    m_anStandChara[i] = -1;
    m_anStandCharaEffect[i] = 0;
    m_aStandCharaFade[i].Set(0, 256, kDefaultFadeStep);
  }
  m_nNamePlate = -1;
  for (int i = 0; i < kFaceMarkCount; ++i) m_anFaceMark[i] = -1;
  m_nAutoPlay = m_nAutoCount = m_nDemoPlay = m_nDemoCount = 0;
  m_bDemoVoiceWait = m_bShowScene = m_bWindowOpen = true;
  m_bSkip = m_bWaitClick = m_bWaitFade = m_bPageEnd = false;
  m_nCacheFrame = 0;
}

bool CScenarioDraw::IsBrowsing() const { return m_lpBackLog && m_lpBackLog->IsBrowsing(); }

bool CScenarioDraw::IsWindowHeld() const {
  if (m_bSkip || !IsValidPicture(m_lpBGLoader.get(), m_nBG) || m_BGFade.Get() >= 256) return false;
  // A transition without a step never ends and must not hold the page for good.
  if (m_BGFade.m_nStep == 0) return false;
  if (m_BGFade.m_nStep > 0) return true;
  // A step back of -n moves one unit every n frames: it ends too, but near INT_MIN only after
  // years, so the page waits for it no longer than kWindowHoldFrames from its start.
  const long long frames = (long long)m_BGFade.Get() * -(long long)m_BGFade.m_nStep + m_BGFade.m_nSubStep;
  return frames < kWindowHoldFrames;
}

int CScenarioDraw::ItemCount() const { return m_lpTextDraw ? (int)m_lpTextDraw->m_vItems.size() : 0; }

int CScenarioDraw::OnDrawMove(CAbstractPlane* plane) {
  int r = OnDraw(plane);
  return r | OnMove(plane);
}

int CScenarioDraw::OnMove(CAbstractPlane* plane) {
  MoveBG(plane);
  MoveLayers();
  MoveEffects(plane, 0);
  MoveStandChara(plane);
  MoveEffects(plane, 8);
  MoveFG(plane);

  // The page waits, untyped, for its background.
  if (IsWindowHeld()) {
    m_bPageEnd = false;
    return 0;
  }
  const int pos = m_TypeWriter.Get();
  const int count = ItemCount();
  if (m_bTypeWriter && pos < count && m_nTypeWriterWait > 0) {
    if (--m_nTypeWriterWait > 0) return 0;
    m_nTypeWriterWait = kTypeWriterWait;
  }
  m_TypeWriter.IncSaturate();
  if (pos < count && m_nAutoPlay == 0 && !m_bSkip) {
    if (m_bTypeWriter) SEPlay(m_nTypeWriterSE, 0, 0);
    m_bPageEnd = false;
    return 0;
  }
  m_bPageEnd = true;
  if (m_bSelect && !IsBrowsing()) {
    m_bPageEnd = false;
    // Skip showed the page whole; typing it out again would wipe what the player has read.
    if (m_bSkip) m_TypeWriter.m_nCurrent = m_TypeWriter.m_nEnd;
    m_bSkip = false;
    UpdateSelect(plane);
  }
  if (m_bNextMark && m_bWaitClick && !IsBrowsing()) {
    MoveNextMark(plane);
    m_NextMarkCount.Inc();
  }
  return 0;
}

int CScenarioDraw::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  DrawBG(plane);
  if (!m_bShowScene) return 0;
  DrawEffects(plane, 0);
  DrawStandChara(plane);
  DrawEffects(plane, 8);
  DrawFG(plane);
  if (!m_bWindowOpen || IsWindowHeld()) return 0;
  DrawMessageWindow(plane);
  DrawNamePlate(plane);
  DrawFaceMark(plane);
  DrawButtons(plane);

  CFastPlane* text = m_lpTextDraw ? m_lpTextDraw->GetPlane() : nullptr;
  if (!text) return 0;
  CheckPageFits(plane);
  const int pos = m_TypeWriter.Get();
  const int count = ItemCount();
  if (pos < count && m_nAutoPlay == 0 && !m_bSkip) {
    const int shown = std::min(pos, count);
    for (int i = 0; i < shown; ++i) {
      const RECT r = m_lpTextDraw->m_vItems[i];
      plane->BltAuto(text, m_nMessageX + r.left, m_nMessageY + r.top, &r, nullptr, nullptr);
    }
  } else {
    plane->BltAuto(text, m_nMessageX, m_nMessageY, nullptr, nullptr, nullptr);
    if (m_bNextMark && m_bWaitClick && !IsBrowsing()) DrawNextMark(plane);
  }
  return 0;
}

void CScenarioDraw::DrawButtons(CAbstractPlane* plane) {
  for (CGUIMouseListener* button : {m_lpHideButton.get(), m_lpBackLogButton.get(), m_lpSkipButton.get()}) {
    if (button) button->OnMoveDraw(plane);
  }
}

void CScenarioDraw::CheckPageFits(CAbstractPlane* plane) {
  CTextDraw& td = *m_lpTextDraw;
  if (!td.GetPlane() || td.m_vItems.empty() || IsBrowsing() || td.m_Source.m_lpCur == m_lpFitChecked) return;
  m_lpFitChecked = td.m_Source.m_lpCur;
  // A page too large for a character plane was named by the layout that cut it, a font size
  // past the int range by the reader: one mistake, one line.
  if (td.IsPageSizeNamed()) return;
  int unused = 0, limit = 0;
  plane->GetSize(&unused, &limit);
  const int x = m_nMessageX, y = m_nMessageY;
  // The window is the part the text starts in.
  for (size_t i = 0; i < m_vMesParts.size() && i < m_vMesPartsX.size() && i < m_vMesPartsY.size(); ++i) {
    int w = 0, h = 0;
    if (m_vMesParts[i]) m_vMesParts[i]->GetSize(&w, &h);
    const int px = m_vMesPartsX[i], py = m_vMesPartsY[i];
    if (px <= x && x < px + w && py <= y && y < py + h) limit = std::min(limit, py + h);
  }
  // A button below the text's start ends the room above it, for the columns it stands in.
  struct Below {
    int left, right, top;
  };
  std::vector<Below> below;
  for (CGUIMouseListener* listener : {m_lpHideButton.get(), m_lpBackLogButton.get(), m_lpSkipButton.get()}) {
    auto* button = listener ? dynamic_cast<CGUIButton*>(listener->GetButton().get()) : nullptr;
    CFastPlane* picture = button && button->GetType() != eGUIButton_Off ? button->GetPlane(false) : nullptr;
    if (!picture) continue;
    int bx = 0, by = 0, bw = 0, bh = 0;
    listener->GetXY(&bx, &by);
    picture->GetSize(&bw, &bh);
    if (by > y) below.push_back({bx, bx + bw, by});
  }
  // Each character against what is really below it: a short last line ends beside the
  // buttons the longer line above it passes over.
  int over = 0;
  for (const RECT& r : td.m_vItems) {
    const int left = x + (int)r.left, right = x + (int)r.right;
    int room = limit;
    for (const Below& b : below) {
      if (b.left < right && left < b.right) room = std::min(room, b.top);
    }
    over = std::max(over, y + (int)r.bottom - room);
  }
  if (over <= 0) return;
  LogOnce(SJ("CScenarioDraw::OnDrawで%sの%d行目からのページがメッセージウィンドウに入りきらない(下に%dピクセル)"),
          m_strScenarioFile.c_str(), td.m_Source.GetLineAt(PageStart()), over);
}

bool CScenarioDraw::IsFadeEnd() {
  // An element without a picture never steps its phase again, so its phase cannot hold
  // up the end of the text.
  auto done = [](const CStepCounter& c, bool shown) { return !shown || c.Get() == 0 || c.Get() == 256; };
  if (!done(m_BGFade, IsValidPicture(m_lpBGLoader.get(), m_nBG))) return false;
  if (!done(m_FGFade, IsValidPicture(m_lpBGLoader.get(), m_nFG))) return false;
  for (int i = 0; i < kStandCharaCount; ++i) {
    if (!done(m_aStandCharaFade[i], IsValidPicture(m_lpStandCharaLoader.get(), m_anStandChara[i]))) return false;
  }
  return true;
}

void CScenarioDraw::MakeButtons() {
  CRingPtr<CGUIMouseListener>* listeners[3] = {&m_lpHideButton, &m_lpBackLogButton, &m_lpSkipButton};
  for (int i = 0; i < 3; ++i) {
    listeners[i]->Reset(new CGUIMouseListener);
    (*listeners[i])->SetMouse(m_lpMouse);
    CGUIButton* button;
    switch (i) {
      case 0: button = new CMessageHideButton(this); break;
      case 1: button = new CMessageBackLogButton(this); break;
      default: button = new CMessageSkipButton(this); break;
    }
    button->SetType(eGUIButton_Off);
    button->SetPlaneLoader(m_lpButtonLoader, i * 4);
    (*listeners[i])->SetButton(CRingPtr<CGUIButtonEventHandler>(button));
  }
}

namespace {

// A layout place or size beyond this lies far off any screen; held here, the sums the
// drawer and the layout make of it (a place plus a picture's size) stay ints.
constexpr int kConfigLimit = 1 << 28;

}  // namespace

// Reads count numbers (each after blanks and commas); false when one is missing. A number
// past the int range is named as written, one beyond kConfigLimit is held there.
bool CScenarioDraw::ConfigNums(char** p, int* out, int count) {
  for (int i = 0; i < count; ++i) {
    const char* at = *p;
    if (GetListNum(p, &out[i], false) != 0) return false;
    const char* file = m_strConfigFile.c_str();
    const std::string past = textscan::PastIntRead(at, out[i]);
    if (!past.empty()) {
      ErrorLog.Out(SJ("CScenarioDraw::SetConfigFileで%sの%d行目の数%sがintの範囲外"), file, m_nConfigLine, past.c_str());
    } else if (out[i] > kConfigLimit || out[i] < -kConfigLimit) {
      ErrorLog.Out(SJ("CScenarioDraw::SetConfigFileで%sの%d行目の数%dは大きすぎるので%dにした"), file, m_nConfigLine,
                   out[i], out[i] < 0 ? -kConfigLimit : kConfigLimit);
    }
    out[i] = std::clamp(out[i], -kConfigLimit, kConfigLimit);
  }
  return true;
}

int CScenarioDraw::SetConfigFile(std::string file) {
  CFileObject f;
  if (f.Read(file) != 0) {
    // The game goes on with the layout it had; the reason must not be lost.
    ErrorLog.Out(SJ("CScenarioDraw::SetConfigFileで%sを読めない"), file.c_str());
    return 1;
  }
  m_vMesParts.clear();
  // A page is measured again in the new layout.
  m_lpFitChecked = nullptr;
  m_vMesPartsX.clear();
  m_vMesPartsY.clear();
  m_bFaceMark = false;
  MakeButtons();
  m_bNextMark = false;

  char line[256];
  int lineNo = 0;
  m_strConfigFile = file;
  for (;;) {
    const int r = f.ReadLineBuffer(line, sizeof line);
    if (r == 1) break;
    ++lineNo;
    m_nConfigLine = lineNo;
    if (r != 0) {
      ErrorLog.Out(SJ("CScenarioDraw::SetConfigFileで%sの%d行目でエラー"), file.c_str(), lineNo);
      return 2;
    }
    if (ConfigLine(line) != 0) {
      ErrorLog.SetMode(1);
      ErrorLog.Out(SJ("CScenarioDraw::SetConfigFileで%sの%d行目でエラー"), file.c_str(), lineNo);
      return -1;
    }
  }
  // A layout read while a scenario runs applies to the page format in use too.
  if (m_lpTextDraw) {
    for (CTextSource* s : {&m_lpTextDraw->m_Source, &m_lpTextDraw->m_Work}) {
      s->m_nWidth = m_lpTextSource->m_nWidth;
      s->m_nCharSpace = m_lpTextSource->m_nCharSpace;
      s->m_nLineSpace = m_lpTextSource->m_nLineSpace;
    }
  }
  return 0;
}

// One line of the configuration: 0 handled (or ignored), -1 malformed values.
int CScenarioDraw::ConfigLine(char* line) {
  if (line[0] == '\0' || (line[0] == '/' && line[1] == '/')) return 0;
  char* p = line;
  int v[4];
  CTextSource& src = *m_lpTextSource;
  if (MatchKeyword(&p, "#mes_width")) {
    if (!ConfigNums(&p, v, 1)) return -1;
    src.m_nWidth = v[0];
  } else if (MatchKeyword(&p, "#mes_xy")) {
    if (!ConfigNums(&p, v, 2)) return -1;
    SetMessagePos(v[0], v[1]);
  } else if (MatchKeyword(&p, "#mes_fontsize")) {
    if (!ConfigNums(&p, v, 1)) return -1;
    src.SetFontSize(v[0]);
  } else if (MatchKeyword(&p, "#mes_space")) {
    if (!ConfigNums(&p, v, 1)) return -1;
    src.m_nCharSpace = v[0];
  } else if (MatchKeyword(&p, "#mes_Height")) {
    if (!ConfigNums(&p, v, 1)) return -1;
    src.m_nLineSpace = v[0];
  } else if (MatchKeyword(&p, "#mes_parts")) {
    if (!ConfigNums(&p, v, 2)) return -1;
    CRingPtr<CAbstractPlane> part(CreatePlane());
    const std::string name = GetString(&p);
    if (part) part->Load(name, 0);
    int key[2];
    // Read also without a plane, so that what is wrong with them is said either way.
    if (ConfigNums(&p, key, 2) && part) part->SetColorKeyPos(key[0], key[1]);
    if (part) {
      m_vMesParts.push_back(part);
      m_vMesPartsX.push_back(v[0]);
      m_vMesPartsY.push_back(v[1]);
    }
  } else if (MatchKeyword(&p, "#ProhibitString")) {
    if (m_lpTextDraw) m_lpTextDraw->SetProhibitString(GetString(&p));
  } else if (MatchKeyword(&p, "#NamePlate")) {
    if (!ConfigNums(&p, v, 2)) return -1;
    m_nNamePlateX = v[0];
    m_nNamePlateY = v[1];
  } else if (MatchKeyword(&p, "#FaceMark")) {
    // Only three face marks exist: another index is as malformed as a missing number.
    if (!ConfigNums(&p, v, 3) || v[0] < 0 || v[0] >= kFaceMarkCount) return -1;
    m_anFaceMarkX[v[0]] = v[1];
    m_anFaceMarkY[v[0]] = v[2];
    m_bFaceMark = true;
  } else {
    struct ListKey {
      const char* key;
      CLoadCache* cache;
    };
    const ListKey lists[] = {
        {"#BG_DEFINE", m_lpBGLoader.get()},          {"#SE_DEFINE", m_lpSELoader.get()},
        {"#VOICE_DEFINE", m_lpVoiceLoader.get()},    {"#BGM_DEFINE", m_lpBGMLoader.get()},
        {"#SC_DEFINE", m_lpStandCharaLoader.get()},  {"#FACE_DEFINE", m_lpFaceLoader.get()},
        {"#NAME_DEFINE", m_lpNamePlateLoader.get()}, {"#BUTTON_DEFINE", m_lpButtonLoader.get()},
    };
    for (const ListKey& k : lists) {
      if (MatchKeyword(&p, k.key)) {
        const std::string name = GetString(&p);
        if (k.cache) k.cache->SetListFile(name);
        return 0;
      }
    }
    const char* buttonKeys[3] = {"#mes_buttonX", "#mes_buttonB", "#mes_buttonP"};
    CGUIMouseListener* listeners[3] = {m_lpHideButton.get(), m_lpBackLogButton.get(), m_lpSkipButton.get()};
    for (int i = 0; i < 3; ++i) {
      if (MatchKeyword(&p, buttonKeys[i])) {
        if (!ConfigNums(&p, v, 3)) return -1;
        listeners[i]->SetXY(v[0], v[1]);
        if (auto* button = dynamic_cast<CGUIButton*>(listeners[i]->GetButton().get())) button->SetType(v[2]);
        return 0;
      }
    }
    if (MatchKeyword(&p, "#mes_next")) {
      if (!ConfigNums(&p, v, 3)) return -1;
      m_nNextMarkX = v[0];
      m_nNextMarkY = v[1];
      m_bNextMark = true;
      m_NextMarkCount.Set(0, v[2] / 2, 1);
      m_NextMarkCount.m_bRoundTrip = true;
    } else if (MatchKeyword(&p, "#backlog_color")) {
      DWORD colour = 0;
      if (GetQuotedColor(&p, &colour) != 0) return -1;
      if (m_lpTextDraw) m_lpTextDraw->m_dwBackLogColor = colour;
    }
  }
  return 0;
}
