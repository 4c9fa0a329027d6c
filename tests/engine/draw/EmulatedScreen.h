// A full-screen display mode of a chosen depth on the emulated display, registered as the
// thread's screen so that new planes take its surface types.
#pragma once

#include "engine/draw/BlendTables.h"
#include "engine/draw/CDirectDrawBaseM.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "platform/ddraw.h"
#include "platform/testing_display.h"

#include <gtest/gtest.h>

#include <memory>

class EmulatedScreen {
 public:
  // bgr: 24/32-bit modes with red in the low byte.
  explicit EmulatedScreen(int bpp, bool bgr = false) {
    static const bool tables = (BuildBlendTables(), true);
    (void)tables;
    testing_hooks::ResetDisplay();
    testing_hooks::SetDisplayBgrOrder(bgr);
    m_dd = std::make_unique<CDirectDrawBaseM>(true);
    m_primary = std::make_unique<CFastPlane>();
    m_primary->SetSystemMemory(false);
    IDirectDraw* dd = m_dd->Get();
    EXPECT_NE(dd, nullptr);
    if (!dd) return;
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, bpp), DD_OK);
    ScreenLink link{dd, m_primary.get(), 640, 480};
    SetCurrentScreen(&link);
    EXPECT_EQ(m_primary->CreatePrimary(640, 480), 0);
    UpdateScreenBpp();
  }
  ~EmulatedScreen() {
    SetCurrentScreen(nullptr);
    m_primary.reset();
    m_dd.reset();
    testing_hooks::ResetDisplay();
    UpdateScreenBpp();
  }
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

 private:
  std::unique_ptr<CDirectDrawBaseM> m_dd;
  std::unique_ptr<CFastPlane> m_primary;
};
