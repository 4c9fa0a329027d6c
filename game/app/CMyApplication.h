// The game's application frame: its window parameters and its body, which runs the central
// game object.
#pragma once

#include "engine/foundation/CApplication.h"

class CMyApplication : public CApplication {
 public:
  int Main() override;
  int OnSetWindowParam(CWindowCreateParam& param) override;
};
