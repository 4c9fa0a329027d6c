/*
 * Runs one scenario file through the interpreter m_ScenarioDraw. OnInit hands it the game object's
 * caches, audio, input and a condition query, creates the interface objects it drives, and opens
 * the scenario numbered by m_nScenarioNo. Each OnMove advances the interpreter and objects, then
 * passes input to it unless a page already turned. A finished scenario either restarts in demo
 * play or goes through OnEnd, which removes all objects and, for scenario 0, jumps to the title;
 * otherwise the scene waits for m_bBackToTitle.
 */
#include "game/scenes/CSceneGame.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneCache.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/CSpriteLoader.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameKey.h"
#include "game/app/CGameMouse.h"
#include "game/scenario/CMessageTextAA.h"
#include "game/effects/CMyEffectFactory.h"
#include "game/scenario/CMyScenarioQuery.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectShake.h"
#include "game/objects/CObjectThrust.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectCourt.h"
#include "game/objects/IObjectMessageWindow.h"
#include "game/objects/IObjectNamePlate.h"
#include "game/objects/IObjectSelect.h"
#include "game/objects/IObjectSentiment.h"
#include "game/objects/IObjectShake.h"
#include "game/objects/IObjectThrust.h"
#include "game/objects/ObjectType.h"
#include "platform/sjis.h"

#include <climits>

using namespace scene_support;

const char* const s_ScenarioFileTable[] = {"data/scenario/taikenban.html", nullptr};

namespace {

// The null entry ends the table and is not counted, so this is 2 - 1 = 1 and only scenario 0
// opens.
constexpr int kScenarioCount = (int)(sizeof s_ScenarioFileTable / sizeof s_ScenarioFileTable[0]) - 1;
constexpr int kNextMarkMotion = 24;
constexpr int kEndGuard = 15;
constexpr int kEndTransition = 25;

// Makes an interface object in its start state, linked to the interpreter.
CGameObject* MakeObject(CAppMain* app, int nType, CMyScenarioDraw* interpreter, int x, int y, bool bVisible) {
  CGameObject* object = app->CreateObject(nType);
  if (!object) return nullptr;
  if (auto* window = dynamic_cast<CObjectWindow*>(object)) window->SetScenario(interpreter);
  object->SetPos(x, y);
  // The qualified call runs CSpriteDrawable's own SetVisible, not an override in the object's
  // class.
  object->CSpriteDrawable::SetVisible(bVisible);
  object->m_nState = CGameObject::eState_Start;
  return object;
}

}  // namespace

CSceneGame::CSceneGame() : m_lpDemoPlane(CreatePlane()) {}

CSceneGame::~CSceneGame() = default;

void CSceneGame::CreateObjects() {
  CAppMain* app = m_lpAppMain;
  CMyScenarioDraw* sd = &m_ScenarioDraw;
  for (int i = 0; i < 3; ++i) {
    CGameObject* object = MakeObject(app, OBJECT_MESSAGEWINDOW, sd, 0, 0, false);
    auto* window = dynamic_cast<IObjectMessageWindow*>(object);
    // An object that is not a message window leaves that mode's slot without a window.
    if (!window) continue;
    window->SetMode(i);
    window->SetScenario(sd);
    window->SetVisible(false);
    sd->AddMessageWindow(i, window);
  }
  if (auto* plate = dynamic_cast<IObjectNamePlate*>(MakeObject(app, OBJECT_NAMEPLATE, sd, 0, 0, true))) {
    plate->SetPos(0, 0);
    plate->SetVisible(true);
    sd->AddNamePlate(plate);
  }
  // Kept as plain pointers only for IsOverButton; ForgetObjects clears them before the objects are
  // killed.
  m_lpCourtObject = MakeObject(app, OBJECT_COURT, sd, 655, 316, true);
  sd->SetCourt(dynamic_cast<IObjectCourt*>(m_lpCourtObject));
  m_lpShakeObject = MakeObject(app, OBJECT_SHAKE, sd, 4, -76, true);
  sd->SetShake(dynamic_cast<IObjectShake*>(m_lpShakeObject));
  m_lpThrustObject = MakeObject(app, OBJECT_THRUST, sd, 466, -76, true);
  sd->SetThrust(dynamic_cast<IObjectThrust*>(m_lpThrustObject));
  sd->SetSentiment(dynamic_cast<IObjectSentiment*>(MakeObject(app, OBJECT_SENTIMENT, sd, 396, -76, true)));
  sd->SetSelect(dynamic_cast<IObjectSelect*>(MakeObject(app, OBJECT_SELECT, sd, 120, 100, false)));
}

void CSceneGame::OnInit() {
  CAppMain* app = m_lpAppMain;
  CMyScenarioDraw& sd = m_ScenarioDraw;
  SetFrameRate(app, 30);
  app->m_bBackToTitle = false;
  sd.SetTextDraw(CRingPtr<CTextDraw>(new CMessageTextAA));
  sd.SetBGLoader(CRingPtr<CPlaneCacheBase>(app->GetBGLoader(), false));
  sd.SetStandCharaLoader(CRingPtr<CPlaneCacheBase>(app->GetSCLoader(), false));
  sd.SetFaceLoader(CRingPtr<CPlaneCacheBase>(app->GetFaceLoader(), false));
  sd.SetDataLoader(CRingPtr<CPlaneCacheBase>(app->GetDataLoader(), false));
  sd.SetNamePlateLoader(CRingPtr<CPlaneCacheBase>(new CPlaneCache));
  sd.SetButtonLoader(CRingPtr<CPlaneCacheBase>(new CPlaneCache));
  if (CAudioManager* audio = app->GetAudioManager()) {
    // The audio plug-in and the sound effects' re-trigger hold were set up with the
    // caches at start-up.
    sd.SetBGMLoader(CRingPtr<CSoundLoader>(audio->GetBGMLoader(), false));
    sd.SetVoiceLoader(CRingPtr<CSoundLoader>(audio->GetVoiceLoader(), false));
    sd.SetSELoader(CRingPtr<CSELoader>(audio->GetSELoader(), false));
    sd.SetAudioManager(CRingPtr<CAudioManager>(audio, false));
  }
  sd.SetMouse(CRingPtr<CFrameMouse>(app->GetGameMouse(), false));
  sd.SetKeyInput(CRingPtr<CVirtualKeyTable>(app->GetGameKey(), false));
  sd.SetEffectFactory(CRingPtr<CScreenEffectFactory>(new CMyEffectFactory));
  // The query copies the debug flag as it is now; a later change to m_bDebug does not reach it.
  sd.SetQuery(CRingPtr<CScenarioQuery>(new CMyScenarioQuery(app->m_bDebug)));
  CreateObjects();
  sd.SetConfigFile("data/interface/layout/layout_define_full.txt");
  OpenScenario(app->m_nScenarioNo);
  if (app->m_bDemoPlay && m_lpDemoPlane) m_lpDemoPlane->Load("data/images/demo.bmp", 1);
  if (CPlaneCacheBase* names = sd.GetNamePlateLoader().get()) names->SetColorKey(0, 255, 0);
  if (auto* back = dynamic_cast<CFastPlane*>(GetBackPlane(app))) back->SetFillColor(0);
  m_nDemoCount = 0;
  // Only scenarios 0 to 4 get a demo length; for others m_nDemoCount stays 0 and the demo ends
  // only by input.
  if (app->m_bDemoPlay && app->m_nScenarioNo >= 0 && app->m_nScenarioNo < 5) {
    sd.SetDemoPlay(120, true);
    m_nDemoCount = kDemoLength[app->m_nScenarioNo];
  }
  CSpriteMotion* sprite = app->GetSpriteLoader() ? app->GetSpriteLoader()->GetSprite(1) : nullptr;
  if (!sprite) ErrorLog.Out(SJ("CSceneGame::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  // SetChara also receives a null sprite, which is logged above; the motion is set only for a real
  // one.
  m_NextMarkAnim.SetChara(sprite);
  if (sprite) m_NextMarkAnim.SetMotion(kNextMarkMotion);
  sd.SetNextMarkAnim(&m_NextMarkAnim);
  ShowCursor(app, true);
  DisableKeys(app);
}

int CSceneGame::OpenScenario(int n) {
  if (CAudioManager* audio = m_lpAppMain ? m_lpAppMain->GetAudioManager() : nullptr) {
    // Sound and caches are cleared before the range check, so even an unknown number leaves a
    // silent, empty interpreter.
    audio->GetBGMLoader()->StopCurrent();
    audio->GetSELoader()->ReleaseAllByNumber(INT_MAX);
  }
  m_ScenarioDraw.ReleaseCache();
  m_ScenarioDraw.ResetEffects();
  // 1 means there is no such scenario; a file that fails to load still returns 0, with a log line.
  if (n < 0 || n >= kScenarioCount || !s_ScenarioFileTable[n]) return 1;
  // A missing file shows nothing and ends at the first input; the reason must be known.
  if (m_ScenarioDraw.LoadScenario(s_ScenarioFileTable[n]) == 1) {
    ErrorLog.Out(SJ("CSceneGame::OpenScenarioで%sの読み込みに失敗"), s_ScenarioFileTable[n]);
  }
  return 0;
}

int CSceneGame::OnDraw(CAbstractPlane* target) {
  // Null when the target is not a CFastPlane.
  g_lpDrawTarget = dynamic_cast<CFastPlane*>(target);
  m_ScenarioDraw.OnDraw(target);
  // Object layers 3 and 4 are drawn over the scenario's picture, in that order.
  CGameObject::DrawAll(3);
  CGameObject::DrawAll(4);
  if (target && m_lpAppMain->m_bDemoPlay && m_lpDemoPlane && m_lpDemoPlane->IsLoaded()) {
    // The demo picture sits at y 16 in interface mode 1 and at y 372 otherwise.
    target->BltTransparent(m_lpDemoPlane.get(), 327, m_ScenarioDraw.m_nInterfaceMode == 1 ? 16 : 372);
  }
  return 0;
}

bool CSceneGame::IsOverButton(int x, int y) {
  // Everything the buttons draw, edges included: a click there never turns the page, and
  // their own click tests lie inside it.
  if (auto* court = dynamic_cast<CObjectCourt*>(m_lpCourtObject); court && court->IsOver(x, y)) return true;
  if (auto* thrust = dynamic_cast<CObjectThrust*>(m_lpThrustObject); thrust && thrust->IsOver(x, y)) return true;
  if (auto* shake = dynamic_cast<CObjectShake*>(m_lpShakeObject); shake && shake->IsOver(x, y)) return true;
  return false;
}

int CSceneGame::OnMove(CAbstractPlane* target) {
  CAppMain* app = m_lpAppMain;
  int mx = -1, my = -1;
  GetMouseXY(app, &mx, &my);
  // The result is dropped; this takes any turn flag left from before, so the check below sees only
  // turns from this frame's moves.
  m_ScenarioDraw.TakePageTurned();
  CGameObject::UpdateStates();
  m_ScenarioDraw.OnMove(target);
  CGameObject::UpdateStates();
  CGameObject::MoveAll();
  CRegisteredObject::DeleteDead();
  if (m_bEnded) {
    // The scenario is over and its objects are gone; only the way back to the title is left.
    if (app->m_bBackToTitle) {
      app->m_bBackToTitle = false;
      StartChange(this, target, kEndTransition);
      m_lpSceneControl->JumpScene(eScene_Title);
    }
    return 0;
  }
  // The guard holds back input and also pauses the demo countdown below.
  if (IsInGuard(app)) return 0;

  // A page an object, a wait or the wheel turned this frame is not turned again by the
  // same click.
  if (!m_ScenarioDraw.TakePageTurned()) {
    int r = 0;
    // While the picture shows alone no button takes a click: one on their place is the click
    // that brings the scene back.
    if (m_ScenarioDraw.IsShowScene() && IsOverButton(mx, my)) {
      // Clicks on the buttons are theirs; keys still read the text.
      CRingPtr<CFrameMouse> mouse = m_ScenarioDraw.GetMouse();
      // The saved mouse is put back right after, before anything else reads it.
      m_ScenarioDraw.SetMouse(CRingPtr<CFrameMouse>());
      r = m_ScenarioDraw.OnInput();
      m_ScenarioDraw.SetMouse(mouse);
    } else {
      r = m_ScenarioDraw.OnInput();
    }
    // A non-zero result ends the scenario: demo play reopens the same one, and a normal game goes
    // to OnEnd.
    if (r != 0) {
      if (app->m_bDemoPlay) {
        OpenScenario(app->m_nScenarioNo);
      } else {
        OnEnd(target);
      }
      return 0;
    }
  }

  if (app->m_bDemoPlay) {
    // Counts OnMove turns outside the guard. A count of 1 reaches 0 this turn and ends the demo,
    // while a count of 0 never counts down.
    if (m_nDemoCount > 0 && --m_nDemoCount == 0) {
      app->m_bDemoPlay = false;
      app->m_bBackToTitle = true;
    }
    CGameKey* key = app->GetGameKey();
    CGameMouse* mouse = app->GetGameMouse();
    bool stop = false;
    // A live press of any input from 5 to 8, or of either mouse button, stops the demo at once.
    for (int k = 5; k <= 8 && key; ++k) stop |= key->IsJustPressedLive(k);
    if (mouse) stop |= mouse->IsLButtonLive() || mouse->IsRButtonLive();
    if (stop) {
      app->m_bDemoPlay = false;
      app->m_bBackToTitle = true;
    }
  }
  // The sound effects requested this frame start in the main loop's update.
  if (app->m_bBackToTitle) OnEnd(target);
  return 0;
}

void CSceneGame::ForgetObjects() {
  m_ScenarioDraw.ClearObjects();
  // Cleared before KillAll in OnEnd deletes the objects, so IsOverButton never reaches a deleted
  // one.
  m_lpCourtObject = nullptr;
  m_lpThrustObject = nullptr;
  m_lpShakeObject = nullptr;
}

void CSceneGame::OnEnd(CAbstractPlane* target) {
  // Runs once; later calls, such as one from a second back-to-title request, return at once.
  if (m_bEnded) return;
  m_bEnded = true;
  CAppMain* app = m_lpAppMain;
  if (CAudioManager* audio = app->GetAudioManager()) audio->GetVoiceLoader()->StopCurrent();
  for (int v : m_ScenarioDraw.m_anGameOption) {
    // Each option value from 1 up to below kFlagCount marks that flag; these are the same flags
    // CSceneGallery::IsSeen reads to unlock pictures. Values of 0 and out-of-range values are
    // skipped.
    if (v >= 1 && v < CAppMain::kFlagCount) app->m_bFlag[v] = true;
  }
  ForgetObjects();
  CRegisteredObject::KillAll(0);
  CRegisteredObject::DeleteDead();
  SetGuard(app, kEndGuard);
  // Cleared so that only a later request reaches the back-to-title branch of OnMove.
  app->m_bBackToTitle = false;
  // Scenario 0 leaves at once; any other scenario stays ended until m_bBackToTitle is set again.
  if (app->m_nScenarioNo == 0) {
    StartChange(this, target, kEndTransition);
    m_lpSceneControl->JumpScene(eScene_Title);
  }
}
