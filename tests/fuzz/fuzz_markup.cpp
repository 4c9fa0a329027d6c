// Scenario markup through the text engine: every item of the text, then the text page by
// page through the layout (or the page skip) with each page stored in a backlog, then a
// seek. The first byte picks the query answers, the variable value and the page operation.
#include "engine/text/CBackLog.h"
#include "engine/text/CTextDraw.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace {

class FuzzTextDraw : public CTextDraw {
 public:
  CFastPlane* GetPlane() override { return nullptr; }
  void RenderChar(const CTextSource&, int, RECT*) override {}
  int CreatePlane(int, int) override { return 0; }
};

class BitsQuery : public CScenarioQuery {
 public:
  explicit BitsQuery(unsigned bits) : m_bits(bits) {}
  bool Query(int n) override { return ((m_bits >> (n & 7)) & 1) != 0; }

 private:
  unsigned m_bits;
};

bool Inside(const char* p, const std::vector<char>& text) {
  return p >= text.data() && p <= text.data() + text.size() - 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');  // the exact end, so that ASan sees a read past it

  FuzzTextDraw d;
  if (flags & 1) d.SetQuery(CRingPtr<CScenarioQuery>(new BitsQuery(flags)));
  d.SetReplaceList(CRingPtr<std::vector<std::string>>(new std::vector<std::string>{"R", "", "\x82"}));
  d.SetProhibitString("\x81\x42\x81\x41)");
  *d.GetSelectList()[0] = (flags >> 4) - 1;

  d.m_Work.SetText(text.data());
  for (size_t guard = 0; guard <= text.size() * 4 + 16; ++guard) {
    int code = 0;
    const int r = d.GetChar(&code);
    if (!Inside(d.m_Work.m_lpCur, text)) __builtin_trap();
    if (r == 3 || r == 4) break;
  }

  d.m_Source.SetText(text.data());
  CBackLog log;
  log.SetMaxPage(4);
  for (int page = 0; page < 64; ++page) {
    const int r = (flags & 2) ? d.LayoutPage(false) : d.SkipPage();
    if (!Inside(d.m_Work.m_lpCur, text)) __builtin_trap();
    if (r != 0) break;
    log.AddPage(d.m_Source, &d.m_Work);
    d.m_Source = d.m_Work;
  }
  while (log.PrevPage() == 0) {
    CRingPtr<CTextSource> page = log.GetPage()->GetText();
    d.m_Source = *page;
    d.SkipPage();
  }
  d.m_Source.SetText(text.data());
  d.SeekPosition((int)(size / 2));
  return 0;
}
