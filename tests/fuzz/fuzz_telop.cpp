// The telop script "data/scenario/telop.ssf" played by the telop scene: every line run as the
// scene's steps reach it (pictures, layers, cut-ins, text lines, waits), each step drawn onto
// a screen plane, with the clock moved on so that timed waits end.
#include "engine/draw/CFastPlane.h"
#include "game/scenes/CSceneTelop.h"
#include "platform/testing.h"
#include "tests/fuzz/FuzzAudio.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The screen, the sound device, the pictures on disk and the plane drawn on stay for the
  // run; the clock the input before moved is set back and what it drew is wiped.
  fuzz::Setup();
  fuzz::Screen::Get(16);
  fuzz::WriteSamplePictures();
  fuzz::KeepSoundDevice();
  fuzz::StartClock(1000);
  static CFastPlane* target = [] {
    auto* p = new CFastPlane;
    p->CreateSurface(640, 480, false);
    return p;
  }();
  target->Clear();
  fuzz::WriteFile("data/scenario/telop.ssf", data, size);
  CSceneTelop telop;
  if (telop.OpenScript("data/scenario/telop.ssf") != 0) return 0;
  for (int step = 0; step < 64 && !telop.IsFinished(); ++step) {
    for (int frame = 0; frame < 3; ++frame) telop.OnDraw(target);
    testing_hooks::AdvanceClock(4000);
    telop.ExecuteScript();
    if (telop.GetEndCount() > 0) break;
  }
  return 0;
}
