#pragma once

#include "engine/foundation/CKeyInput.h"

// A key device whose state the test sets before the table polls it.
class FakeKeyDevice : public CKeyInput {
 public:
  int GetKeyState() override {
    Flip();
    for (int i = 0; i < kKeyCount; ++i) Current()[i] = next[i] ? 0x80 : 0;
    return 0;
  }
  bool next[kKeyCount] = {};
};
