// A piece of Shift-JIS text and how it looks: face, size, line pitch, weight, styles, text,
// shadow and background colours, shadow offset and GDI quality. Draws and measures itself on a
// device context; a text may hold several lines separated by LF.
#pragma once

#include "platform/win32types.h"

#include <string>

class CTextFont {
 public:
  CTextFont();
  virtual ~CTextFont();
  CTextFont(const CTextFont&) = default;
  CTextFont& operator=(const CTextFont&) = default;

  // Size and pitch both become n.
  void SetSize(int n);
  void SetPitch(int n);
  // (COLORREF)-1 draws no text pass.
  void SetColor(COLORREF colour);
  // (COLORREF)-1 draws no shadow.
  COLORREF SetShadowColor(COLORREF colour);
  // (COLORREF)-1 is a transparent background.
  void SetBkColor(COLORREF colour);
  int SetWeight(int weight);
  // Index 0 DEFAULT, 1 DRAFT, 2 PROOF, 3 ANTIALIASED, 4 NONANTIALIASED; other indices change
  // nothing. Returns the index.
  int SetQuality(int index);
  // Index 0 "ＭＳ ゴシック", 1 "ＭＳ Ｐゴシック", 2 "ＭＳ 明朝", 3 "ＭＳ Ｐ明朝", else an empty name.
  void SetFace(int index);
  void SetFaceName(const std::string& face);
  void SetText(const std::string& text);
  // Formats with the wsprintf rules into a 512-byte buffer (cut at a character boundary) and
  // sets the result as the font's text.
  static void SetTextF(CTextFont* font, const char* format, ...);
  bool SetItalic(bool italic);
  void SetUnderline(bool underline);
  void SetStrikeOut(bool strikeOut);
  void SetShadowOffset(int x, int y);

  // Shadow pass, then text pass. 0 when there is no text or no font can be made, else the
  // (non-zero) result of deleting the font.
  int OnDraw(HDC hDC, int x, int y);
  // Widest line + 3 by pitch x line breaks + the last line's height + 3. 0, or 1 with both 0
  // when there is no text or no font can be made.
  int GetSize(int* w, int* h);
  // The room GetSize adds to an italic line of a font of this size for its slant.
  static int SlantWidth(int size) { return size / 4; }
  // Each line of text with TextOutA, the first at y and each next one a pitch lower; nothing
  // when the font's own text is empty.
  void TextOutLines(HDC hDC, int x, int y, const std::string& text);

  const std::string& GetText() const { return m_strText; }
  int GetQuality() const { return m_nQuality; }
  COLORREF GetColor() const { return m_dwColor; }
  COLORREF GetShadowColor() const { return m_dwShadowColor; }
  COLORREF GetBkColor() const { return m_dwBkColor; }
  int GetFontSize() const { return m_nSize; }
  const std::string& GetFaceName() const { return m_strFace; }
  int GetPitch() const { return m_nPitch; }
  int GetWeight() const { return m_nWeight; }
  bool IsItalic() const { return m_bItalic; }
  bool IsUnderline() const { return m_bUnderline; }
  bool IsStrikeOut() const { return m_bStrikeOut; }
  int GetShadowX() const { return m_nShadowX; }
  int GetShadowY() const { return m_nShadowY; }

 private:
  friend class CTextPlane;

  // The GDI font of the current fields; the caller deletes it. Null when none can be made.
  HFONT CreateFont() const;

  std::string m_strText;
  int m_nQuality;
  COLORREF m_dwColor;
  COLORREF m_dwShadowColor;
  COLORREF m_dwBkColor;
  int m_nSize;
  std::string m_strFace;
  int m_nPitch;
  int m_nWeight;
  bool m_bItalic;
  bool m_bUnderline;
  bool m_bStrikeOut;
  int m_nShadowX;
  int m_nShadowY;
};
