// An emulated 640 x 480 display of a chosen depth registered as the thread's screen, so that
// the planes a harness makes (and the pictures they load) take real surface types. Made once
// per run; header only, so that only the harnesses that draw link the drawing library.
#pragma once

#include "engine/draw/BlendTables.h"
#include "engine/draw/CDirectDrawBaseM.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "platform/ddraw.h"
#include "platform/testing_display.h"

namespace fuzz {

class Screen {
 public:
  explicit Screen(int bpp) {
    BuildBlendTables();
    testing_hooks::ResetDisplay();
    m_dd = new CDirectDrawBaseM(true);
    m_primary = new CFastPlane;
    m_primary->SetSystemMemory(false);
    IDirectDraw* dd = m_dd->Get();
    if (!dd) return;
    dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    dd->SetDisplayMode(640, 480, bpp);
    ScreenLink link{dd, m_primary, 640, 480};
    SetCurrentScreen(&link);
    m_primary->CreatePrimary(640, 480);
    UpdateScreenBpp();
  }
  // Never destroyed: libFuzzer leaves through exit().
  static Screen& Get(int bpp = 16) {
    static Screen* screen = new Screen(bpp);
    return *screen;
  }

 private:
  CDirectDrawBaseM* m_dd;
  CFastPlane* m_primary;
};

}  // namespace fuzz
