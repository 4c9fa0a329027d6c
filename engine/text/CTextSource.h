#pragma once

#include "platform/win32types.h"

#include <vector>

// Alignment of a line's items across the line width.
enum TextAlign { eTextAlign_Left = 0, eTextAlign_Center = 1, eTextAlign_Right = 2 };
// Alignment of an item within the height of its line.
enum TextVAlign { eTextVAlign_Bottom = 0, eTextVAlign_Middle = 1, eTextVAlign_Top = 2 };

// A markup text with a read cursor and the character format in force at the cursor.
// The text is not copied: it stays with its owner and must outlive every source over it.
class CTextSource {
 public:
  CTextSource();
  CTextSource(const CTextSource&) = default;
  CTextSource& operator=(const CTextSource&) = default;
  virtual ~CTextSource();

  // Start and cursor at text.
  void SetText(const char* text);
  // Cursor offset from the start in bytes (0 without a text).
  int GetPos() const;
  // Cursor := start + n, kept within the text so that it never points past its end.
  void SetPos(int n);
  // The line of the text (from 1) that pos stands on, counting every line end from the
  // start; 0 when pos is not in the text.
  int GetLineAt(const char* pos) const;
  // Base size and size n (kept within the font sizes that can be drawn, and held by no
  // number past the int range); line height n + line space.
  void SetFontSize(int n);

  // Largest font size a format carries: beyond it a character would not fit any plane.
  static constexpr int kMaxFontSize = 512;
  static int ClampFontSize(long long n);

  int m_nWidth;
  int m_nLineSpace;
  int m_nLineHeight;
  int m_nCharSpace;
  COLORREF m_dwShadowColor;
  int m_nBaseSize;
  int m_nFace;
  int m_nSize;
  COLORREF m_dwColor;
  std::vector<int> m_vFaceStack;
  std::vector<int> m_vSizeStack;
  std::vector<COLORREF> m_vColorStack;
  // The size comes of a FONT size past the int range, held at the nearest end of it: that
  // number was named where it was read, and what the size makes of a page follows from it.
  // Saved and restored with the size.
  bool m_bHeldSize;
  std::vector<bool> m_vHeldSizeStack;
  bool m_bBold;
  bool m_bItalic;
  bool m_bUnderline;
  bool m_bStrikeOut;
  int m_nAlign;
  int m_nVAlign;
  int m_nLine;
  const char* m_lpCur;
  const char* m_lpStart;
};
