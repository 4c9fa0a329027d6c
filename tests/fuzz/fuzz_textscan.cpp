// The scanning functions and the scanner object over one NUL-terminated text: the first byte
// picks the order of calls, so that each function meets the cursors the others leave.
#include "engine/foundation/CStringScanner.h"
#include "engine/foundation/TextScan.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t seed = data[0];
  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');  // the exact end, so that ASan sees a read past it

  const char* c = text.data();
  unsigned step = seed;
  for (int guard = 0; guard < 4096 && *c; ++guard, step = step * 33 + 7) {
    const char* before = c;
    int value = 0;
    DWORD color = 0;
    char dest[16];
    switch ((step >> 3) % 12) {
      case 0: MatchKeyword(&c, "keyword"); break;
      case 1: SkipToString(&c, "\""); break;
      case 2: CopyToString(&c, ",", dest, (step >> 8) % sizeof(dest) + 1); break;
      case 3: SkipSpace(&c); break;
      case 4: SkipSpaceComma(&c); break;
      case 5: GetNum(&c, &value); break;
      case 6: GetQuotedNum(&c, &value); break;
      case 7: GetQuotedColor(&c, &color); break;
      case 8: GetWord(&c); break;
      case 9: GetString(&c); break;
      case 10: GetListNum(&c, &value, (step & 1) != 0); break;
      case 11: SkipToString(&c, "\x83\x5C"); break;
    }
    if (c < text.data() || c > text.data() + text.size() - 1) __builtin_trap();
    if (c == before) ++c;  // a call that read nothing; go on with the next character
    if (c > text.data() + text.size() - 1) break;
  }

  CStringScanner s;
  s.SetText(text.data());
  std::string out;
  for (int guard = 0; guard < 4096 && s.SkipSpace(); ++guard) {
    const char* before = s.GetCursor();
    int value = 0;
    s.MatchKeyword("Abc");
    s.GetNum(&value);
    s.GetQuotedString(out);
    if (s.GetCursor() == before) s.SetText(before + 1);
  }

  std::vector<char> copy = text;
  ExpandNewlineEscapes(copy.data());
  return 0;
}
