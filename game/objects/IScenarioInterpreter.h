#pragma once

#include <string>

// The game's scenario interpreter as the game objects reach it: the message windows read
// its state each frame, the court objects, the buttons and the choice window report back
// through it. The interpreter lives in the game-play scene; objects never own it.
class IScenarioInterpreter {
 public:
  // The number 0 to 2 of the speaking window, -1 when none speaks.
  virtual int GetMessageWindowType() = 0;
  // The scenario drawer's scene is shown at all.
  virtual bool IsShowScene() = 0;
  // The page's message window and text wait for the background to come in.
  virtual bool IsWindowHeld() = 0;
  // Characters of the page typed so far.
  virtual int GetTypeWriterPos() = 0;
  virtual int GetAutoPlay() = 0;
  virtual bool IsSkip() = 0;

  // Court events: 0 court record opened, 1 closed, 2 item presented (value = its picture
  // number), 3 wait cut-in, 4 objection cut-in.
  virtual void OnCourtEvent(int nKind, int nValue) = 0;
  virtual void OnShake(int nUnused1, int nUnused2) = 0;
  virtual void OnThrust(int nKind, int n) = 0;
  // The picked choice's number (1 to 3).
  virtual void SetSelectResult(int nChoice, int nUnused) = 0;
  virtual void GotoLabel(std::string label) = 0;
  // Turns to the next page; non-zero when reading it reports an end.
  virtual int NextMessage() = 0;

  // The input gate: while it is closed no click, key or wheel advances the text. A
  // positive wait opens it again after that many frames.
  virtual bool IsInputEnabled() = 0;
  virtual void SetInputEnabled(bool bEnabled) = 0;
  virtual void SetInputWait(int nFrames) = 0;

  virtual ~IScenarioInterpreter() = default;
};
