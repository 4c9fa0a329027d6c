// A scenario drawer put together as a game would: a text drawer that renders real glyphs,
// plane caches over sample pictures, sound caches over a sample wave, a mouse and a key table
// whose state the harness sets per frame. The sample files are written into the run's
// directory on first use.
//
// Building all of it for every input cost far more than the input itself, so what only reads
// fixed data stays for the whole run (ScenarioParts): the screen, the sound device, the
// picture caches with the pictures they decoded, and the plane drawn on. Each input gets a
// drawer, text drawer, sound caches, mouse and keys of its own, and the parts it shares are
// put back as the first input found them (lists, idle counts, the plane's pixels), so that an
// input behaves alone as it did in the run and a found input replays on its own.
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
#include "tests/fuzz/FuzzAudio.h"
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
// The buttons' pictures: small ones, as a game's are (a screen-sized picture would cost every
// frame a full-screen blit), with the next mark's entries 12 and 13 and one missing picture.
inline const LoadCacheEntry* SampleButtonList() {
  static const LoadCacheEntry list[] = {
      {"a.bmp", 0}, {"t.tqa", 0}, {"a.bmp", 0}, {"missing.bmp", 0}, {"t.tqa", 0}, {"a.bmp", 1}, {"t.tqa", 0},
      {"a.bmp", 0}, {"a.bmp", 0}, {"t.tqa", 0}, {"a.bmp", 0},       {"t.tqa", 0}, {"t.tqa", 0}, {"a.bmp", 0},
      {nullptr, 0}};
  return list;
}
inline const LoadCacheEntry* SampleSoundList() {
  static const LoadCacheEntry list[] = {{"s.wav", 0}, {"missing.wav", 0}, {"s.wav", 1}, {nullptr, 0}};
  return list;
}

// A picture cache kept across inputs: Restore puts back the sample list when an input gave it
// another one (which frees what that list loaded), else only the idle counts, so that entries
// age and are released within an input as in a fresh cache. The pictures of the sample list
// stay loaded; a drawer only reads them.
class PlaneCache : public CPlaneCache {
 public:
  explicit PlaneCache(const LoadCacheEntry* list) : m_lpSample(list) { SetList(list); }
  void Restore() {
    if (m_lpList != m_lpSample) {
      SetList(m_lpSample);
      return;
    }
    for (int n = 0; n < m_nCount; ++n) m_anIdle[n] = 0;
  }

 private:
  const LoadCacheEntry* m_lpSample;
};

// What the drawers of a run share; made on first use, never destroyed (libFuzzer leaves
// through exit()).
class ScenarioParts {
 public:
  static ScenarioParts& Get() {
    static ScenarioParts* parts = new ScenarioParts;
    return *parts;
  }

  // Before each input.
  void Restore() {
    for (PlaneCache* c : caches) c->Restore();
    target.Clear();
  }

  // Background, standing characters, face marks, name plates, buttons.
  static constexpr int kCaches = 5;
  CRingPtr<CPlaneCacheBase> pictures[kCaches];
  PlaneCache* caches[kCaches];
  CRingPtr<CPCMReaderFactory> readers;
  CFastPlane target;

 private:
  ScenarioParts() {
    Screen::Get(16);
    WriteSamplePictures();
    KeepSoundDevice();
    WriteFile("s.wav", Wave16(Ramp(2000, 37), 1, 22050));
    for (int i = 0; i < kCaches; ++i) {
      caches[i] = new PlaneCache(i == kCaches - 1 ? SampleButtonList() : SamplePictureList());
      pictures[i] = CRingPtr<CPlaneCacheBase>(caches[i]);
    }
    readers = CRingPtr<CPCMReaderFactory>(new CPCMReaderFactory);
    target.CreateSurface(640, 480, false);
  }
};

class ScenarioDrawer {
 public:
  ScenarioDrawer() : parts(ScenarioParts::Get()), target(parts.target) {
    parts.Restore();
    StartClock(0);
    text = new TextDraw;
    d.SetTextDraw(CRingPtr<CTextDraw>(text));
    auto* bgm = new CSoundLoader;
    auto* voice = new CSoundLoader;
    auto* se = new CSELoader;
    bgm->SetReaderFactory(parts.readers);
    voice->SetReaderFactory(parts.readers);
    se->SetReaderFactory(parts.readers);
    for (CLoadCache* c : {(CLoadCache*)bgm, (CLoadCache*)voice, (CLoadCache*)se}) c->SetList(SampleSoundList());
    d.SetBGMLoader(CRingPtr<CSoundLoader>(bgm));
    d.SetVoiceLoader(CRingPtr<CSoundLoader>(voice));
    d.SetSELoader(CRingPtr<CSELoader>(se));
    d.SetBGLoader(parts.pictures[0]);
    d.SetStandCharaLoader(parts.pictures[1]);
    d.SetFaceLoader(parts.pictures[2]);
    d.SetNamePlateLoader(parts.pictures[3]);
    d.SetButtonLoader(parts.pictures[4]);
    d.SetEffectFactory(CRingPtr<CScreenEffectFactory>(new CScreenEffectFactory));
    mouse = new Mouse;
    d.SetMouse(CRingPtr<CFrameMouse>(mouse));
    keys = new CVirtualKeyTable;
    keys->AddDevice(&keyboard);
    for (int k = 0; k < 16; ++k) keys->AddKey(k, &keyboard, 16 + k);
    d.SetKeyInput(CRingPtr<CVirtualKeyTable>(keys));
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

  ScenarioParts& parts;
  // Declared before the drawer, which holds the key table polling it.
  Keys keyboard;
  CScenarioDraw d;
  TextDraw* text;
  Mouse* mouse;
  CVirtualKeyTable* keys;
  CFastPlane& target;
};

}  // namespace fuzz
