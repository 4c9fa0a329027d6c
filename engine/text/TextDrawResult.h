#pragma once

// What the markup reader hands out per call.
enum TextDrawResult {
  eTextDraw_Char = 0,       // one character; its code goes through the out argument
  eTextDraw_LineBreak = 1,  // "<BR>" or "</P>"
  eTextDraw_PageBreak = 2,  // "<HR>"
  eTextDraw_End = 3,        // end of the text, or a tag that could not be read
  eTextDraw_SkipEnd = 4,    // the text ended inside a block skipped by a false condition
};

// Character codes: a single byte is its value, a double-byte Shift-JIS character is
// lead + trail * 256, external character n is ~n (negative).
inline int MakeCharCode(unsigned char lead, unsigned char trail) { return lead + trail * 256; }
inline int GaijiCharCode(int n) { return ~n; }
inline bool IsGaijiCode(int code) { return code < 0; }
