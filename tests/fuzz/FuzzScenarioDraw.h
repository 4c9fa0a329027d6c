// A scenario drawer put together as a game would: a text drawer that renders real glyphs,
// plane caches over sample pictures, sound caches over a sample wave, a mouse and a key table
// whose state the harness sets per frame. The sample files are written into the run's
// directory on first use.
#pragma once

#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneCache.h"
#include "engine/foundation/CFrameMouse.h"
#include "engine/foundation/CKeyInput.h"
#include "engine/foundation/CVirtualKeyTable.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/CSELoader.h"
#include "engine/sound/CSoundLoader.h"
#include "engine/text/CScenarioDraw.h"
#include "engine/text/CTextDraw.h"
#include "platform/testing_audio.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/FakeKeyDevice.h"
#include "tests/support/TestMouse.h"
#include "tests/support/WaveFixture.h"

#include <cstdint>

namespace fuzz {

class TextDraw : public CTextDraw {
 public:
  CFastPlane* GetPlane() override { return &m_Plane; }
  void RenderChar(const CTextSource& format, int code, RECT* item) override { RenderCharPlain(format, code, item); }
  int CreatePlane(int width, int height) override { return m_Plane.CreateSurface(width, height, false); }
  void DrawItem(const SpriteFrame& frame, int x, int y) override { DrawItemDefault(frame, x, y); }
  CFastPlane m_Plane;
};

using Mouse = ::TestMouse;
using Keys = ::FakeKeyDevice;

// The pictures and sounds the caches start with (a layout file may name other lists).
inline const LoadCacheEntry* SamplePictureList() {
  static const LoadCacheEntry list[] = {{"b.bmp", 0}, {"a.bmp", 1},   {"t.tqa", 0}, {"missing.bmp", 0},
                                        {"a.bmp", 0}, {"b.bmp", 2},   {"t.tqa", 5}, {nullptr, 0}};
  return list;
}
inline const LoadCacheEntry* SampleSoundList() {
  static const LoadCacheEntry list[] = {{"s.wav", 0}, {"missing.wav", 0}, {"s.wav", 1}, {nullptr, 0}};
  return list;
}

class ScenarioDrawer {
 public:
  ScenarioDrawer() {
    Screen::Get(16);
    WriteSamplePictures();
    static const bool wave = (testing_hooks::UseManualAudio(true),
                              WriteFile("s.wav", Wave16(Ramp(2000, 37), 1, 22050)), true);
    (void)wave;
    text = new TextDraw;
    d.SetTextDraw(CRingPtr<CTextDraw>(text));
    CRingPtr<CPCMReaderFactory> readers(new CPCMReaderFactory);
    auto* bgm = new CSoundLoader;
    auto* voice = new CSoundLoader;
    auto* se = new CSELoader;
    bgm->SetReaderFactory(readers);
    voice->SetReaderFactory(readers);
    se->SetReaderFactory(readers);
    for (CLoadCache* c : {(CLoadCache*)bgm, (CLoadCache*)voice, (CLoadCache*)se}) c->SetList(SampleSoundList());
    d.SetBGMLoader(CRingPtr<CSoundLoader>(bgm));
    d.SetVoiceLoader(CRingPtr<CSoundLoader>(voice));
    d.SetSELoader(CRingPtr<CSELoader>(se));
    auto cache = [] {
      auto* c = new CPlaneCache;
      c->SetList(SamplePictureList());
      return CRingPtr<CPlaneCacheBase>(c);
    };
    d.SetBGLoader(cache());
    d.SetStandCharaLoader(cache());
    d.SetFaceLoader(cache());
    d.SetNamePlateLoader(cache());
    d.SetButtonLoader(cache());
    d.SetEffectFactory(CRingPtr<CScreenEffectFactory>(new CScreenEffectFactory));
    mouse = new Mouse;
    d.SetMouse(CRingPtr<CFrameMouse>(mouse));
    keys = new CVirtualKeyTable;
    keys->AddDevice(&keyboard);
    for (int k = 0; k < 16; ++k) keys->AddKey(k, &keyboard, 16 + k);
    d.SetKeyInput(CRingPtr<CVirtualKeyTable>(keys));
    target.CreateSurface(640, 480, false);
  }

  // One frame as the game runs it: the input of the frame (bit k of keyBits holds virtual key
  // k; the mouse at (mx, my) with buttons), logic, then drawing.
  int Frame(unsigned keyBits, int mx, int my, int buttons) {
    for (int k = 0; k < 16; ++k) keyboard.next[16 + k] = ((keyBits >> k) & 1) != 0;
    mouse->Step(mx, my, buttons);
    keys->Update();
    d.OnMove(&target);
    const int r = d.OnInput();
    d.OnDraw(&target);
    return r;
  }

  Keys keyboard;
  CScenarioDraw d;
  TextDraw* text;
  Mouse* mouse;
  CVirtualKeyTable* keys;
  CFastPlane target;
};

}  // namespace fuzz
