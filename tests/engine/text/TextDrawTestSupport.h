#pragma once

#include "engine/text/CTextDraw.h"

#include <cstdio>
#include <string>

// A text drawer without a character plane: enough to read markup.
class ReaderTextDraw : public CTextDraw {
 public:
  CFastPlane* GetPlane() override { return nullptr; }
  void RenderChar(const CTextSource&, int, RECT*) override {}
  int CreatePlane(int, int) override { return 0; }
};

// The items GetChar hands out for the working text, as one string: printable ASCII
// characters as themselves, other codes as {n}, breaks and ends in brackets.
inline std::string ReadItems(CTextDraw& d, int maxItems = 256) {
  std::string out;
  for (int i = 0; i < maxItems; ++i) {
    int code = 0;
    int r = d.GetChar(&code);
    switch (r) {
      case 0:
        if (code >= 0x20 && code < 0x7F) {
          out += (char)code;
        } else {
          out += "{" + std::to_string(code) + "}";
        }
        break;
      case 1: out += "[BR]"; break;
      case 2: out += "[HR]"; break;
      case 3: return out + "[END]";
      case 4: return out + "[SKIP]";
      default: return out + "[?" + std::to_string(r) + "]";
    }
  }
  return out + "[MORE]";
}

inline std::string ReadItems(CTextDraw& d, const char* text, int maxItems = 256) {
  d.m_Work.SetText(text);
  return ReadItems(d, maxItems);
}
