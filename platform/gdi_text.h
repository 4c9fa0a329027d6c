// GDI text over FreeType: fonts, Shift-JIS (CP932) text output and extents on any DC the layer
// draws into. The four Japanese faces are served by the IPA fonts; a requested height H gives
// an em and a cell of H pixels. Qualities other than ANTIALIASED_QUALITY (and CLEARTYPE) draw
// one-bit glyphs, as GDI does for text that is later keyed or supersampled.
#pragma once

#include "platform/gdi.h"

#include <cstdarg>
#include <cstddef>

#define GDI_KIND_FONT 2

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700

#define TRANSPARENT 1
#define OPAQUE 2

#define CLR_INVALID 0xFFFFFFFFu

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);

// Sum of the characters' advances by the cell height of the font selected in the DC (the
// system default font when none is). An empty string measures 0 by the cell height.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
// Draws with the cell's top-left at (x, y) in the DC's text colour; OPAQUE mode first fills
// the text's extent with the background colour. Bytes that do not convert draw a replacement
// glyph. Clipped to the DC's pixels; FALSE for a DC without pixels.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

// Previous value, or CLR_INVALID (0 for SetBkMode) for a null DC.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);

// wsprintf rules (%c %C %d %i %u %x %X %s %S with "-", "0", "#", width, precision and the "h",
// "l" and "I64" size prefixes; "l" is 32 bits as on Windows; no floating point). At most 1024
// bytes and the terminating zero are written.
int wvsprintfA(LPSTR out, LPCSTR format, va_list args);
int wsprintfA(LPSTR out, LPCSTR format, ...);

// Layer extension: the same formatting into a buffer of `size` bytes (size >= 1). A result
// that does not fit is cut before a character that would not fit whole, so a double-byte
// character is never split. Returns the length written.
int GdiFormatV(char* out, size_t size, const char* format, va_list args);

// Layer extension: the font file that serves a face name (the four Japanese faces map to the
// IPA fonts; an empty or unknown face gets the Gothic one). Null when no font file opens.
const char* GdiFontFileOf(const char* faceName);
