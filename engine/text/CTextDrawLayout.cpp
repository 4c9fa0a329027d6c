// The page operations of the text engine: layout, rendering, skipping and seeking.
#include "engine/text/CTextDraw.h"

#include "engine/draw/CDIBPlaneImpl.h"
#include "engine/draw/CFastPlane.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/text/CTextFont.h"
#include "engine/text/CTextPlane.h"
#include "engine/sprite/CSpriteChara.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The one or two bytes of a character code as a text.
void CodeText(int code, char text[3]) {
  text[0] = (char)(code & 0xFF);
  text[1] = code > 0xFF ? (char)((code >> 8) & 0xFF) : '\0';
  text[2] = '\0';
}

int Clamp(long long v) { return (int)std::clamp(v, (long long)INT_MIN / 4, (long long)INT_MAX / 4); }

// The first column of a character picture that holds ink (alpha, or a colour on black without
// alpha); the width when there is none.
int FirstInkColumn(CDIBPlane& picture, int w, int h) {
  CDIBPlaneImpl* impl = picture.GetImpl();
  const bool alpha = picture.HasAlpha();
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const DWORD p = impl->GetPixel(x, y);
      if (alpha ? (p >> 24) != 0 : (p & 0xFFFFFF) != 0) return x;
    }
  return w;
}

}  // namespace

void CTextDraw::StartReading() {
  m_nPushCode = 0;
  m_nPushResult = 0;
  m_lpReplace = nullptr;
}

const SpriteFrame* CTextDraw::GaijiFrame(int n) const {
  if (!m_lpGaiji || n < 0 || n >= m_lpGaiji->GetSpriteMax()) return nullptr;
  CSpriteMotion* motion = m_lpGaiji->GetMotion(n);
  return motion ? motion->GetFrame(0) : nullptr;
}

void CTextDraw::SetupFont(CTextFont& font, const CTextSource& format, const char* text) {
  font.SetText(text ? text : "");
  font.SetWeight(format.m_bBold ? 700 : 400);
  font.SetSize(format.m_nSize);
  font.SetFace(format.m_nFace);
  font.SetColor(m_bBackLog ? m_dwBackLogColor : format.m_dwColor);
  font.SetShadowColor(m_bBackLog ? m_dwBackLogShadow : format.m_dwShadowColor);
  font.SetItalic(format.m_bItalic);
  font.SetUnderline(format.m_bUnderline);
  font.SetStrikeOut(format.m_bStrikeOut);
  font.SetQuality(4);
}

int CTextDraw::MeasureNextChar(RECT* size) {
  m_bGaiji = false;
  int r = GetChar(&m_nCode);
  if (r != eTextDraw_Char) return r;
  if (IsGaijiCode(m_nCode)) {
    const SpriteFrame* frame = GaijiFrame(~m_nCode);
    if (!frame) return -1;
    *size = RECT{0, 0, frame->rcSrc.right - frame->rcSrc.left + 2, frame->rcSrc.bottom - frame->rcSrc.top};
    m_bGaiji = true;
    return 0;
  }
  char text[3];
  CodeText(m_nCode, text);
  CTextFont font;
  SetupFont(font, m_Work, text);
  int w = 0, h = 0;
  if (font.GetSize(&w, &h) != 0) return -1;
  *size = RECT{0, 0, w, h};
  return 0;
}

bool CTextDraw::IsProhibitChar(int code) const {
  const char* p = m_strProhibit.c_str();
  while (*p) {
    unsigned char b = (unsigned char)*p++;
    int c = b;
    if (IsSjisLeadByte(b) && *p != '\0') c = MakeCharCode(b, (unsigned char)*p++);
    if (c == code) return true;
  }
  return false;
}

int CTextDraw::LayoutPage(bool bRender) {
  m_Work = m_Source;
  m_bPageCut = false;
  m_bPageHeldSize = false;
  m_vItems.clear();
  m_vCommands.clear();
  m_vSelect.clear();
  m_vSelectTags.clear();
  m_nIndent = 0;
  StartReading();

  const int width = m_Work.m_nWidth;
  int x = 0, lineH = 0, y = 0, indent = 0, maxRight = 0;
  size_t first = 0;
  bool hung = false;
  // Per item: its vertical alignment, whether it is an external character, and the width it
  // advances by.
  std::vector<int> valign;
  std::vector<bool> gaiji;
  std::vector<int> advance;
  // The size of the item measured last and the width it advances by; they stay when a read
  // yields no character. An italic character's picture has room for its slant, but the slant
  // leans into the next character's place, as in one run of GDI text: it advances as upright.
  int w = 0, h = 0, aw = 0;

  auto closeLine = [&](int align, bool byPageBreak) {
    hung = false;
    int pos;
    switch (align) {
      case eTextAlign_Center: pos = (width - x) >> 1; break;
      case eTextAlign_Right: pos = width - x; break;
      default: pos = indent; break;
    }
    for (size_t i = first; i < m_vItems.size(); ++i) {
      RECT& item = m_vItems[i];
      const int iw = item.right - item.left;
      const int ih = item.bottom - item.top;
      item.left = pos;
      item.right = Clamp((long long)pos + iw);
      maxRight = std::max(maxRight, item.right);
      pos = Clamp((long long)pos + m_Work.m_nCharSpace + advance[i] - 4);
      switch (valign[i]) {
        case eTextVAlign_Middle: {
          const int d = (lineH - ih) / 2;
          item.top = y + d;
          item.bottom = y + lineH - d;
          break;
        }
        case eTextVAlign_Top:
          item.top = y;
          item.bottom = y + ih;
          break;
        default:
          item.top = y + lineH - ih;
          item.bottom = y + lineH;
          break;
      }
      item.right -= 4;
      if (gaiji[i]) item.right += 2;
    }
    first = m_vItems.size();
    if (lineH > 0) {
      y = Clamp((long long)y + lineH + m_Work.m_nLineSpace);
    } else if (!byPageBreak) {
      y = Clamp((long long)y + m_Work.m_nLineHeight);
    }
    x = 0;
    lineH = 0;
    if (m_nIndent != 0) {
      indent = Clamp(((long long)m_Work.m_nCharSpace + aw - 4) * m_nIndent);
      m_nIndent = 0;
    }
  };

  auto addItem = [&] {
    x = Clamp((long long)x + m_Work.m_nCharSpace + aw - 4);
    lineH = std::max({lineH, h + (m_bGaiji ? 2 : 0), m_Work.m_nLineHeight});
    m_vItems.push_back(RECT{0, 0, w, h});
    valign.push_back(m_Work.m_nVAlign);
    gaiji.push_back(m_bGaiji);
    advance.push_back(aw);
  };

  for (;;) {
    const int align = m_Work.m_nAlign;
    RECT size;
    const int r = MeasureNextChar(&size);
    if (r == 0) {
      w = size.right - size.left;
      h = size.bottom - size.top;
      // Taken before a look-ahead reads the tags after the character.
      aw = !m_bGaiji && m_Work.m_bItalic ? Clamp((long long)w - CTextFont::SlantWidth(m_Work.m_nSize)) : w;
      if (!m_bGaiji && m_Work.m_bHeldSize) m_bPageHeldSize = true;
    }
    const bool prohibited = IsProhibitChar(m_nCode);
    const bool overflow = (long long)x + aw + indent > width;

    if (r == 0) {
      if (!overflow) {
        addItem();
      } else if (prohibited && !hung) {
        // A character that may not begin a line hangs past the width, unless the next
        // one may not begin a line either: then both go to the next line.
        const bool itemGaiji = m_bGaiji;
        int next = 0;
        const int nextResult = GetChar(&next);
        m_nPushCode = nextResult == 0 ? next : -1;
        m_nPushResult = nextResult;
        m_bGaiji = itemGaiji;
        if (nextResult == 0 && IsProhibitChar(next)) {
          closeLine(align, false);
        } else {
          hung = true;
        }
        addItem();
      } else {
        closeLine(align, false);
        addItem();
      }
      continue;
    }
    if (r == eTextDraw_LineBreak || r == eTextDraw_PageBreak || overflow) {
      closeLine(align, r == eTextDraw_PageBreak);
    }
    if (r == eTextDraw_LineBreak) continue;
    if (r == -1) {
      // The drawer takes any failure for the end of the text; say why it ended.
      ErrorLog.Out(SJ("CTextDraw::LayoutPageで%sの文字(%d)を測れない"), LogPlace(m_Work.GetLineAt(m_Work.m_lpCur)).c_str(),
                   m_nCode);
    }
    // A page read to its end without a page break (the text ended, or a tag could not be
    // read) is never shown: its choices are none to name.
    if (r != eTextDraw_PageBreak) return r;
    break;
  }
  CheckChoices();

  if (!bRender) return 0;
  if (y <= 0 || maxRight <= 0) {
    m_vItems.clear();
    CreatePlane(1, 1);
    return 0;
  }
  m_bPageCut = maxRight > kMaxPlaneSize || y > kMaxPlaneSize;
  // A page laid out again (in a new layout, or read back in the backlog) is the same mistake;
  // so is a page made too large by a FONT size past the int range, named where it was read.
  if (m_bPageCut && !m_bPageHeldSize && FirstReport(PageTextStart(), eReport_Cut)) {
    const int w = std::min(maxRight, (int)kMaxPlaneSize), h = std::min(y, (int)kMaxPlaneSize);
    // Only a named text says where the page starts.
    const std::string from =
        m_strTextName.empty() ? std::string() : LogPlace(m_Source.GetLineAt(PageTextStart())) + SJ("からの");
    ErrorLog.Out(SJ("CTextDraw::LayoutPageで%sページが大きすぎるので%dx%dに切り詰める(%dx%d)"), from.c_str(), w, h, maxRight, y);
  }
  CreatePlane(std::min(maxRight, (int)kMaxPlaneSize), std::min(y, (int)kMaxPlaneSize));

  // Read the page again so that each character is rendered in the format at it.
  m_Work = m_Source;
  m_vCommands.clear();
  StartReading();
  size_t i = 0;
  for (;;) {
    int code = 0;
    const int r = GetChar(&code);
    if (r == eTextDraw_LineBreak) continue;
    if (r == eTextDraw_PageBreak) return 0;
    if (r != eTextDraw_Char) return r;
    // A query that answers differently the second time must not run past the items.
    if (i >= m_vItems.size()) continue;
    RECT& item = m_vItems[i++];
    if (IsGaijiCode(code)) {
      if (const SpriteFrame* frame = GaijiFrame(~code)) DrawItem(*frame, item.left, item.top);
    } else {
      RenderChar(m_Work, code, &item);
    }
  }
}

int CTextDraw::SkipPage() {
  m_Work = m_Source;
  m_vItems.clear();
  m_vCommands.clear();
  StartReading();
  for (;;) {
    int code = 0;
    const int r = GetChar(&code);
    if (r == eTextDraw_PageBreak) return 0;
    if (r != eTextDraw_Char && r != eTextDraw_LineBreak) return r;
  }
}

int CTextDraw::SeekPosition(int offset) {
  m_Work = m_Source;
  m_Work.m_lpCur = m_Work.m_lpStart;
  StartReading();
  for (;;) {
    if (m_Work.GetPos() >= offset) {
      m_Source = m_Work;
      return 0;
    }
    int code = 0;
    if (GetChar(&code) == eTextDraw_End) return 1;
  }
}

void CTextDraw::RenderCharWith(const CTextSource& format, int code, RECT* item, bool antialias) {
  CFastPlane* plane = GetPlane();
  if (!plane || !item) return;
  char text[3];
  CodeText(code, text);
  CTextPlane picture;
  SetupFont(*picture.GetFont(), format, text);
  if ((antialias ? picture.UpdateAA2() : picture.Update()) != 0) return;
  int w = 0, h = 0;
  picture.GetSize(&w, &h);
  // The empty columns before the ink are not copied: the slant of an italic character before
  // this one may reach into them.
  const int ink = FirstInkColumn(picture, w, h);
  if (ink < w) {
    const RECT inked{ink, 0, w, h};
    plane->BltFromDIB32(&picture, item->left + ink, item->top, &inked);
  }
  item->right = item->left + w;
  item->bottom = item->top + h;
}

void CTextDraw::RenderCharPlain(const CTextSource& format, int code, RECT* item) {
  RenderCharWith(format, code, item, false);
}

void CTextDraw::RenderCharAA(const CTextSource& format, int code, RECT* item) {
  RenderCharWith(format, code, item, true);
}

void CTextDraw::DrawItemDefault(const SpriteFrame& frame, int x, int y) {
  CFastPlane* plane = GetPlane();
  auto* source = dynamic_cast<CFastPlane*>(frame.lpPlane);
  if (!plane || !source) return;
  const RECT rc = frame.rcSrc;
  if (frame.bOpaque) {
    plane->InnerBltOpaque(source, x + frame.nOffsetX, y + frame.nOffsetY, &rc);
  } else {
    plane->InnerBltTransparent(source, x + frame.nOffsetX, y + frame.nOffsetY, &rc);
  }
}
