// An interpreter stand-in for object tests: answers from plain fields and records what
// the objects report back, in order.
#pragma once

#include "game/objects/IScenarioInterpreter.h"

#include <string>
#include <vector>

// Each query override returns a public field that a test sets beforehand. Each report override
// appends one line to calls, with the method's name and its arguments in decimal, so a test can
// compare the whole sequence. The OnShake and SetSelectResult lines leave some arguments out.
// SetInputEnabled and SetInputWait store into fields rather than recording, and IsInputEnabled
// reads back what SetInputEnabled stored.
struct FakeInterpreter : IScenarioInterpreter {
  int GetMessageWindowType() override { return current; }
  bool IsShowScene() override { return showScene; }
  bool IsWindowHeld() override { return windowHeld; }
  int GetTypeWriterPos() override { return typed; }
  int GetAutoPlay() override { return autoPlay; }
  bool IsSkip() override { return skip; }

  void OnCourtEvent(int nKind, int nValue) override {
    calls.push_back("OnCourtEvent " + std::to_string(nKind) + " " + std::to_string(nValue));
  }
  void OnShake(int, int) override { calls.push_back("OnShake"); }
  void OnThrust(int nKind, int n) override {
    calls.push_back("OnThrust " + std::to_string(nKind) + " " + std::to_string(n));
  }
  void SetSelectResult(int nChoice, int) override {
    calls.push_back("SetSelectResult " + std::to_string(nChoice));
  }
  void GotoLabel(std::string label) override { calls.push_back("GotoLabel " + label); }
  // Records the call and returns 0 whatever the fields hold.
  int NextMessage() override {
    calls.push_back("NextMessage");
    return 0;
  }
  bool IsInputEnabled() override { return inputEnabled; }
  void SetInputEnabled(bool bEnabled) override { inputEnabled = bEnabled; }
  void SetInputWait(int nFrames) override { inputWait = nFrames; }

  int current = 0;
  bool showScene = true;
  bool windowHeld = false;
  int typed = 0;
  int autoPlay = 0;
  bool skip = false;
  bool inputEnabled = true;
  int inputWait = 0;
  std::vector<std::string> calls;
};
