/*
 * Holds the look of one Shift-JIS text and turns it into GDI calls: each draw or measure builds a
 * fresh font from the fields through CreateFont and deletes it afterwards. OnDraw prints the text
 * on a caller's device context twice, first in the shadow colour at the shadow offset and then in
 * the text colour, each line a pitch below the one before. GetSize measures the same lines on a
 * memory device context, adding room for an italic slant and a small margin. The setters only
 * store values, but SetSize also resets the pitch, so a pitch must be set after the size.
 */
#include "engine/text/CTextFont.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <cstdarg>

namespace {

// The colour value that turns off a pass or the background fill; it is only compared and never
// passed to GDI as a colour.
constexpr COLORREF kNone = (COLORREF)-1;

// Sizes, pitches and positions come from scenario markup: sums of them saturate instead of
// overflowing.
int Saturate(long long v) { return (int)std::clamp<long long>(v, INT_MIN, INT_MAX); }

// Indexed by SetQuality; the constructor's index 2 picks PROOF_QUALITY, which m_nQuality already
// held.
const int kQualities[] = {DEFAULT_QUALITY, DRAFT_QUALITY, PROOF_QUALITY, ANTIALIASED_QUALITY,
                          NONANTIALIASED_QUALITY};

// Lines of a text split at LF (a text ending in LF has an empty last line).
template <typename F>
void ForEachLine(const std::string& text, F f) {
  size_t start = 0;
  for (;;) {
    const size_t lf = text.find('\n', start);
    // The piece after the last LF, or the whole text when there is no LF, is always passed once,
    // so an empty text still gives one empty line.
    if (lf == std::string::npos) {
      f(text.data() + start, (int)(text.size() - start));
      return;
    }
    f(text.data() + start, (int)(lf - start));
    start = lf + 1;
  }
}

}  // namespace

CTextFont::CTextFont()
    : m_nQuality(PROOF_QUALITY),
      m_dwColor(0xFFFFFF),
      m_dwShadowColor(0x808080),
      m_dwBkColor(kNone),
      m_nSize(16),
      m_nPitch(20),
      m_nWeight(300),
      m_bItalic(false),
      m_bUnderline(false),
      m_bStrikeOut(false),
      m_nShadowX(2),
      m_nShadowY(2) {
  // The setters run after the initialisers; SetSize(16) sets the pitch to 16 and SetPitch(20) then
  // sets it back to 20, so this order keeps the default pitch.
  SetSize(16);
  SetPitch(20);
  SetFace(0);
  SetColor(0xFFFFFF);
  SetShadowColor(0x808080);
  SetBkColor(kNone);
  SetQuality(2);
  SetWeight(300);
  SetItalic(false);
  SetUnderline(false);
  SetStrikeOut(false);
  SetShadowOffset(2, 2);
}

CTextFont::~CTextFont() = default;

void CTextFont::SetSize(int n) {
  m_nSize = n;
  m_nPitch = n;
}

void CTextFont::SetPitch(int n) { m_nPitch = n; }

void CTextFont::SetColor(COLORREF colour) { m_dwColor = colour; }

COLORREF CTextFont::SetShadowColor(COLORREF colour) { return m_dwShadowColor = colour; }

void CTextFont::SetBkColor(COLORREF colour) { m_dwBkColor = colour; }

int CTextFont::SetWeight(int weight) { return m_nWeight = weight; }

int CTextFont::SetQuality(int index) {
  if (index >= 0 && index < (int)(sizeof(kQualities) / sizeof(kQualities[0]))) m_nQuality = kQualities[index];
  return index;
}

void CTextFont::SetFace(int index) {
  switch (index) {
    case 0:
      m_strFace = SJ("ＭＳ ゴシック");
      break;
    case 1:
      m_strFace = SJ("ＭＳ Ｐゴシック");
      break;
    case 2:
      m_strFace = SJ("ＭＳ 明朝");
      break;
    case 3:
      m_strFace = SJ("ＭＳ Ｐ明朝");
      break;
    default:
      m_strFace.clear();
      break;
  }
}

void CTextFont::SetFaceName(const std::string& face) { m_strFace = face; }

void CTextFont::SetText(const std::string& text) { m_strText = text; }

void CTextFont::SetTextF(CTextFont* font, const char* format, ...) {
  if (!font) return;
  char buf[512];
  va_list args;
  va_start(args, format);
  GdiFormatV(buf, sizeof(buf), format, args);
  va_end(args);
  font->m_strText = buf;
}

bool CTextFont::SetItalic(bool italic) { return m_bItalic = italic; }

void CTextFont::SetUnderline(bool underline) { m_bUnderline = underline; }

void CTextFont::SetStrikeOut(bool strikeOut) { m_bStrikeOut = strikeOut; }

void CTextFont::SetShadowOffset(int x, int y) {
  m_nShadowX = x;
  m_nShadowY = y;
}

HFONT CTextFont::CreateFont() const {
  HFONT font = CreateFontA(m_nSize, 0, 0, 0, m_nWeight, m_bItalic, m_bUnderline, m_bStrikeOut, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, (DWORD)m_nQuality, DEFAULT_PITCH | FF_MODERN,
                           m_strFace.c_str());
  // Every character is measured with a new font: one line is enough to say that none can be made.
  static bool reported = false;
  // The flag is static and shared by every font in the process: only the first failure is logged,
  // and later failures just return null.
  if (!font && !reported) {
    reported = true;
    ErrorLog.Out(SJ("CTextFont::CreateFontでフォント「%s」を作れない"), m_strFace.c_str());
  }
  return font;
}

int CTextFont::OnDraw(HDC hDC, int x, int y) {
  if (m_strText.empty()) return 0;
  HFONT font = CreateFont();
  if (!font) return 0;
  HGDIOBJ old = SelectObject(hDC, font);
  bool shadowDrawn = false;
  if (m_dwShadowColor != kNone) {
    ::SetTextColor(hDC, m_dwShadowColor);
    if (m_dwBkColor == kNone) {
      SetBkMode(hDC, TRANSPARENT);
    } else {
      SetBkMode(hDC, OPAQUE);
      ::SetBkColor(hDC, m_dwBkColor);
    }
    TextOutLines(hDC, Saturate((long long)x + m_nShadowX), Saturate((long long)y + m_nShadowY), m_strText);
    shadowDrawn = true;
  }
  if (m_dwColor != kNone) {
    // Without a shadow pass the background mode is still whatever the device context had, so it is
    // set here.
    if (!shadowDrawn) {
      if (m_dwBkColor == kNone) {
        SetBkMode(hDC, TRANSPARENT);
      } else {
        SetBkMode(hDC, OPAQUE);
        ::SetBkColor(hDC, m_dwBkColor);
      }
    } else if (m_dwBkColor != kNone) {
      // The shadow pass painted the background already.
      SetBkMode(hDC, TRANSPARENT);
    }
    ::SetTextColor(hDC, m_dwColor);
    TextOutLines(hDC, x, y, m_strText);
  }
  SelectObject(hDC, old);
  return DeleteObject(font);
}

int CTextFont::GetSize(int* w, int* h) {
  int width = 0, height = 0;
  int result = 1;
  if (!m_strText.empty()) {
    if (HFONT font = CreateFont()) {
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, font);
      // breaks counts the LFs; each adds one pitch to the height, while only the last line's own
      // height is added.
      int widest = 0, lastHeight = 0, breaks = 0;
      bool first = true;
      ForEachLine(m_strText, [&](const char* line, int length) {
        if (!first) ++breaks;
        first = false;
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, line, length, &size);
        int lineWidth = size.cx;
        if (m_bItalic) lineWidth = Saturate((long long)lineWidth + SlantWidth(m_nSize));
        if (lineWidth > widest) widest = lineWidth;
        lastHeight = size.cy;
      });
      SelectObject(dc, old);
      DeleteDC(dc);
      DeleteObject(font);
      // For "ab" LF "cd" with pitch 20, line widths 30 and 28 and height 16: width 30+3=33 and
      // height 20*1+16+3=39; italic at size 16 adds 16/4=4 to each line, so the width becomes 37.
      width = Saturate((long long)widest + 3);
      height = Saturate((long long)m_nPitch * breaks + lastHeight + 3);
      result = 0;
    }
  }
  if (w) *w = width;
  if (h) *h = height;
  return result;
}

void CTextFont::TextOutLines(HDC hDC, int x, int y, const std::string& text) {
  if (m_strText.empty()) return;
  // The running y is kept wide and saturated per line, so many lines at a large pitch cannot
  // overflow.
  long long lineY = y;
  ForEachLine(text, [&](const char* line, int length) {
    TextOutA(hDC, x, Saturate(lineY), line, length);
    lineY += m_nPitch;
  });
}
