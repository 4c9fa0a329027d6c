/*
 * Runs the option screen. OnInit loads the background and gives the option sprite's motions to the
 * cursor, mark and part animations, and it records the audio settings on entry. OnMove turns
 * up/down and left/right presses into MoveUpDown and MoveLeftRight, which change the app's level
 * and option values or the audio volumes at once. OnDraw shows them each frame as sprite parts.
 * Keys 5 to 8 call Leave, which applies the BGM mode, releases BGM or sounds whose volume changed,
 * copies the choices into the settings record and returns to the calling scene.
 */
#include "game/scenes/CSceneOption.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameSetting.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "engine/sprite/CSpriteLoader.h"
#include "engine/sprite/SpriteDraw.h"
#include "platform/sjis.h"

#include <algorithm>

using namespace scene_support;

namespace {

// Cursor y for each of the eight rows while no switch is selected.
const int kRowY[CSceneOption::kRows] = {80, 120, 186, 228, 266, 304, 340, 400};
// Cursor, label and value positions of row 1's four switches, laid out two by two.
const POINT kSwitchCursor[4] = {{278, 120}, {438, 120}, {278, 152}, {438, 152}};
const POINT kSwitchLabel[4] = {{310, 120}, {470, 120}, {310, 152}, {470, 152}};
const POINT kSwitchValue[4] = {{360, 120}, {520, 120}, {360, 152}, {520, 152}};

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// Draws part n when it is one of the parts, then steps it.
void DrawPart(CGameSpriteAnimation* parts, int n, int x, int y) {
  if (n < 0 || n >= CSceneOption::kParts) return;
  BltSprite(&parts[n], x, y);
  parts[n].Next();
}

}  // namespace

CSceneOption::CSceneOption()
    : m_lpPlane(new CFastPlane),
      m_nRow(0),
      m_nSwitch(-1),
      m_nBGMModeAtStart(0),
      m_nBGMMode(0),
      m_nBGMVolumeAtStart(0),
      m_nSEVolumeAtStart(0) {}

void CSceneOption::OnInit() {
  CAppMain* app = m_lpAppMain;
  SetFrameRate(app, app->m_nFrameRate);
  m_nRow = 0;
  LoadPicture(m_lpPlane.get(), "data/images/option/option_bg.bmp", nullptr);
  CSpriteMotion* sprite = app->GetSpriteLoader() ? app->GetSpriteLoader()->GetSprite(99) : nullptr;
  if (!sprite) {
    ErrorLog.Out(SJ("CSceneOption::OnInitでSPRITE_OPTIONPARTSのロードに失敗"));
  } else {
    // OnDraw uses the part indices as follows: 0-3 switch labels, 4-5 switch values 0 and 1, 6-9
    // time mode, 10-12 frame-rate mode, 13-15 BGM mode, and 16-17 volume marks.
    auto take = [sprite](CGameSpriteAnimation& a, int motion) {
      a.SetChara(sprite);
      a.SetMotion(motion);
    };
    take(m_Cursor, 1);
    take(m_Mark, 0);
    for (int i = 0; i < 4; ++i) take(m_Part[i], 2 + i);
    take(m_Part[4], 14);
    take(m_Part[5], 15);
    for (int i = 0; i < 4; ++i) take(m_Part[6 + i], 10 + i);
    for (int i = 0; i < 3; ++i) take(m_Part[10 + i], 9 + i);
    for (int i = 0; i < 3; ++i) take(m_Part[13 + i], 6 + i);
    take(m_Part[16], 16);
    take(m_Part[17], 17);
  }
  if (CAudioManager* audio = app->GetAudioManager()) {
    // The values on entry let Leave tell which audio settings changed; the BGM mode is edited in
    // m_nBGMMode and applied only on leaving.
    m_nBGMModeAtStart = m_nBGMMode = audio->m_nBGMMode;
    m_nBGMVolumeAtStart = audio->m_nBGMVolume;
    m_nSEVolumeAtStart = audio->m_nSEVolume;
  }
  m_nSwitch = -1;
  ShowCursor(app, false);
  DisableKeys(app);
}

int CSceneOption::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  CAppMain* app = m_lpAppMain;
  g_lpDrawTarget = dynamic_cast<CFastPlane*>(plane);
  if (m_lpPlane->IsLoaded()) plane->BltOpaque(m_lpPlane.get(), 0, 0);
  // Level 0 to 5 shows one to six marks 32 pixels apart, e.g. level 2 at x 310, 342, 374; the mark
  // animation steps once per mark drawn.
  const int level = Clamp(app->m_nLevel, 0, 5);
  for (int i = 0; i <= level; ++i) {
    BltSprite(&m_Mark, 310 + 32 * i, 80);
    m_Mark.Next();
  }
  for (int k = 0; k < 4; ++k) DrawPart(m_Part, k, kSwitchLabel[k].x, kSwitchLabel[k].y);
  // Values outside their range (the switches hold any int) pick no picture.
  for (int k = 0; k < 4; ++k) {
    const int v = app->m_nOption[k];
    if (v == 0 || v == 1) DrawPart(m_Part, 4 + v, kSwitchValue[k].x, kSwitchValue[k].y);
  }
  if (app->m_nOption[2] >= 0 && app->m_nOption[2] <= 3) DrawPart(m_Part, 6 + app->m_nOption[2], 320, 186);
  if (app->m_nOption[3] >= 0 && app->m_nOption[3] <= 2) DrawPart(m_Part, 10 + app->m_nOption[3], 320, 228);
  if (m_nBGMMode >= 0 && m_nBGMMode <= 2) DrawPart(m_Part, 13 + m_nBGMMode, 304, 266);
  if (CAudioManager* audio = app->GetAudioManager()) {
    // Ten marks per volume row: the first m_nBGMVolume use part 16 and the rest part 17, so volume
    // 3 gives three part-16 marks and seven part-17 marks.
    for (int i = 0; i < 10; ++i) DrawPart(m_Part, i < audio->m_nBGMVolume ? 16 : 17, 304 + 32 * i, 304);
    for (int i = 0; i < 10; ++i) DrawPart(m_Part, i < audio->m_nSEVolume ? 16 : 17, 304 + 32 * i, 340);
  }
  // m_nSwitch -1 puts the cursor on a row; 0 to 3, the only other values MoveLeftRight allows, put
  // it on a switch.
  if (m_nSwitch < 0)
    BltSprite(&m_Cursor, 64, kRowY[Clamp(m_nRow, 0, kRows - 1)]);
  else
    BltSprite(&m_Cursor, kSwitchCursor[m_nSwitch].x, kSwitchCursor[m_nSwitch].y);
  m_Cursor.Next();
  return 0;
}

void CSceneOption::MoveUpDown(int d) {
  CAppMain* app = m_lpAppMain;
  CAudioManager* audio = app->GetAudioManager();
  // Without a selected switch, up/down moves between the rows, stopping at the ends, and plays
  // sound effect 0.
  if (m_nSwitch < 0) {
    m_nRow = Clamp(m_nRow + d, 0, kRows - 1);
    if (audio) audio->SEReplay(0);
    return;
  }
  // With a switch selected, up/down flips that option between 0 and 1, wrapping: 1 plus 1 gives 0,
  // and 0 minus 1 gives 1.
  int& v = app->m_nOption[m_nSwitch];
  v += d;
  if (d > 0 && v > 1) v = 0;
  if (d < 0 && v < 0) v = 1;
  if (audio) audio->SEReplay(1);
}

void CSceneOption::MoveLeftRight(int d) {
  CAppMain* app = m_lpAppMain;
  CAudioManager* audio = app->GetAudioManager();
  if (audio) audio->SEReplay(1);
  // Left/right changes the current row's value within its range; on row 1 it moves between the row
  // itself (-1) and the four switches, and row 7 ignores it.
  switch (m_nRow) {
    case 0: app->m_nLevel = Clamp(app->m_nLevel + d, 0, 5); break;
    case 1: m_nSwitch = Clamp(m_nSwitch + d, -1, 3); break;
    case 2: app->m_nOption[2] = Clamp(app->m_nOption[2] + d, 0, 3); break;
    case 3: app->m_nOption[3] = Clamp(app->m_nOption[3] + d, 0, 2); break;
    case 4: m_nBGMMode = Clamp(m_nBGMMode + d, 0, 2); break;
    case 5:
      if (audio) {
        audio->m_nBGMVolume = Clamp(audio->m_nBGMVolume + d, 0, 10);
        // BGM volume is applied at once in centibels; sound-effect volume is only stored here.
        audio->SetBGMVolume(CAudioManager::VolumeToCentiBel(audio->m_nBGMVolume));
      }
      break;
    case 6:
      if (audio) audio->m_nSEVolume = Clamp(audio->m_nSEVolume + d, 0, 10);
      break;
    default: break;
  }
}

int CSceneOption::OnMove(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  if (IsJustPressed(app, 1)) MoveUpDown(-1);
  if (IsJustPressed(app, 2)) MoveUpDown(+1);
  if (IsJustPressed(app, 3)) MoveLeftRight(-1);
  if (IsJustPressed(app, 4)) MoveLeftRight(+1);
  if (IsJustPressed(app, 5) || IsJustPressed(app, 6) || IsJustPressed(app, 7) || IsJustPressed(app, 8))
    Leave(plane);
  return 0;
}

void CSceneOption::Leave(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  CAudioManager* audio = app->GetAudioManager();
  if (audio) {
    audio->SEReplay(1);
    // BGM is stopped before the new mode is stored, and only when the mode differs from the one on
    // entry.
    if (m_nBGMMode != m_nBGMModeAtStart) {
      audio->BGMStop();
      audio->m_nBGMMode = m_nBGMMode;
    }
    if (audio->m_nBGMVolume != m_nBGMVolumeAtStart) audio->BGMRelease();
    if (audio->m_nSEVolume != m_nSEVolumeAtStart) audio->SoundRelease();
  }
  // Frame-rate mode 1 means 30 frames per second; any other value means 60.
  app->m_nFrameRate = app->m_nOption[3] == 1 ? 30 : 60;
  if (CGameSetting* setting = app->GetSetting()) {
    setting->m_nTimeMode = app->m_nOption[2];
    setting->m_nFpsMode = app->m_nOption[3];
    setting->m_nPadType = app->m_nPadType;
    if (audio) {
      setting->m_nBGMMode = audio->m_nBGMMode;
      setting->m_bUseSE = audio->m_bSE != 0;
      setting->m_nBGMVolume = audio->m_nBGMVolume;
      setting->m_nSEVolume = audio->m_nSEVolume;
    }
  }
  // Goes back to whichever scene opened the option screen.
  StartChange(this, plane, 19);
  m_lpSceneControl->ReturnScene();
}
