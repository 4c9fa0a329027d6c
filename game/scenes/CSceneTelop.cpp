/*
 * Plays the telop script one line at a time. RunLine parses each line as a keyword command or,
 * failing that, as text; the commands change the background, the cut-in, the layers, music, sound
 * and the ring of text lines. OnMove paces the script: it calls ExecuteScript every kStepFrames
 * frames or when a fade ends, and a click ends a wait or runs the next step at once. OnDraw builds
 * the frame from the background, cut-in, layers, text lines and wait mark. When the script runs
 * out, a ten-frame brightness fade sets m_bFinished and the scene jumps to the game with scenario
 * 1.
 */
#include "game/scenes/CSceneTelop.h"

#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CStringScanner.h"
#include "engine/transition/Transitions.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "engine/sprite/CSpriteLoader.h"
#include "engine/sprite/SpriteDraw.h"
#include "platform/kernel.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdint>

using namespace scene_support;

namespace {

// One script line is read into a buffer of this size; longer lines are reported and end the
// script.
constexpr int kLineBuffer = 256;
// Places and text positions from the script are kept within this many pixels of the screen.
constexpr int kMaxPos = 100000;
// Scroll speeds are kept within this many pixels per frame.
constexpr long long kMaxSpeed = 1024;

enum Command {
  eCmd_Comment, eCmd_Black, eCmd_BGMFadeOut, eCmd_BGMReset, eCmd_BGMStop, eCmd_BGMNoLoop, eCmd_BGM,
  eCmd_BGClear, eCmd_BG, eCmd_Music, eCmd_SetFillColor, eCmd_SE, eCmd_Sound, eCmd_FadeIn, eCmd_FadeOut,
  eCmd_CutIn, eCmd_CutOut, eCmd_LayerIn, eCmd_LayerOut, eCmd_LayerScrollOn, eCmd_LayerScrollOff,
  eCmd_TextPos, eCmd_TextHalf, eCmd_TextClear, eCmd_TextScrollOn, eCmd_TextScrollOff, eCmd_Wait,
  eCmd_KeyWait, eCmd_Text,
};

// Matched as prefixes in this order: the longer keywords stand before the ones they begin with.
const char* const kKeywords[] = {
    "//",          "#black",    "#bgmFadeOut",   "#bgmReset",      "#bgmStop",  "#bgm_noloop",
    "#bgm",        "#bgclear",  "#bg",           "#music",         "#SetFillColor", "#se",
    "#sound",      "#FadeIn",   "#FadeOut",      "#CutIn",         "#CutOut",   "#LayerIn",
    "#LayerOut",   "#LayerScrollOn", "#LayerScrollOff", "#TextPos", "#TextHalf", "#TextClear",
    "#TextScrollOn", "#TextScrollOff", "#wait", "#keywait",
};
// Each keyword's index is its Command value, and eCmd_Text comes right after the last keyword, so
// a line matching none is text.
static_assert(sizeof(kKeywords) / sizeof(kKeywords[0]) == eCmd_Text);

int ClampPos(int v) { return std::clamp(v, -kMaxPos, kMaxPos); }

// v pixels per frame for -100 < v < 100, else v / 100 pixels per frame, in 16.16.
int ScrollSpeed(int v) {
  // E.g. 5 gives 5 px/frame, or 327680, and 250 gives 2.5 px/frame, or 163840; the clamp to ±1024
  // px/frame keeps the result within int.
  long long s = (v > -100 && v < 100) ? (long long)v * 65536 : (long long)((double)v * 0.01 * 65536.0);
  return (int)std::clamp(s, -kMaxSpeed * 65536, kMaxSpeed * 65536);
}

// Shift_JIS lead bytes: 0x81-0x9F and 0xE0-0xFC.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Every backslash followed by n becomes a line break; a trail byte is never taken for one.
std::string Unescape(const char* line) {
  std::string out;
  for (const char* p = line; *p;) {
    // A lead byte is paired only with a following non-null byte, so a lone lead byte at the end of
    // the line is copied by itself.
    if (IsLeadByte((unsigned char)*p) && p[1]) {
      out.append(p, 2);
      p += 2;
    } else if (p[0] == '\\' && p[1] == 'n') {
      out += '\n';
      p += 2;
    } else {
      out += *p++;
    }
  }
  return out;
}

}  // namespace

CSceneTelop::CSceneTelop()
    : m_bNoBG(true),
      m_bFinished(false),
      m_bFadeIn(false),
      m_bFadeOut(false),
      m_bWait(false),
      m_bKeyWait(false),
      m_dwWaitEnd(0),
      m_lpBG(new CFastPlane),
      m_lpCutIn(new CFastPlane),
      m_nCutInPhase(0),
      m_nCutInX(0),
      m_nCutInY(0),
      m_nLinePhase{},
      m_nTextY(452),
      m_nWriteLine(0),
      m_nTopLine(0),
      m_nStepCount(0),
      m_nEndCount(0),
      m_nLayerPhase{},
      m_bLayerScroll{},
      m_nLayerX{},
      m_nLayerY{},
      m_nLayerSpeedX{},
      m_nLayerSpeedY{},
      m_lpTarget(nullptr) {
  m_WaitMarkCounter.m_bRoundTrip = true;
}

// Music started by #music loops, so it is stopped when the scene is destroyed.
CSceneTelop::~CSceneTelop() { m_Music.Stop(); }

const std::string& CSceneTelop::GetLineText(int slot) const {
  // The mask wraps any slot into the ring, which holds only while kLines is a power of two.
  return const_cast<CTextFastPlane&>(m_TextLine[slot & (kLines - 1)]).GetFont()->GetText();
}

// Drawing goes to the plane OnDraw was given, or to the app's back plane outside OnDraw.
CAbstractPlane* CSceneTelop::Target() { return m_lpTarget ? m_lpTarget : GetBackPlane(m_lpAppMain); }

void CSceneTelop::OnInit() {
  CAppMain* app = m_lpAppMain;
  SetFrameRate(app, 26);
  m_bFadeIn = m_bFadeOut = false;
  m_bNoBG = true;
  m_nTextY = 452;
  m_nWriteLine = m_nTopLine = m_nStepCount = m_nEndCount = m_nCutInPhase = 0;
  m_bWait = m_bKeyWait = false;
  for (int i = 0; i < kLayers; ++i) {
    m_nLayerPhase[i] = 0;
    m_bLayerScroll[i] = false;
    m_nLayerX[i] = m_nLayerY[i] = 0;
    m_nLayerSpeedX[i] = m_nLayerSpeedY[i] = 0;
  }
  for (int& p : m_nLinePhase) p = 0;
  // Fill colour 0 holds until the script sets another with #SetFillColor.
  if (auto* back = static_cast<CFastPlane*>(GetBackPlane(app))) back->SetFillColor(0);
  // Opening the script also runs it up to its first wait or text line.
  if (OpenScript("data/scenario/telop.ssf") != 0) ErrorLog.Out(SJ("CSceneTelop::OnInitでスクリプトの読み込みに失敗"));
  CSpriteMotion* sprite = app->GetSpriteLoader() ? app->GetSpriteLoader()->GetSprite(1) : nullptr;
  if (!sprite) {
    ErrorLog.Out(SJ("CSceneTelop::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  } else {
    m_WaitMarkAnim.SetChara(sprite);
    m_WaitMarkAnim.SetMotion(24);
  }
  // The counter's value is the wait mark's blend level in OnDraw.
  m_WaitMarkCounter.Set(0, 255, 18);
  m_WaitMarkCounter.Reset();
  DisableKeys(app);
}

int CSceneTelop::OpenScript(const char* name) {
  // A read failure leaves m_bFinished and the rest of the script state as they were.
  const int r = m_Script.Read(name);
  if (r != 0) return r;
  m_bFinished = false;
  ExecuteScript();
  return 0;
}

void CSceneTelop::ExecuteScript() {
  if (m_bFinished) return;
  if (m_bWait) {
    // A timed wait ends once the clock has passed m_dwWaitEnd; the signed difference keeps the
    // test right when timeGetTime wraps. A key wait ends only in OnMove, and the next line runs on
    // the next call.
    if (!m_bKeyWait && (int32_t)(timeGetTime() - m_dwWaitEnd) > 0) m_bWait = false;
    return;
  }
  char buf[kLineBuffer];
  for (;;) {
    const int r = m_Script.ReadLineBuffer(buf, kLineBuffer);
    // Any read failure counts as the script's end, and 2 means an over-long line; m_nEndCount 1
    // starts OnMove's closing fade and is set only once.
    if (r != 0) {
      if (r == 2) ErrorLog.Out(SJ("CSceneTelop::ExecuteScriptで%d文字を超える行があります"), kLineBuffer - 1);
      if (m_nEndCount == 0) m_nEndCount = 1;
      return;
    }
    if (RunLine(buf)) return;
  }
}

bool CSceneTelop::ReadNums(CStringScanner& s, int* out, int count, const char* line) {
  for (int i = 0; i < count; ++i) {
    const char* at = s.GetCursor();
    // ReadNums fails only for a missing number; a number outside int is only reported, and the
    // line still runs.
    if (s.GetNum(&out[i]) != 0) {
      ErrorLog.Out(SJ("CSceneTelopで数値が足りない行を飛ばしました：%s"), line);
      return false;
    }
    // Read as the nearest int, which the line's own limits then hold.
    const std::string past = m_PastInts.Read(at, out[i]);
    if (!past.empty()) ErrorLog.Out(SJ("CSceneTelopで数%sがintの範囲外です：%s"), past.c_str(), line);
  }
  return true;
}

bool CSceneTelop::ReadFile(CStringScanner& s, std::string* out, const char* line) {
  // An empty quoted name counts as missing.
  if (s.GetQuotedString(*out) != 0 || out->empty()) {
    ErrorLog.Out(SJ("CSceneTelopでファイル名のない行を飛ばしました：%s"), line);
    return false;
  }
  return true;
}

bool CSceneTelop::ReadLayer(CStringScanner& s, int* index, const char* line) {
  if (!ReadNums(s, index, 1, line)) return false;
  if (*index < 0 || *index >= kLayers) {
    // An index that overflowed int was already reported by ReadNums, so it is not reported again.
    if (!m_PastInts.Any()) ErrorLog.Out(SJ("CSceneTelopでレイヤー番号(%d)が範囲外です"), *index);
    return false;
  }
  return true;
}

bool CSceneTelop::RunLine(const char* line) {
  CAppMain* app = m_lpAppMain;
  CAudioManager* audio = app ? app->GetAudioManager() : nullptr;
  CStringScanner s;
  s.SetText(line);
  // Cleared for each line, so ReadLayer's check sees only this line's numbers.
  m_PastInts.Clear();
  int cmd = eCmd_Text;
  for (int i = 0; i < eCmd_Text; ++i) {
    if (s.MatchKeyword(kKeywords[i])) {
      cmd = i;
      break;
    }
  }
  // Numbers a command does not read stay 0.
  int n[5] = {};
  std::string file;
  switch (cmd) {
    // Returning false goes on to the next line in the same call; only waits and text lines return
    // true and pause the script.
    case eCmd_Comment: return false;
    case eCmd_Black:
    case eCmd_BGClear:
      m_lpBG->Release();
      m_bNoBG = true;
      return false;
    case eCmd_BGMFadeOut: if (audio) audio->BGMFadeOut(800); return false;
    case eCmd_BGMReset:
      if (audio) {
        audio->BGMStop();
        audio->BGMFadeCancel();
      }
      return false;
    case eCmd_BGMStop: if (audio) audio->BGMStop(); return false;
    case eCmd_BGMNoLoop: if (ReadNums(s, n, 1, line) && audio) audio->BGMPlayOnce(n[0]); return false;
    case eCmd_BGM: if (ReadNums(s, n, 1, line) && audio) audio->BGMPlay(n[0]); return false;
    case eCmd_BG:
      if (ReadFile(s, &file, line)) {
        m_lpBG->Load(file, 1);
        m_bNoBG = false;
      }
      return false;
    case eCmd_Music:
      if (ReadFile(s, &file, line)) {
        m_Music.Stop();
        if (m_Music.Load(file) == 0) {
          m_Music.SetLoopMode(true);
          m_Music.Play();
        }
      }
      return false;
    case eCmd_SetFillColor:
      if (ReadNums(s, n, 3, line)) {
        // The three numbers are red, green and blue, each cut to its low byte and packed as
        // 0x00BBGGRR; e.g. 255 128 0 gives 0x0080FF.
        if (auto* back = static_cast<CFastPlane*>(GetBackPlane(app)))
          back->SetFillColor((COLORREF)((n[0] & 0xFF) | (n[1] & 0xFF) << 8 | (n[2] & 0xFF) << 16));
      }
      return false;
    case eCmd_SE:
      if (ReadNums(s, n, 1, line) && audio) {
        audio->SEPlay(n[0]);
        audio->SEFlush();
      }
      return false;
    case eCmd_Sound: if (ReadNums(s, n, 1, line) && audio) audio->SoundPlay(n[0]); return false;
    case eCmd_FadeIn:
    case eCmd_FadeOut:
      // Starting either fade restarts the timer and cancels the other.
      m_bFadeIn = cmd == eCmd_FadeIn;
      m_bFadeOut = cmd == eCmd_FadeOut;
      m_FadeTimer.Reset();
      return false;
    case eCmd_CutIn:
      if (ReadFile(s, &file, line) && ReadNums(s, n, 2, line)) {
        m_lpCutIn->Load(file);
        m_nCutInX = ClampPos(n[0]);
        m_nCutInY = ClampPos(n[1]);
        // Phase 16 starts the cut-in's fade-in, which StepPhase holds at 256 once it is reached,
        // 15 frames later.
        m_nCutInPhase = 16;
      }
      return false;
    // Phase 272 starts the fade-out; 15 steps later StepPhase reaches 512, wraps to 0, and the
    // picture is no longer drawn.
    case eCmd_CutOut: m_nCutInPhase = 272; return false;
    case eCmd_LayerIn: {
      int i = 0;
      if (!ReadLayer(s, &i, line) || !ReadFile(s, &file, line) || !ReadNums(s, n, 3, line)) return false;
      // The layer plane is created on first use and reused afterwards.
      if (!m_lpLayer[i].get()) m_lpLayer[i].Reset(CreatePlane());
      if (m_lpLayer[i].get()) m_lpLayer[i]->Load(file);
      // Layer positions are kept in 16.16 fixed point so that fractional scroll speeds add up.
      m_nLayerX[i] = (long long)ClampPos(n[0]) << 16;
      m_nLayerY[i] = (long long)ClampPos(n[1]) << 16;
      // The script chooses the start phase: 0 leaves the layer undrawn, 16 fades it in, and 256
      // holds it in its shown phase.
      m_nLayerPhase[i] = std::clamp(n[2], 0, 511);
      return false;
    }
    case eCmd_LayerOut: {
      int i = 0;
      if (ReadLayer(s, &i, line)) m_nLayerPhase[i] = 272;
      return false;
    }
    case eCmd_LayerScrollOn: {
      int i = 0;
      if (!ReadLayer(s, &i, line) || !ReadNums(s, n, 2, line)) return false;
      m_bLayerScroll[i] = true;
      m_nLayerSpeedX[i] = ScrollSpeed(n[0]);
      m_nLayerSpeedY[i] = ScrollSpeed(n[1]);
      return false;
    }
    case eCmd_LayerScrollOff: {
      int i = 0;
      if (!ReadLayer(s, &i, line)) return false;
      m_bLayerScroll[i] = false;
      m_nLayerSpeedX[i] = m_nLayerSpeedY[i] = 0;
      return false;
    }
    case eCmd_TextPos:
      // Only y is used; x is read but ignored, since DrawText centres every line.
      if (ReadNums(s, n, 2, line)) m_nTextY = ClampPos(n[1]);
      return false;
    case eCmd_TextHalf:
    case eCmd_TextClear:
      // #TextClear sets each line to a single space and restarts the ring at slot 0; #TextHalf
      // blanks the lines and keeps the ring's position.
      if (cmd == eCmd_TextClear) m_nWriteLine = m_nTopLine = 0;
      for (CTextFastPlane& t : m_TextLine) {
        t.GetFont()->SetText(cmd == eCmd_TextClear ? " " : "");
        t.UpdateText();
      }
      return false;
    case eCmd_TextScrollOn:
    // Text scrolling commands are accepted and do nothing.
    case eCmd_TextScrollOff: return false;
    case eCmd_Wait:
      if (!ReadNums(s, n, 1, line)) return false;
      m_bWait = true;
      m_bKeyWait = false;
      // A negative wait becomes 0 milliseconds.
      m_dwWaitEnd = timeGetTime() + (DWORD)std::max(n[0], 0);
      return true;
    case eCmd_KeyWait:
      m_bWait = true;
      m_bKeyWait = true;
      // A key wait has no time limit; ExecuteScript keeps it until OnMove clears m_bWait.
      m_dwWaitEnd = 0x7fffffff;
      return true;
    // Any other line is text: each backslash-n becomes a line break, and the line goes into the
    // next ring slot.
    default: AddText(Unescape(line).c_str()); return true;
  }
}

void CSceneTelop::AddText(const char* text) {
  // Writes into slot m_nWriteLine and moves it round the ring; phase 0 makes DrawText fade the new
  // line in.
  const int k = m_nWriteLine;
  CTextFont* font = m_TextLine[k].GetFont();
  font->SetText(text ? text : "");
  font->SetSize(24);
  font->SetPitch(25);
  font->SetWeight(700);
  font->SetShadowColor(0x104F44);
  font->SetColor(0xFFFFFF);
  m_TextLine[k].UpdateText();
  m_nLinePhase[k] = 0;
  m_nWriteLine = (k + 1) % kLines;
  // When the first line stands more than a pitch above the top, the block moves down a pitch and
  // the top slot is blanked and dropped, so the remaining lines keep their screen places.
  if (m_nTextY < -kLinePitch) {
    m_nTextY += kLinePitch;
    m_TextLine[m_nTopLine].GetFont()->SetText("");
    m_TextLine[m_nTopLine].UpdateText();
    m_nTopLine = (m_nTopLine + 1) % kLines;
  }
}

void CSceneTelop::StepPhase(int* phase) {
  int& p = *phase;
  // 256 is the resting phase of a shown picture; other phases step by 16.
  if (p == 256) return;
  // A phase that does not land on 256 still stops there: a picture faded in stays shown.
  if (p < 256 && p + 16 > 256)
    p = 256;
  else
    p += 16;
  // Reaching 512 ends a fade-out, and phase 0 is not drawn.
  if (p >= 512) p = 0;
}

void CSceneTelop::DrawBG(int level) {
  CAbstractPlane* target = Target();
  auto* back = dynamic_cast<CFastPlane*>(target);
  if (!back) return;
  // A missing or unloaded background clears the frame, 256 copies it opaque, and lower levels
  // blend it over a cleared frame at that ratio.
  if (m_bNoBG || !m_lpBG->IsLoaded()) {
    back->Clear();
  } else if (level == 256) {
    back->BltOpaque(m_lpBG.get(), 0, 0);
  } else {
    back->Clear();
    back->RatioBlend(m_lpBG.get(), 0, 0, std::clamp(level, 0, 255));
  }
  if (m_nCutInPhase != 0) {
    // The phase is read before stepping, so each frame draws the phase it began with.
    const int p = DrawPhase(m_nCutInPhase);
    StepPhase(&m_nCutInPhase);
    if (m_lpCutIn->IsLoaded()) Transition05(back, m_lpCutIn.get(), m_nCutInX, m_nCutInY, p, 1, 255, nullptr);
  }
  for (int i = 0; i < kLayers; ++i) {
    if (m_nLayerPhase[i] != 0) {
      const int p = DrawPhase(m_nLayerPhase[i]);
      StepPhase(&m_nLayerPhase[i]);
      if (m_lpLayer[i].get() && m_lpLayer[i]->IsLoaded())
        Transition05(back, m_lpLayer[i].get(), (int)(m_nLayerX[i] >> 16), (int)(m_nLayerY[i] >> 16), p, 1, 255,
                     nullptr);
    }
    if (!m_bLayerScroll[i]) continue;
    m_nLayerX[i] = std::clamp(m_nLayerX[i] + m_nLayerSpeedX[i], -((long long)kMaxPos << 16), (long long)kMaxPos << 16);
    m_nLayerY[i] = std::clamp(m_nLayerY[i] + m_nLayerSpeedY[i], -((long long)kMaxPos << 16), (long long)kMaxPos << 16);
    // Scrolling stops by itself once y lies within the first pixel from 0 and x is not negative.
    if (m_nLayerY[i] >= 0 && m_nLayerY[i] < 65536 && m_nLayerX[i] >= 0) m_bLayerScroll[i] = false;
    // A layer more than 480 pixels above the top is hidden.
    if (m_nLayerY[i] < -(480LL << 16)) m_nLayerPhase[i] = 0;
  }
}

void CSceneTelop::DrawText() {
  CAbstractPlane* target = Target();
  if (!target) return;
  // Lines are drawn from the top slot on, kLinePitch apart, each centred across 640 pixels; e.g.
  // width 200 gives x 220.
  for (int j = 0; j < kLines; ++j) {
    const int s = (m_nTopLine + j) % kLines;
    const int y = m_nTextY + kLinePitch * j;
    CTextFastPlane& t = m_TextLine[s];
    int w = 0, h = 0;
    if (t.IsLoaded()) t.GetSize(&w, &h);
    const int x = (640 - w) / 2;
    // A new line rises 16 a frame to 256 through one transition and is then drawn through another
    // at 256; empty lines are skipped.
    if (m_nLinePhase[s] < 256) {
      m_nLinePhase[s] = std::min(m_nLinePhase[s] + 16, 256);
      if (w > 0) Transition56(target, &t, x, y, m_nLinePhase[s], 1, 255, nullptr);
    } else if (w > 0) {
      Transition54(target, &t, x, y, 256, 1, 255, nullptr);
    }
  }
}

int CSceneTelop::OnDraw(CAbstractPlane* plane) {
  m_lpTarget = plane;
  // Once finished, only the background pass runs, and with m_bNoBG set by OnMove it clears the
  // frame.
  if (m_bFinished) {
    DrawBG(256);
    m_lpTarget = nullptr;
    return 0;
  }
  // The background is normally blended at 190 of 256, and fades never take it above that level.
  int level = 190;
  if (m_bFadeIn || m_bFadeOut) {
    // f is the fade's progress in 256ths of kFadeMs, capped so the cast stays in int; e.g. halfway
    // gives 128 for either fade. Past 256 nothing is drawn until OnMove ends the fade.
    const int f = (int)std::min<long long>((long long)m_FadeTimer.GetElapsed() * 256 / kFadeMs, 0x10000);
    if (f > 256) {
      m_lpTarget = nullptr;
      return 0;
    }
    level = std::min(m_bFadeIn ? f : 256 - f, 190);
  }
  DrawBG(level);
  DrawText();
  if (m_bWait) {
    g_lpDrawTarget = dynamic_cast<CFastPlane*>(plane);
    BlendBltSprite(&m_WaitMarkAnim, 580, 420, m_WaitMarkCounter.Get());
    m_WaitMarkAnim.Next();
  }
  m_lpTarget = nullptr;
  return 0;
}

void CSceneTelop::LeaveToGame(CAbstractPlane* target) {
  // The game starts with scenario 1.
  m_lpAppMain->m_nScenarioNo = 1;
  SetGuard(m_lpAppMain, 15);
  StartChange(this, target, 19);
  m_lpSceneControl->JumpScene(eScene_Game);
}

int CSceneTelop::OnMove(CAbstractPlane* target) {
  CAppMain* app = m_lpAppMain;
  int mx = 0, my = 0;
  GetMouseXY(app, &mx, &my);
  bool left = false, right = false;
  GetPushed(app, &left, &right);
  // A script that finished in an earlier frame leaves at once.
  if (m_bFinished) {
    LeaveToGame(target);
    return 0;
  }
  // A click outside the guard, or keys 5 and 7 held together, ends a wait; otherwise it makes the
  // step count reach kStepFrames this frame.
  const bool advance = ((left || right) && !IsInGuard(app)) || (IsPressed(app, 5) && IsPressed(app, 7));
  if (advance) {
    if (m_bWait) {
      m_bWait = false;
      m_WaitMarkCounter.Reset();
    } else {
      m_nStepCount += kStepFrames;
    }
  }
  // Closing fade: brightness is 256 - count * 256 / 10, e.g. 231 at count 1 and 26 at count 9. At
  // count 10 the scene finishes with brightness restored and the background, cut-in and BGM
  // released.
  if (m_nEndCount > 0) {
    CFastDraw* draw = app->GetFastDraw();
    if (draw) draw->SetBrightness(256 - m_nEndCount * 256 / 10);
    if (++m_nEndCount >= 10) {
      m_bFinished = true;
      if (CAbstractPlane* back = GetBackPlane(app)) back->Clear();
      if (draw) draw->SetBrightness(256);
      if (CAudioManager* audio = app->GetAudioManager()) audio->BGMStop();
      m_lpBG->Release();
      m_lpCutIn->Release();
      m_bNoBG = true;
    }
  }
  // While a fade runs, the script is held; once the fade passes kFadeMs, a fade-out also drops the
  // background, and the script goes on at once.
  if (m_bFadeIn || m_bFadeOut) {
    const long long f = (long long)m_FadeTimer.GetElapsed() * 256 / kFadeMs;
    if (f > 256) {
      if (m_bFadeOut) {
        m_lpBG->Release();
        m_bNoBG = true;
      }
      m_bFadeIn = m_bFadeOut = false;
      ExecuteScript();
      return 0;
    }
  }
  // Otherwise the script takes a step every kStepFrames frames.
  if (++m_nStepCount >= kStepFrames) {
    m_nStepCount = 0;
    ExecuteScript();
  }
  if (m_bFinished) {
    LeaveToGame(target);
  } else if (app->m_bBackToTitle) {
    app->m_bBackToTitle = false;
    app->m_nScenarioNo = 0;
    SetGuard(app, 15);
    StartChange(this, target, 19);
    m_lpSceneControl->JumpScene(eScene_Title);
  } else {
    // The wait mark's counter advances only while the scene stays.
    m_WaitMarkCounter.Inc();
  }
  return 0;
}
