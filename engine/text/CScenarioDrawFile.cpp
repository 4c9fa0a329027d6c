#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/SjisCut.h"
#include "engine/foundation/TextScan.h"
#include "engine/text/CScenarioDraw.h"
#include "platform/sjis.h"

#include <cstring>
#include <map>
#include <set>

// What is wrong with a scenario file as a whole, checked once when it is loaded.

namespace {

// The empty text a drawer reads when the file object holds no image.
const char kNoText[] = "";

constexpr const char* kLoadScenario = "CScenarioDraw::LoadScenario";

bool IsBlank(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

// The length of the UTF-8 sequence at p, 0 when none begins there.
size_t Utf8Length(const unsigned char* p) {
  auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  if (p[0] >= 0xC2 && p[0] <= 0xDF && cont(p[1])) return 2;
  if (p[0] >= 0xE0 && p[0] <= 0xEF && cont(p[1]) && cont(p[2])) return 3;
  if (p[0] >= 0xF0 && p[0] <= 0xF4 && cont(p[1]) && cont(p[2]) && cont(p[3])) return 4;
  return 0;
}

// Text of more than ASCII that reads as UTF-8 from start to end: Shift-JIS text is so only
// by accident of a few bytes.
bool IsUtf8Text(const char* text) {
  bool wide = false;
  for (const unsigned char* p = (const unsigned char*)text; *p;) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const size_t n = Utf8Length(p);
    if (n == 0) return false;
    wide = true;
    p += n;
  }
  return wide;
}

}  // namespace

// The text of the file just read, past a byte-order mark; what is wrong with the file as a
// whole is logged here, once per load.
const char* CScenarioDraw::CheckText() {
  const char* file = m_strScenarioFile.c_str();
  const char* image = reinterpret_cast<const char*>(m_lpFileObject->GetMemory());
  const size_t size = m_lpFileObject->GetSize();
  m_lpTextNul = nullptr;
  if (!image) return kNoText;
  const char* text = image;
  if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    // Shown, its three bytes would be two stray characters at the start of the first page.
    text += 3;
    ErrorLog.Out(SJ("%sで%sの先頭のUTF-8のBOMを読み飛ばした"), kLoadScenario, file);
  }
  const size_t length = strnlen(text, size - size_t(text - image));
  const char* end = text + length;
  if (end < image + size) {
    // The text ends at the NUL; the image goes on behind it.
    m_lpTextNul = end;
    CTextSource at;
    at.SetText(text);
    ErrorLog.Out(SJ("%sで%sの%d行目にNUL文字があり、その後ろの%uバイトは読まれない"), kLoadScenario, file,
                 at.GetLineAt(end), (unsigned)(image + size - end - 1));
  }
  if (IsUtf8Text(text)) ErrorLog.Out(SJ("%sで%sがShift-JISでなくUTF-8で書かれている"), kLoadScenario, file);
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (*p == '\0' && !m_lpTextNul) ErrorLog.Out(SJ("%sで%sにページがない"), kLoadScenario, file);
  return text;
}

// A label that an earlier page holds too is never jumped to: the search stops at the first.
void CScenarioDraw::CheckLabels() {
  const char* text = m_lpTextSource->m_lpStart;
  if (!text) return;
  std::map<std::string, int> first;  // the page of each label's first place
  std::set<std::string> reported;
  int page = 0;
  for (const char* p = text; *p;) {
    if (*p != '<') {
      p += textscan::CharLen(p);
      continue;
    }
    // The reader skips comments and the head, and a page ends at "<HR>".
    const char* q = p;
    const char* skipTo = MatchKeyword(&q, "<!--") ? "-->" : MatchKeyword(&q, "<head>") ? "</head>" : nullptr;
    if (skipTo) {
      if (SkipToString(&q, skipTo)) return;
      p = q;
      continue;
    }
    if (MatchKeyword(&q, "<HR>")) {
      ++page;
      p = q;
      continue;
    }
    const char* tag = p++;
    q = p;
    if (!MatchKeyword(&q, "JUMPLABEL")) continue;
    const char* close = q;
    while (*close && *close != '>') close += textscan::CharLen(close);
    const std::string command(q, close);
    const char* c = command.c_str();
    const std::string label = GetString(&c);
    if (label.empty()) continue;
    const auto known = first.emplace(label, page);
    if (known.second || known.first->second == page || !reported.insert(label).second) continue;
    const std::string shown(label, 0, SjisLineCutLength(label.data(), label.size(), 64));
    ErrorLog.Out(SJ("%sで%sの%d行目のラベル(%s)は前のページにもあり、ジャンプは前のものに行く"), kLoadScenario,
                 m_strScenarioFile.c_str(), m_lpTextSource->GetLineAt(tag), shown.c_str());
  }
}
