/*
 * Runs the game in one call. Execute sets up the screen and the mouse pointer, points the sound
 * and picture caches at their list files, and builds the debug label, key table, object factory
 * and scene controller as locals that it publishes through member pointers. It then loops a frame
 * at a time until Escape, the transition, the scene controller or the message pump ends the loop.
 * Afterwards it ends all registered objects and detaches the play record and the transition from
 * those locals. The constructor builds the owned helpers and copies the settings record into
 * members.
 */
#include "game/app/CAppMain.h"

#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CApplication.h"
#include "engine/foundation/CDebugOut.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/FatalErrorBox.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/text/CFrameRateLayer.h"
#include "engine/text/CTextFastPlane.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameKey.h"
#include "game/app/CGameMouse.h"
#include "game/app/CGameSetting.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/app/CMyWindowHook.h"
#include "game/app/CPlayRecord.h"
#include "game/scenes/CScene.h"
#include "game/scenes/CSceneControl.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CMyObjectFactory.h"
#include "game/objects/CRegisteredObject.h"
#include "engine/sprite/CSpriteLoader.h"
#include "platform/kernel.h"
#include "platform/sjis.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreenBpp = 16;
// Virtual key 0, which the game key table binds to Escape; pressing it ends the main loop.
constexpr int kEscKey = 0;
constexpr int kSEHold = 3;
constexpr int kDebugLabelX = 400;
constexpr int kDebugLabelY = 0;
constexpr int kDebugLabelSize = 32;
constexpr const char* kPointerFile = "data/images/pointer.bmp";
constexpr const char* kAudioPlugIn = "sound/plugin/sound.dll";

// Forgets a pointer into Execute's frame when the frame ends, however it ends.
template <class T>
struct ClearOnExit {
  // This holds a reference to the member itself, so the destructor nulls the member and not a copy
  // of it.
  T*& ref;
  ~ClearOnExit() { ref = nullptr; }
};

}  // namespace

// Execute returns at once while m_lpApp is still null, so the application must be set before
// Execute is called.
CAppMain::CAppMain()
    : m_lpApp(nullptr),
      m_lpFastDraw(new CFastDraw),
      m_SpriteLoader(new CSpriteLoader),
      m_AudioManager(new CAudioManager),
      m_lpGameKey(nullptr),
      m_GameMouse(new CGameMouse),
      m_lpFrameRateLayer(nullptr),
      m_lpObjectFactory(nullptr),
      m_lpSceneControl(nullptr),
      m_WindowHook(new CMyWindowHook(this)),
      m_Setting(new CGameSetting),
      m_PlayRecord(new CPlayRecord),
      m_bDebug(false),
      m_nLevel(2),
      m_nOption{0, 0, 0, 0},
      m_nFrameRate(30),
      m_nPadType(0),
      m_nNextBase{0, 0},
      m_nScenarioNo(0),
      m_nGalleryNo(0),
      m_nVoiceSeq{-1, 0, 0},
      m_bFlag{},
      m_bStageFlag{false, false},
      m_bStageEnemyFlag(false),
      m_nStageLevel(255),
      m_bBackToTitle(false),
      m_lpObject{nullptr, nullptr},
      m_bPause(false),
      m_nPauseTime(0),
      m_lpPauseOwner(nullptr),
      m_nNextIndex(0),
      m_bDemoPlay(false) {
  // Runs last because it dereferences m_Setting and m_AudioManager, and both are built above it in
  // declaration order.
  ApplySetting();
}

CAppMain::~CAppMain() {
  // The draw target is the back plane of the screen that goes with this object.
  if (m_lpFastDraw && g_lpDrawTarget == m_lpFastDraw->GetSecondary()) g_lpDrawTarget = nullptr;
}

CMySceneFactory* CAppMain::NewSceneFactory() { return new CMySceneFactory(this); }

CGameObject* CAppMain::CreateObject(int nType) {
  if (!m_lpObjectFactory) return nullptr;
  // The member points at a ring pointer that is local to Execute; a copy of it is used and tested,
  // because that ring pointer may be empty.
  CRingPtr<CMyObjectFactory> factory = *m_lpObjectFactory;
  return factory ? factory->CreateObject(nType) : nullptr;
}

CGameObject* CAppMain::GetObjectPtr(int n) { return (n == 0 || n == 1) ? m_lpObject[n] : nullptr; }

// Points each of the four audio caches at its list file and adds the decoder plug-in to each one.
// Only the music cache streams, and the effect cache gets a hold of 3. Always returns 0.
int CAppMain::LoadSoundLists() {
  CAudioManager& audio = *m_AudioManager;
  audio.GetBGMLoader()->SetListFile("data/interface/bgm_define.txt");
  audio.GetBGMLoader()->SetStream(true);
  audio.GetBGMLoader()->GetReaderFactory()->AddPlugIn(kAudioPlugIn);
  audio.GetSoundLoader()->SetListFile("data/interface/sound_define.txt");
  audio.GetSoundLoader()->GetReaderFactory()->AddPlugIn(kAudioPlugIn);
  audio.GetSELoader()->SetListFile("data/interface/se_define.txt");
  audio.GetSELoader()->GetReaderFactory()->AddPlugIn(kAudioPlugIn);
  audio.GetSELoader()->SetHold(kSEHold);
  audio.GetVoiceLoader()->SetListFile("data/interface/voice_define.txt");
  audio.GetVoiceLoader()->GetReaderFactory()->AddPlugIn(kAudioPlugIn);
  return 0;
}

// Points the sprite cache and the five plane caches at their list files. Always returns 0.
int CAppMain::LoadPictureLists() {
  m_SpriteLoader->SetListFile("data/interface/sprite_define.txt");
  m_BGLoader.SetListFile("data/interface/bg_define.txt");
  m_SCLoader.SetListFile("data/interface/sc_define.txt");
  m_FaceLoader.SetListFile("data/interface/face_define.txt");
  m_SamLoader.SetListFile("data/interface/sam_define.txt");
  m_DataLoader.SetListFile("data/interface/data_define.txt");
  return 0;
}

bool CAppMain::SetUpScreen() {
  // The frame rate is taken from the member, which is 30 unless it is changed before Execute; the
  // main loop waits on this timer.
  m_FrameRateTimer.SetFrameRate(m_nFrameRate);
  CFastDraw& draw = *m_lpFastDraw;
  draw.SetDisplay(true, kScreenWidth, kScreenHeight, kScreenBpp);
  // Without DirectDraw the user sees a fatal box; the missing surfaces below are only logged.
  if (!draw.GetDirectDraw()->Get()) {
    FatalErrorBox(SJ("DirectDrawが見つかりません"),
                  SJ("DirectDrawが見つからないの（：：）\nDirectX5以上をインストールしてくださいな。"));
    return false;
  }
  // A created surface is no loaded picture, so the test is whether a surface exists.
  if (!draw.GetPrimary()->GetSurface()) {
    ErrorLog.Out(SJ("CAppMainで、PrimarySurfaceの作成に失敗"));
    return false;
  }
  if (!draw.GetSecondary()->GetSurface()) {
    ErrorLog.Out(SJ("CAppMainで、SecondarySurfaceの作成に失敗"));
    return false;
  }
  if (!draw.GetDirectDraw()->IsEmulationOnly())
    ErrorLog.Out(SJ("CAppMainで、DirectDrawのエミュレーションに失敗"));
  // The back plane becomes the global draw target, and the destructor clears it again.
  g_lpDrawTarget = draw.GetSecondary();
  // The menu shows the mode the game started in, as it does after every change.
  if (m_WindowHook) m_WindowHook->ShowScreenMode();
  return true;
}

bool CAppMain::SetUpPointer() {
  CRingPtr<CAbstractPlane> plane(new CFastPlane);
  // Any result other than 0 counts as failure, and that value is written into both logs.
  const int r = plane->Load(kPointerFile, 0);
  if (r != 0) {
    const char* format = SJ("CAppMainで、%sの読み込みに失敗しました。:%d");
    CDebugOut::Out(format, kPointerFile, r);
    // The window closes again at once; the log says why.
    ErrorLog.Out(format, kPointerFile, r);
    return false;
  }
  plane->SetColorKeyPos(1, 0);
  m_MouseLayer.SetCursorPlane(plane, 0, 0);
  return true;
}

void CAppMain::Execute() {
  // Each step is tried only after the one before it succeeds. For example, when the screen fails,
  // no pointer is loaded and no list file is set.
  if (!m_lpApp || !SetUpScreen() || !SetUpPointer()) return;
  LoadSoundLists();
  LoadPictureLists();

  // The label is built once, before the loop, and is drawn only while debug mode is on.
  CTextFastPlane debugLabel;
  CTextFont::SetTextF(debugLabel.GetFont(), "%s", SJ("デバッグモード"));
  debugLabel.GetFont()->SetSize(kDebugLabelSize);
  debugLabel.UpdateText();

  CFrameRateLayer frameRateLayer(&m_FrameRateTimer);
  m_lpFrameRateLayer = &frameRateLayer;
  // Each guard is declared after its object, so it clears the member before that object is
  // destroyed; a member never points at a dead local.
  ClearOnExit<CFrameRateLayer> layerGone{m_lpFrameRateLayer};
  frameRateLayer.SetEnable(m_bDebug);

  CGameKey key(0, 0);
  m_lpGameKey = &key;
  ClearOnExit<CGameKey> keyGone{m_lpGameKey};
  // The play record reads this local key table and the owned mouse; the shutdown step detaches
  // both.
  m_PlayRecord->SetInput(&key, m_GameMouse.get());

  CRingPtr<CMyObjectFactory> objectFactory(new CMyObjectFactory(this));
  m_lpObjectFactory = &objectFactory;
  ClearOnExit<CRingPtr<CMyObjectFactory>> factoryGone{m_lpObjectFactory};

  CSceneControl sceneControl{CRingPtr<CMySceneFactory>(NewSceneFactory())};
  m_lpSceneControl = &sceneControl;
  ClearOnExit<CSceneControl> controlGone{m_lpSceneControl};
  // The controller starts at the logo scene before the transition gets it, so the first frame
  // already has a scene.
  sceneControl.JumpScene(eScene_Logo);
  m_ScreenTransition.SetSceneControl(CRingPtr<CSceneControl>(&sceneControl, false));

  // Seeds the generator with the millisecond clock, so each run gives different numbers.
  m_Random.SetSeed(timeGetTime());

  RunMainLoop(key, sceneControl, &debugLabel);

  // Game objects are ended and freed while the factory, the controller and the key table still
  // exist.
  CRegisteredObject::KillAll(0);
  CRegisteredObject::DeleteDead();
  // Nothing may keep pointing into this frame once it is gone.
  m_PlayRecord->SetInput(nullptr, nullptr);
  m_ScreenTransition.SetSceneControl(CRingPtr<CSceneControl>());
}

// Each frame runs in this order: pump messages, read the mouse and keys, clear the replay keys,
// check for Escape, draw through the transition, check for the scene's end, add the debug label,
// draw the screen, update the sound effects, and wait for the next frame.
void CAppMain::RunMainLoop(CGameKey& key, CSceneControl& sceneControl, CAbstractPlane* debugLabel) {
  CFastDraw& draw = *m_lpFastDraw;
  while (m_lpApp->PumpMessages()) {
    m_GameMouse->Update();
    key.Update();
    // Replay keys last one frame only. They are zeroed after the devices are read and before the
    // scenes run, so whatever sets them must set them again every frame.
    key.ClearReplay();
    // Escape is checked before any drawing, so the frame in which it is pressed is never shown.
    if (key.IsJustPressed(kEscKey)) break;
    // A non-zero result from the transition's draw ends the game.
    if (m_ScreenTransition.Draw(draw.GetSecondary()) != 0) break;
    if (sceneControl.IsEnd()) break;
    if (m_bDebug) draw.GetSecondary()->BltTransparent(debugLabel, kDebugLabelX, kDebugLabelY);
    draw.OnDraw(nullptr, true);
    m_AudioManager->GetSELoader()->Update();
    // Paces the loop to the timer's frame rate.
    m_FrameRateTimer.WaitNextFrame();
  }
}

// Flags beyond the length of the setting's flag list come out false. For example, a 10-entry list
// leaves flags 10 to 84 false.
void CAppMain::ApplySetting() {
  CGameSetting& setting = *m_Setting;
  setting.ClearFlags();
  for (int i = 0; i < kFlagCount; ++i)
    m_bFlag[i] = (size_t)i < setting.m_Flags.size() && setting.m_Flags[(size_t)i] != 0;
  // Only option slots 2 and 3 come from the settings; slots 0 and 1 keep the values they were
  // constructed with.
  m_nOption[2] = setting.m_nTimeMode;
  m_nOption[3] = setting.m_nFpsMode;
  m_nPadType = setting.m_nPadType;
  // The voice switch and volume keep the audio manager's own defaults.
  CAudioManager& audio = *m_AudioManager;
  audio.m_nBGMMode = setting.m_nBGMMode;
  // The boolean switch is stored as the byte 1 or 0.
  audio.m_bSE = setting.m_bUseSE ? 1 : 0;
  audio.m_nBGMVolume = setting.m_nBGMVolume;
  audio.m_nSEVolume = setting.m_nSEVolume;
  audio.m_nCDDrive = setting.m_nCDDADrive;
}
