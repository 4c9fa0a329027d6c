#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CStepCounter.h"
#include "engine/foundation/CWindowHook.h"
#include "engine/text/CScenarioDraw.h"
#include "game/app/CAudioManager.h"
#include "game/objects/IObjectCourt.h"
#include "game/objects/IObjectMessageWindow.h"
#include "game/objects/IObjectNamePlate.h"
#include "game/objects/IObjectSelect.h"
#include "game/objects/IObjectSentiment.h"
#include "game/objects/IObjectShake.h"
#include "game/objects/IObjectThrust.h"
#include "game/objects/IScenarioInterpreter.h"

#include <string>
#include <vector>

class CMyScenarioQuery;
class CSpriteAnimation;

// The game's scenario interpreter: the engine's drawer with the courtroom command tags,
// the entry points the interface objects report back through, sound through the audio
// manager, its own placement of standing characters and name plates, a page wait and an
// input gate that objects can start, the game over of an empty gauge and the mouse wheel.
class CMyScenarioDraw : public CScenarioDraw, public CWindowHook, public IScenarioInterpreter {
 public:
  // Nested label jumps (a label page that jumps again) beyond this are refused.
  static constexpr int kMaxGotoDepth = 16;
  static constexpr int kPageWait = 60;

  CMyScenarioDraw();
  ~CMyScenarioDraw() override;

  int LoadScenario(std::string file) override;
  int OnMove(CAbstractPlane* plane) override;
  int OnDraw(CAbstractPlane* plane) override;
  int NextMessage() override;
  int OnInput() override;
  void DrawStandChara(CAbstractPlane* plane) override;
  void DrawNamePlate(CAbstractPlane* plane) override;
  void MoveNextMark(CAbstractPlane* plane) override;
  void DrawNextMark(CAbstractPlane* plane) override;
  void DrawMessageWindow(CAbstractPlane* plane) override;
  void Reset() override;
  void BGMPlay(int n, bool loop) override;
  void BGMStop() override;
  void VoicePlay(int n) override;
  void VoiceStop() override;
  bool IsVoicePlay(int n) override;
  void SEPlay(int n, int mode, int interval) override;
  void SEStop(int n) override;
  void UpdateSelect(CAbstractPlane* plane) override {}
  const char* CommandArgs(const std::string& keyword) const override;
  const std::vector<const char*>& LabelTags() const override;
  // The courtroom's command tags in matching order, each with what runs it.
  static const std::vector<ScenarioCommand<CMyScenarioDraw>>& CourtCommands();

  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // IScenarioInterpreter
  int GetMessageWindowType() override { return m_nCurrentWindow; }
  bool IsShowScene() override { return m_bShowScene; }
  bool IsWindowHeld() override { return CScenarioDraw::IsWindowHeld(); }
  int GetTypeWriterPos() override { return CScenarioDraw::GetTypeWriterPos(); }
  int GetAutoPlay() override { return CScenarioDraw::GetAutoPlay(); }
  bool IsSkip() override { return CScenarioDraw::IsSkip(); }
  void OnCourtEvent(int nKind, int nValue) override;
  void OnShake(int nUnused1, int nUnused2) override;
  void OnThrust(int nKind, int n) override;
  void SetSelectResult(int nChoice, int nUnused) override;
  void GotoLabel(std::string label) override;
  bool IsInputEnabled() override { return m_bInputEnabled; }
  void SetInputEnabled(bool bEnabled) override { m_bInputEnabled = bEnabled; }
  void SetInputWait(int nFrames) override { m_nInputWait = nFrames; }

  void SetAudioManager(CRingPtr<CAudioManager> lpAudioManager) { m_lpAudioManager = lpAudioManager; }
  CRingPtr<CAudioManager> GetAudioManager() const { return m_lpAudioManager; }
  void AddMessageWindow(int index, IObjectMessageWindow* lpWindow);
  void AddNamePlate(IObjectNamePlate* lpPlate);
  void SetCourt(IObjectCourt* p) { m_lpCourt.Reset(p, false); }
  void SetShake(IObjectShake* p) { m_lpShake.Reset(p, false); }
  void SetThrust(IObjectThrust* p) { m_lpThrust.Reset(p, false); }
  void SetSentiment(IObjectSentiment* p) { m_lpSentiment.Reset(p, false); }
  void SetSelect(IObjectSelect* p) { m_lpSelect.Reset(p, false); }
  // The pictures the prosecutor's item is shown from, to check the numbers of the tag.
  void SetDataLoader(CRingPtr<CPlaneCacheBase> p) { m_lpDataLoader = p; }
  // Forgets every interface object: they are about to go.
  void ClearObjects();
  void SetNextMarkAnim(CSpriteAnimation* lpAnim) { m_lpNextMarkAnim = lpAnim; }

  void SetMessageWindow(int nPicture, int nSlot);
  void ClearMessageWindow(int nPicture, int nSlot);
  // Runs the courtroom commands of the current page; always 0.
  int ExecuteCommand();
  // The interpreter's condition object, null when another one was set.
  CMyScenarioQuery* GetMyQuery() const;
  // A page was turned since the last call (by an object, a wait or the wheel), so that
  // the same frame's click does not turn another.
  bool TakePageTurned();

  int m_nCurrentWindow = -1;
  int m_nInterfaceMode = 0;
  int m_nPageWait = 0;
  int m_nShakeLife = 0;
  int m_nPresentLife = 0;
  bool m_bInputEnabled = true;
  int m_nInputWait = 0;
  bool m_bShakeShown = false;
  bool m_bThrustShown = false;
  // Between court events 0 and 1: the court record panel is open.
  bool m_bRecordOpen = false;
  std::vector<CRingPtr<IObjectMessageWindow>> m_MessageWindows;
  std::vector<CRingPtr<IObjectNamePlate>> m_NamePlates;
  CRingPtr<IObjectCourt> m_lpCourt;
  CRingPtr<IObjectShake> m_lpShake;
  CRingPtr<IObjectThrust> m_lpThrust;
  CRingPtr<IObjectSentiment> m_lpSentiment;
  CRingPtr<IObjectSelect> m_lpSelect;
  CRingPtr<CAudioManager> m_lpAudioManager;
  CRingPtr<CPlaneCacheBase> m_lpDataLoader;
  CSpriteAnimation* m_lpNextMarkAnim = nullptr;
  CStepCounter m_NextMarkCounter;
  bool m_bGameOver = false;

 private:
  // Mode 0, 1 or 2 with its layout, windows and text colour.
  void ChangeInterface(int nMode);
  // Closes the window for a court event's wait and hides both buttons.
  void StartCourtWait();
  // Leaves the back log for the page being read, when it is open.
  void CloseBackLog();
  // The game objects of layers 0 to 2, once a frame.
  void DrawObjectLayers();
  // Logs a page too tall for the balloons, which grow with it only up to the screen.
  void CheckBalloonFits();
  // Runs one courtroom command; false when the walk ends with it.
  bool Command(const std::string& text);
  // Message window i, null when there is none.
  IObjectMessageWindow* Window(int i) const;
  // v lies in first..last; else it is logged.
  bool Fits(const char* keyword, int v, int first, int last) const;
  static bool HideThrust(CMyScenarioDraw& d, const char* p);

  int m_nGotoDepth = 0;
  // The line of the Goto tag being run; 0 for a jump that no tag asked for.
  int m_nGotoLine = 0;
  bool m_bPageTurned = false;
  bool m_bObjectsDrawn = false;
  // The page's commands changed the interface: the page is laid out again in it.
  bool m_bInterfaceChanged = false;
  // The text has ended (the ReadPageResult that said so); OnInput reports it.
  int m_nTextEnd = 0;
  // The page last measured against the balloons: each page once, not every frame.
  const char* m_lpBalloonChecked = nullptr;
};
