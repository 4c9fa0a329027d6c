// Scene 8: plays the telop script "data/scenario/telop.ssf": pictures with transition
// effects, music and sounds, and lines of text over a dimmed background, one line per step.
// At the end the screen fades to black and the game-play scene follows with scenario 1.
#pragma once

#include "engine/foundation/CElapsedTimer.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CPastIntRecord.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CStepCounter.h"
#include "engine/sound/CSound.h"
#include "engine/text/CTextFastPlane.h"
#include "game/scenes/CScene.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "platform/win32types.h"

class CFastPlane;
class CStringScanner;

class CSceneTelop : public CScene {
 public:
  static constexpr int kLines = 32;
  static constexpr int kLayers = 16;
  static constexpr int kStepFrames = 28;
  static constexpr int kLinePitch = 28;
  static constexpr int kFadeMs = 3000;

  CSceneTelop();
  ~CSceneTelop() override;
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

  virtual int OpenScript(const char* name);
  virtual void DrawBG(int level);
  virtual void DrawText();
  virtual void AddText(const char* text);
  virtual void ExecuteScript();

  // State the tests look at.
  bool IsNoBG() const { return m_bNoBG; }
  bool IsFinished() const { return m_bFinished; }
  bool IsWaiting() const { return m_bWait; }
  int GetEndCount() const { return m_nEndCount; }
  int GetTextY() const { return m_nTextY; }
  int GetWriteLine() const { return m_nWriteLine; }
  int GetTopLine() const { return m_nTopLine; }
  const std::string& GetLineText(int slot) const;
  CAbstractPlane* GetBG() const { return m_lpBG.get(); }
  int GetCutInPhase() const { return m_nCutInPhase; }
  int GetLayerPhase(int i) const { return m_nLayerPhase[i]; }
  long long GetLayerX(int i) const { return m_nLayerX[i]; }
  long long GetLayerY(int i) const { return m_nLayerY[i]; }
  bool IsLayerScroll(int i) const { return m_bLayerScroll[i]; }

 private:
  // Runs one script line; true when the line ends the step.
  bool RunLine(const char* line);
  bool ReadNums(CStringScanner& s, int* out, int count, const char* line);
  bool ReadFile(CStringScanner& s, std::string* out, const char* line);
  bool ReadLayer(CStringScanner& s, int* index, const char* line);
  // The numbers past the int range the line being run named: its range line is not added.
  CPastIntRecord m_PastInts;
  void LeaveToGame(CAbstractPlane* target);
  // One step of a picture's phase after it was drawn at it.
  static void StepPhase(int* phase);
  static int DrawPhase(int phase) { return phase <= 256 ? phase : 512 - phase; }
  CAbstractPlane* Target();

  bool m_bNoBG;
  bool m_bFinished;
  bool m_bFadeIn;
  bool m_bFadeOut;
  CElapsedTimer m_FadeTimer;
  CFileObject m_Script;
  CSound m_Music;
  bool m_bWait;
  // A key wait ends only by input, whatever the clock says.
  bool m_bKeyWait;
  DWORD m_dwWaitEnd;
  CRingPtr<CFastPlane> m_lpBG;
  CRingPtr<CFastPlane> m_lpCutIn;
  int m_nCutInPhase;
  int m_nCutInX;
  int m_nCutInY;
  CTextFastPlane m_TextLine[kLines];
  int m_nLinePhase[kLines];
  int m_nTextY;
  int m_nWriteLine;
  int m_nTopLine;
  int m_nStepCount;
  int m_nEndCount;
  CRingPtr<CAbstractPlane> m_lpLayer[kLayers];
  int m_nLayerPhase[kLayers];
  bool m_bLayerScroll[kLayers];
  long long m_nLayerX[kLayers];
  long long m_nLayerY[kLayers];
  int m_nLayerSpeedX[kLayers];
  int m_nLayerSpeedY[kLayers];
  CGameSpriteAnimation m_WaitMarkAnim;
  CStepCounter m_WaitMarkCounter;
  // The plane the current frame draws on.
  CAbstractPlane* m_lpTarget;
};
