#pragma once

#include "engine/draw/CPlaneCacheBase.h"
#include "engine/foundation/CBoundedCounter.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CFrameMouse.h"
#include "engine/foundation/CPastIntRecord.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CStepCounter.h"
#include "engine/foundation/CVirtualKeyTable.h"
#include "engine/sound/CSELoader.h"
#include "engine/sound/CSoundLoader.h"
#include "engine/text/CBackLog.h"
#include "engine/text/CGUIMouseListener.h"
#include "engine/text/CScenarioChangeListener.h"
#include "engine/text/CScenarioQuery.h"
#include "engine/text/CScreenEffect.h"
#include "engine/text/CScreenEffectFactory.h"
#include "engine/text/CTextDraw.h"
#include "engine/text/CTextSource.h"
#include "engine/text/ReadPageResult.h"
#include "engine/text/ScenarioCommand.h"
#include "engine/text/ScenarioEffectSlot.h"

#include <set>
#include <string>
#include <vector>

class CAbstractPlane;

// Shows a scenario file page by page in a configured message window over a stack of
// pictures (background, sixteen layers with their effect slots, three standing
// characters, foreground), with name plate, face marks, buttons and a next mark; runs
// the engine's command tags of each page; offers skip, auto and demo play and choices.
// The game derives its interpreter from it and drives it once per frame.
class CScenarioDraw {
 public:
  static constexpr int kLayerCount = 16;
  static constexpr int kEffectSlotCount = 16;
  static constexpr int kStandCharaCount = 3;
  static constexpr int kFaceMarkCount = 3;
  static constexpr int kGameOptionCount = 16;
  // Frames per item in typewriter mode.
  static constexpr int kTypeWriterWait = 6;
  // Step of a picture transition given without one.
  static constexpr int kDefaultFadeStep = 16;
  // Most frames the window waits for a background that comes in by a step back (one unit
  // every n frames): a step of -2 is waited for whole.
  static constexpr int kWindowHoldFrames = 512;

  CScenarioDraw();
  CScenarioDraw(const CScenarioDraw&) = delete;
  CScenarioDraw& operator=(const CScenarioDraw&) = delete;

  // 0 read; 1 unreadable; 2 a line cannot be read; -1 a key's values are malformed.
  virtual int SetConfigFile(std::string file);
  virtual void SetTypeWriterSpeed(int step) { m_TypeWriter.SetStep(step); }
  virtual void SetMessagePos(int x, int y) { m_nMessageX = x; m_nMessageY = y; }
  virtual void GetMessagePos(int* x, int* y);
  // 1 when the file cannot be read, else the ReadPageResult of its first page.
  virtual int LoadScenario(std::string file);
  virtual int OnDrawMove(CAbstractPlane* plane);
  virtual int OnMove(CAbstractPlane* plane);
  virtual int OnDraw(CAbstractPlane* plane);
  virtual void DrawDebugInfo(CAbstractPlane* plane);
  virtual int NextMessage();
  virtual int ShowBackLogText(CTextSource* page);
  virtual int SeekPage(int n);
  // Non-zero once the scenario has ended.
  virtual int OnInput();
  virtual void SetSkipEnable(bool enable);
  virtual bool SetSkip(bool on);
  virtual bool IsSkip() { return m_bSkip; }
  virtual int GetStandChara(int i);
  virtual int GetStandCharaEffect(int i);
  virtual int GetStandCharaFade(int i);
  virtual int GetNamePlate() { return m_nNamePlate; }
  virtual void SetNamePlatePos(int x, int y) { m_nNamePlateX = x; m_nNamePlateY = y; }
  virtual void GetNamePlatePos(int* x, int* y);
  virtual int GetBG() { return m_nBG; }
  virtual int NotifyBG();
  virtual int GetBGM() { return m_nBGM; }
  virtual bool IsBGMLoop() { return m_bBGMLoop; }
  virtual int GetTypeWriterPos() { return m_TypeWriter.Get(); }
  virtual void SetAutoPlay(int frames);
  virtual int GetAutoPlay() { return m_nAutoPlay; }
  virtual void SetDemoPlay(int frames, bool waitVoice);
  virtual int GetDemoPlay() { return m_nDemoPlay; }
  virtual ~CScenarioDraw();
  virtual void MoveBG(CAbstractPlane* plane);
  virtual void DrawBGInfo(CAbstractPlane* plane);
  virtual void DrawBG(CAbstractPlane* plane);
  virtual void MoveFG(CAbstractPlane* plane);
  virtual void DrawFG(CAbstractPlane* plane);
  virtual void DrawLayer(CAbstractPlane* plane, int n);
  virtual void MoveStandChara(CAbstractPlane* plane);
  virtual void DrawStandCharaInfo(CAbstractPlane* plane);
  virtual void DrawStandChara(CAbstractPlane* plane);
  virtual void MoveNamePlate(CAbstractPlane* plane) {}
  virtual void DrawNamePlate(CAbstractPlane* plane);
  virtual void MoveFaceMark(CAbstractPlane* plane) {}
  virtual void DrawFaceMark(CAbstractPlane* plane);
  virtual void MoveNextMark(CAbstractPlane* plane) {}
  virtual void DrawNextMark(CAbstractPlane* plane);
  virtual void DrawMessageWindow(CAbstractPlane* plane);
  virtual void Reset();
  virtual int ReadNextPage();
  virtual bool IsFadeEnd();
  virtual void BGMPlay(int n, bool loop);
  virtual void BGMStop();
  virtual void VoicePlay(int n);
  virtual void VoiceStop();
  virtual bool IsVoicePlay(int n);
  virtual void SEPlay(int n, int mode, int interval);
  virtual void SEStop(int n);
  virtual void UpdateSelect(CAbstractPlane* plane);
  // What a command tag's keyword takes, for the check of its arguments: one letter an
  // argument ("n" a number, "o" an optional number, "*" one number or more, "l" a label,
  // "t" a text); null for a word that is no command. The game adds its own commands.
  virtual const char* CommandArgs(const std::string& keyword) const;

  void SetTextDraw(CRingPtr<CTextDraw> p);
  void SetBGMLoader(CRingPtr<CSoundLoader> p) { m_lpBGMLoader = p; }
  void SetSELoader(CRingPtr<CSELoader> p) { m_lpSELoader = p; }
  void SetVoiceLoader(CRingPtr<CSoundLoader> p) { m_lpVoiceLoader = p; }
  void SetMouse(CRingPtr<CFrameMouse> p) { m_lpMouse = p; }
  void SetKeyInput(CRingPtr<CVirtualKeyTable> p) { m_lpKeyInput = p; }
  void SetBGLoader(CRingPtr<CPlaneCacheBase> p) { m_lpBGLoader = p; }
  void SetStandCharaLoader(CRingPtr<CPlaneCacheBase> p) { m_lpStandCharaLoader = p; }
  void SetFaceLoader(CRingPtr<CPlaneCacheBase> p) { m_lpFaceLoader = p; }
  void SetNamePlateLoader(CRingPtr<CPlaneCacheBase> p) { m_lpNamePlateLoader = p; }
  void SetButtonLoader(CRingPtr<CPlaneCacheBase> p) { m_lpButtonLoader = p; }
  void SetEffectFactory(CRingPtr<CScreenEffectFactory> p) { m_lpEffectFactory = p; }
  void SetChangeListener(CRingPtr<CScenarioChangeListener> p) { m_lpChangeListener = p; }

  CRingPtr<CTextDraw> GetTextDraw() const { return m_lpTextDraw; }
  CRingPtr<CTextSource> GetTextSource() const { return m_lpTextSource; }
  CRingPtr<CSoundLoader> GetBGMLoader() const { return m_lpBGMLoader; }
  CRingPtr<CSELoader> GetSELoader() const { return m_lpSELoader; }
  CRingPtr<CSoundLoader> GetVoiceLoader() const { return m_lpVoiceLoader; }
  CRingPtr<CFrameMouse> GetMouse() const { return m_lpMouse; }
  CRingPtr<CVirtualKeyTable> GetKeyInput() const { return m_lpKeyInput; }
  CRingPtr<CPlaneCacheBase> GetBGLoader() const { return m_lpBGLoader; }
  CRingPtr<CPlaneCacheBase> GetStandCharaLoader() const { return m_lpStandCharaLoader; }
  CRingPtr<CPlaneCacheBase> GetFaceLoader() const { return m_lpFaceLoader; }
  CRingPtr<CPlaneCacheBase> GetNamePlateLoader() const { return m_lpNamePlateLoader; }
  CRingPtr<CPlaneCacheBase> GetButtonLoader() const { return m_lpButtonLoader; }
  CRingPtr<CFileObject> GetFileObject() const { return m_lpFileObject; }
  CRingPtr<CBackLog> GetBackLog() const { return m_lpBackLog; }
  CRingPtr<CGUIMouseListener> GetHideButton() const { return m_lpHideButton; }
  CRingPtr<CGUIMouseListener> GetBackLogButton() const { return m_lpBackLogButton; }
  CRingPtr<CGUIMouseListener> GetSkipButton() const { return m_lpSkipButton; }
  void SetQuery(CRingPtr<CScenarioQuery> query);
  CRingPtr<CScenarioQuery> GetQuery() const;

  const std::string& GetScenarioFile() const { return m_strScenarioFile; }
  // Releases every picture and the idle sounds; the user calls it before LoadScenario.
  void ReleaseCache();
  // 0 a page holding the label was found (it is the current page); 1 the text ended.
  int JumpLabel(const std::string& label);
  // 1 when the text ends before pos, else the ReadPageResult of the page there.
  int SeekPosition(int pos);
  // Ages the picture and sound caches, a few of them every 8 frames.
  void AgeCache();
  // The effect slots first .. first + 7.
  void MoveEffects(CAbstractPlane* plane, int first);
  void DrawEffects(CAbstractPlane* plane, int first);
  void ResetEffects();
  // Runs one command tag (its text behind the "<" up to the ">"); true when it was an
  // engine tag.
  bool ExecuteEngineCommand(const std::string& command);
  // The engine's command tags in matching order, each with what runs it.
  static const std::vector<ScenarioCommand<CScenarioDraw>>& EngineCommands();

  CRingPtr<CTextDraw> m_lpTextDraw;
  CRingPtr<CTextSource> m_lpTextSource;
  CRingPtr<CSoundLoader> m_lpBGMLoader;
  CRingPtr<CSELoader> m_lpSELoader;
  CRingPtr<CSoundLoader> m_lpVoiceLoader;
  CRingPtr<CFrameMouse> m_lpMouse;
  CRingPtr<CVirtualKeyTable> m_lpKeyInput;
  CRingPtr<CPlaneCacheBase> m_lpBGLoader;
  CRingPtr<CPlaneCacheBase> m_lpStandCharaLoader;
  CRingPtr<CPlaneCacheBase> m_lpFaceLoader;
  CRingPtr<CPlaneCacheBase> m_lpNamePlateLoader;
  CRingPtr<CPlaneCacheBase> m_lpButtonLoader;
  CRingPtr<CFileObject> m_lpFileObject;
  CRingPtr<CBackLog> m_lpBackLog;
  CRingPtr<CGUIMouseListener> m_lpHideButton;
  CRingPtr<CGUIMouseListener> m_lpBackLogButton;
  CRingPtr<CGUIMouseListener> m_lpSkipButton;
  int m_nBGM;
  bool m_bBGMLoop;
  int m_nVoice;
  CStepCounter m_TypeWriter;
  int m_nMessageX;
  int m_nMessageY;
  std::vector<CRingPtr<CAbstractPlane>> m_vMesParts;
  std::vector<int> m_vMesPartsX;
  std::vector<int> m_vMesPartsY;
  int m_nBG;
  int m_nBGPrev;
  int m_nBGEffect;
  bool m_bBGFromBlank;
  CStepCounter m_BGFade;
  int m_nFG;
  int m_nFGPrev;
  int m_nFGEffect;
  CStepCounter m_FGFade;
  int m_anLayer[kLayerCount];
  int m_anLayerPrev[kLayerCount];
  int m_anLayerX[kLayerCount];
  int m_anLayerY[kLayerCount];
  int m_anLayerEffect[kLayerCount];
  int m_anLayerScroll[kLayerCount];
  int m_anLayerScrollPos[kLayerCount];
  CStepCounter m_aLayerFade[kLayerCount];
  int m_nNamePlate;
  int m_nNamePlateX;
  int m_nNamePlateY;
  int m_anFaceMark[kFaceMarkCount];
  int m_anFaceMarkX[kFaceMarkCount];
  int m_anFaceMarkY[kFaceMarkCount];
  bool m_bFaceMark;
  int m_anStandChara[kStandCharaCount];
  CStepCounter m_aStandCharaFade[kStandCharaCount];
  int m_anStandCharaEffect[kStandCharaCount];
  int m_nAutoPlay;
  int m_nAutoCount;
  int m_nDemoPlay;
  int m_nDemoCount;
  bool m_bDemoVoiceWait;
  bool m_bShowScene;
  bool m_bWindowOpen;
  bool m_bSkipEnable;
  bool m_bSkip;
  bool m_bNextMark;
  int m_nNextMarkX;
  int m_nNextMarkY;
  CStepCounter m_NextMarkCount;
  bool m_bWaitClick;
  bool m_bWaitFade;
  bool m_bPageEnd;
  int m_nCacheFrame;
  std::string m_strLoadLabel;
  std::string m_strJumpLabel;
  int m_nLoadPos;
  int m_nReadLimit;
  void* m_lpLoadState;
  std::vector<CRingPtr<CScreenEffect>> m_vEffect;
  CRingPtr<CScreenEffectFactory> m_lpEffectFactory;
  CRingPtr<CScenarioChangeListener> m_lpChangeListener;
  ScenarioEffectSlot m_aEffectSlot[kEffectSlotCount];
  int m_anGameOption[kGameOptionCount];
  bool m_bRepeat;
  bool m_bSelect;
  int m_nSelect;
  int m_nSelectResult;
  bool m_bCGEnable;
  bool m_bStandCharaEnable;
  bool m_bBGMEnable;
  bool m_bTypeWriter;
  int m_nTypeWriterWait;
  int m_nTypeWriterSE;
  // A text is loaded: false after a failed load, so that nothing reads the image the
  // file object let go of.
  bool m_bTextLoaded;
  // The scenario file last loaded, for the log.
  std::string m_strScenarioFile;
  // The command tag being run (its place in the text), null between walks.
  const char* m_lpCommandPos = nullptr;
  // A NUL byte inside the file that ends the text before the file's end, else null.
  const char* m_lpTextNul = nullptr;

 protected:
  // The plane of entry n of a cache when n is an entry of it (else null).
  static CAbstractPlane* CachePlane(CPlaneCacheBase* cache, int n);
  static bool IsValidPicture(CPlaneCacheBase* cache, int n);
  bool IsBrowsing() const;

 public:
  // The message window, its plate, buttons and text wait while the background comes in
  // through a transition: the page shows over its own picture, not over the one before or
  // over black. Skip shows every page at once, so it does not wait; a slow step back is
  // waited for at most kWindowHoldFrames.
  bool IsWindowHeld() const;

 protected:
  // Items the text drawer laid out for the page.
  int ItemCount() const;
  // One picture through a transition; a number the transitions do not know draws the
  // picture whole once its phase is complete.
  static void DrawTransition(int number, CAbstractPlane* dst, CAbstractPlane* src, int x, int y,
                             int phase, int kind);
  void MoveLayers();
  // The configuration's buttons, made anew; also used by the constructor so that the
  // drawer can be drawn before any configuration was read.
  void MakeButtons();
  int ConfigLine(char* line);
  bool ConfigNums(char** p, int* out, int count);
  // The configuration file being read and its line, for ConfigNums's log.
  std::string m_strConfigFile;
  int m_nConfigLine = 0;
  void CommandBGCG(const char* p);
  void CommandFGCG(const char* p);
  void CommandLayerCG(const char* p);
  void CommandStandCharaIn(const char* p);
  void CommandStandCharaOut(const char* p);
  void CommandEffectOn(const char* p);
  void CommandEffectChange(const char* p);
  // Empties the text after a failed load.
  void DropText();
  // Where the text of the file just read starts: past a byte-order mark.
  const char* TextPastMark() const;
  // Logs what is wrong with the file as a whole, once per load; text is its start.
  void CheckFile(const char* text);
  // Logs each label that a later page, or its own page, holds again, and each label that a
  // tag of LabelTags names but no page holds.
  void CheckLabels();
  // The keywords of the tags, besides JUMPLABEL, whose label is checked when the file is
  // loaded: a tag that only keeps its label for a later jump would otherwise be named only
  // when, and if, that jump is made. The engine has none.
  virtual const std::vector<const char*>& LabelTags() const;
  // The load named label as held by no page: a jump to it that no tag makes adds nothing.
  bool IsLabelNamedMissing(const std::string& label) const { return m_setMissingLabels.count(label) != 0; }
  // Logs each "<FONT" and each "<if " that the file leaves open at its end.
  void CheckUnclosed();
  // The line of the text holding the command tag being run; 0 outside a walk.
  int CommandLine() const;
  // Where the current page's text begins (CTextDraw::PageTextStart); null without a text.
  const char* PageStart() const;
  // The hide, backlog and skip buttons: their clicks, then their pictures.
  void DrawButtons(CAbstractPlane* plane);
  // One log line for a number of a tag that is outside its range, with the file and the
  // line of the tag; where is the class and method that ran it.
  void LogBadNumber(const char* where, const char* keyword, int n) const;
  // LogBadNumber for number k (0 the first) of the tag's arguments at p, when it is there
  // and does not fit.
  void CheckNumber(const char* p, const char* keyword, int k, bool fits(const CScenarioDraw&, int)) const;
  // Logs number k (1 the first) of a tag, read at at as v, when its digits lie beyond the
  // int range, and records it under the tag being run.
  void CheckIntRange(const std::string& keyword, int k, const char* at, int v) const;
  // An AUTOPLAY or DEMOPLAY frame count; a negative one is logged and read as off.
  int PlayCount(const char* keyword, int n) const;
  // Writes the line to the error log unless the scenario loaded last has written it
  // already: a page read again (a jump back, a loop) reports nothing new.
  void LogOnce(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // Logs a command tag that is no command, or whose arguments are missing, are no
  // numbers or run on; the tag itself is run as ever.
  void CheckCommand(const std::string& command) const;
  // Logs a page whose text, drawn on plane, runs below what the message window holds.
  void CheckPageFits(CAbstractPlane* plane);

 private:
  mutable std::set<std::string> m_setReported;
  // The numbers past the int range the tags' check read, by tag: their run reads them
  // again from another copy of the tag and finds only the int they were held at.
  mutable CPastIntRecord m_PastInts;
  // The tag being checked was named by the text's reader (it runs on into another): the
  // check only records its numbers past the int range and logs nothing.
  bool m_bCheckQuiet = false;
  // The file was named as unreadable as a whole (the wrong encoding): what is found in it
  // later follows from that and is not logged.
  bool m_bTextUnreadable = false;
  // The page CheckPageFits looked at last (its start in the text).
  const char* m_lpFitChecked = nullptr;
  // The labels of LabelTags that the load named as held by no page.
  std::set<std::string> m_setMissingLabels;
  // The load named the file as having no page: its reader's end adds nothing.
  bool m_bNoPage = false;
};
