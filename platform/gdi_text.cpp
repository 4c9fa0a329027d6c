/*
 * Implements GDI text on top of FreeType. CreateFontA maps a face name to a font file. TextOutA
 * and GetTextExtentPoint32A turn Shift-JIS text into code points through a CP932 table built once
 * with iconv, look up glyph coverage cached per font file, size and style, and blend that coverage
 * into the DC's pixel target. All font and glyph state is shared and guarded by one recursive
 * mutex. Colours and background mode are read from the DC's text state. The file also provides
 * wsprintf-style formatting that never cuts a two-byte Shift-JIS unit when it truncates.
 */
#include "platform/gdi_text.h"

#include "platform/colorfield.h"
#include "platform/sjis.h"
#include "platform/testing_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <iconv.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// ---- Fonts -----------------------------------------------------------------------------------

struct GdiFont : HGDIOBJ__ {
  int Kind() const override { return GDI_KIND_FONT; }
  ~GdiFont() override;
  // Pixel height of the cell, kept between kMinEm and kMaxEm by CreateFontA.
  int em = 16;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  // True unless the font asked for antialiased or ClearType quality; it picks FreeType's mono
  // target and render mode.
  bool mono = true;
  // Path of the font file; it is also part of the glyph cache key.
  std::string file;
};

// Text drawing and measuring may be asked for from more than one thread (FreeType is not).
std::recursive_mutex& TextMutex() {
  // Recursive, so a locked public function can call helpers such as FontFileFor that may take the
  // lock again.
  static std::recursive_mutex m;
  return m;
}

// Fonts alive, so that a DC still naming a deleted font falls back to the default one.
std::set<const GdiFont*>& LiveFonts() {
  // Allocated and never destroyed, so a GdiFont destructor that runs late during exit still finds
  // the set.
  static auto* fonts = new std::set<const GdiFont*>;
  return *fonts;
}

GdiFont::~GdiFont() {
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  // Once a font is erased here, SelectedFont stops returning it for DCs that still have it
  // selected.
  LiveFonts().erase(this);
}

// Set only by testing_hooks::SetFontFilesHidden; while it is true FontFileFor finds no file.
bool g_fontsDisabled = false;

constexpr int kMinEm = 1;
constexpr int kMaxEm = 512;
constexpr int kDefaultEm = 16;

bool FileExists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

const char* const kGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char* const kPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
const char* const kMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
const char* const kPMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf";

// Files tried, in order, when the face's own file is missing.
const char* const kFallbacks[] = {
    kGothic, kPGothic, kMincho, kPMincho,
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

const char* FontFileFor(const char* face) {
  // With files hidden, CreateFontA fails and the fallback font keeps an empty file name.
  if (g_fontsDisabled) return nullptr;
  // Three face names choose their own files; any other name, or a null one, gets the default file.
  const char* want = kGothic;
  if (face) {
    if (std::strcmp(face, SJ("ＭＳ Ｐゴシック")) == 0) want = kPGothic;
    else if (std::strcmp(face, SJ("ＭＳ 明朝")) == 0) want = kMincho;
    else if (std::strcmp(face, SJ("ＭＳ Ｐ明朝")) == 0) want = kPMincho;
  }
  if (FileExists(want)) return want;
  // Prints to stderr only once, on the first lookup that misses the wanted file, whether or not a
  // fallback exists.
  static bool reported = false;
  for (const char* f : kFallbacks)
    if (FileExists(f)) {
      if (!reported) std::fprintf(stderr, "font %s missing, using %s\n", want, f);
      reported = true;
      return f;
    }
  if (!reported) std::fprintf(stderr, "no font file found (install fonts-ipafont-gothic)\n");
  reported = true;
  return nullptr;
}

FT_Library Library() {
  // Initialised once; it stays null if FreeType fails to start, and FaceOf then yields null for
  // every file.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return (FT_Library) nullptr;
    return l;
  }();
  return lib;
}

FT_Face FaceOf(const std::string& file) {
  // Failures are stored as null too, so a file that cannot be opened is not retried on each call.
  static auto* faces = new std::map<std::string, FT_Face>;
  auto it = faces->find(file);
  if (it != faces->end()) return it->second;
  FT_Face face = nullptr;
  if (!Library() || FT_New_Face(Library(), file.c_str(), 0, &face) != 0) face = nullptr;
  // Only scalable faces are kept, because RenderGlyph asks for arbitrary pixel sizes.
  if (face && !FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  (*faces)[file] = face;
  return face;
}

// Vertical metrics of a face at an em, in pixels: the cell is exactly em high, as with the
// faces the IPA fonts stand in for.
struct CellMetrics {
  int ascent;
  int underlinePos;  // below the baseline, from the baseline to the line's top
  int underlineThick;
  int strikePos;  // above the baseline, to the line's bottom
  int strikeThick;
};

int Scale(FT_Face face, long units, int em) {
  // Rounds units*em/upem to the nearest integer, away from zero on halves. With upem 2048 and em
  // 16, 1800 units gives (28800+1024)/2048 = 14, and -434 units gives (-6944-1024)/2048 = -3.
  const long upem = face->units_per_EM ? face->units_per_EM : 2048;
  const long v = units * em;
  return (int)((v >= 0 ? v + upem / 2 : v - upem / 2) / upem);
}

CellMetrics MetricsOf(FT_Face face, int em) {
  CellMetrics m{};
  int asc = Scale(face, face->ascender, em);
  const int desc = -Scale(face, face->descender, em);
  // Fonts whose ascender and descender span more than an em keep their share of it.
  if (asc + desc > em && asc + desc > 0) asc = (int)(((long)em * asc + (asc + desc) / 2) / (asc + desc));
  m.ascent = std::clamp(asc, 0, em);
  // When the face has no underline values, fixed defaults in font units are used.
  m.underlineThick = std::max(1, Scale(face, face->underline_thickness ? face->underline_thickness : 104, em));
  m.underlinePos = std::max(1, -Scale(face, face->underline_position ? face->underline_position : -246, em));
  // The line stays inside the cell, as it does with the faces these stand in for.
  m.underlinePos = std::clamp(m.underlinePos, 0, std::max(0, em - m.ascent - m.underlineThick));
  // Defaults in font units, used when the face has no OS/2 table or its strikeout values are not
  // positive.
  long sPos = 858, sSize = 160;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->yStrikeoutPosition > 0) sPos = os2->yStrikeoutPosition;
    if (os2->yStrikeoutSize > 0) sSize = os2->yStrikeoutSize;
  }
  m.strikePos = std::max(1, Scale(face, sPos, em));
  m.strikeThick = std::max(1, Scale(face, sSize, em));
  return m;
}

// ---- Glyphs ----------------------------------------------------------------------------------

struct Glyph {
  int advance = 0;
  int left = 0;  // bitmap's left edge from the pen
  int top = 0;   // bitmap's top edge above the baseline
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // 0..255 per pixel, rows of width
};

struct GlyphKey {
  std::string file;
  // underline and strikeOut are not in the key, because they are drawn as fills and do not change
  // glyph pictures.
  int em;
  bool bold, italic, mono;
  bool operator<(const GlyphKey& o) const {
    if (file != o.file) return file < o.file;
    if (em != o.em) return em < o.em;
    if (bold != o.bold) return bold < o.bold;
    if (italic != o.italic) return italic < o.italic;
    return mono < o.mono;
  }
};

struct GlyphSet {
  // Shared with every other set made from the same file, so RenderGlyph sets size and transform
  // before each load.
  FT_Face face = nullptr;
  CellMetrics metrics{};
  std::unordered_map<uint32_t, Glyph> glyphs;
};

constexpr uint32_t kReplacement = 0x30FB;  // KATAKANA MIDDLE DOT
// Glyph pictures kept, in bytes of coverage; past it the cache starts again.
constexpr size_t kMaxCachedBytes = 32u << 20;

std::map<GlyphKey, GlyphSet>& GlyphSets() {
  static auto* sets = new std::map<GlyphKey, GlyphSet>;
  return *sets;
}
size_t g_cachedBytes = 0;

GlyphSet* SetFor(const GdiFont& font) {
  FT_Face face = FaceOf(font.file);
  if (!face) return nullptr;
  // Flushing happens only here, at the start of a call, and not inside GlyphOf. That way the Glyph
  // pointers TextOutA collects during one call stay valid, since inserting into an unordered_map
  // does not move existing elements.
  if (g_cachedBytes > kMaxCachedBytes) {
    for (auto& [key, set] : GlyphSets()) set.glyphs.clear();
    g_cachedBytes = 0;
  }
  GlyphKey key{font.file, font.em, font.bold, font.italic, font.mono};
  auto it = GlyphSets().find(key);
  if (it != GlyphSets().end()) return &it->second;
  GlyphSet& set = GlyphSets()[key];
  set.face = face;
  set.metrics = MetricsOf(face, font.em);
  return &set;
}

void RenderGlyph(const GdiFont& font, FT_Face face, uint32_t cp, Glyph* g) {
  // A code point missing from the face is drawn with the replacement glyph instead.
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (!index) index = FT_Get_Char_Index(face, kReplacement);
  // On any FreeType failure from here on the glyph stays empty, or has only an advance, and still
  // gets cached.
  if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)font.em) != 0) return;
  if (font.italic) {
    FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
    FT_Set_Transform(face, &shear, nullptr);
  } else {
    FT_Set_Transform(face, nullptr, nullptr);
  }
  const FT_Int32 load = FT_LOAD_NO_BITMAP | (font.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(face, index, load) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  // linearHoriAdvance is the unhinted advance in 16.16 fixed point, rounded here to whole pixels.
  g->advance = (int)((slot->linearHoriAdvance + 0x8000) >> 16);
  if (FT_Render_Glyph(slot, font.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  const int w = (int)bm.width, h = (int)bm.rows;
  if (w > 0 && h > 0 && bm.buffer) {
    const int extra = font.bold ? 1 : 0;
    g->width = w + extra;
    g->height = h;
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    // One extra column for bold, so the copy shifted one pixel right still fits.
    g->coverage.assign((size_t)g->width * h, 0);
    for (int y = 0; y < h; ++y) {
      const unsigned char* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
      uint8_t* out = &g->coverage[(size_t)y * g->width];
      for (int x = 0; x < w; ++x) {
        uint8_t c;
        // Mono bitmaps pack eight pixels per byte with the most significant bit first; each set
        // bit becomes full coverage.
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) c = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
        else c = row[x];
        out[x] = std::max(out[x], c);
        // Bold as GDI makes it from a regular face: the glyph again one pixel to the right.
        if (extra) out[x + 1] = std::max(out[x + 1], c);
      }
    }
  }
  if (font.bold) g->advance += 1;
}

const Glyph* GlyphOf(const GdiFont& font, GlyphSet* set, uint32_t cp) {
  auto it = set->glyphs.find(cp);
  if (it != set->glyphs.end()) return &it->second;
  Glyph g;
  RenderGlyph(font, set->face, cp, &g);
  // Adds the coverage bytes plus a fixed overhead per entry to the count that SetFor checks
  // against kMaxCachedBytes.
  g_cachedBytes += g.coverage.size() + sizeof(Glyph) + 32;
  return &set->glyphs.emplace(cp, std::move(g)).first->second;
}

// ---- CP932 -----------------------------------------------------------------------------------

constexpr uint32_t kInvalid = 0xFFFFFFFFu;

uint32_t ConvertOne(iconv_t cd, const char* bytes, size_t n) {
  char in[2] = {bytes[0], n > 1 ? bytes[1] : '\0'};
  char* src = in;
  size_t left = n;
  unsigned char out[8];
  char* dst = reinterpret_cast<char*>(out);
  size_t room = sizeof(out);
  // Resets the converter's shift state so each unit converts on its own.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Succeeds only when all input was used and exactly one 4-byte UTF-32 unit was written (room
  // down from 8 to 4); anything else counts as invalid.
  if (iconv(cd, &src, &left, &dst, &room) == (size_t)-1 || left != 0 || room != 4) return kInvalid;
  return (uint32_t)out[0] | (uint32_t)out[1] << 8 | (uint32_t)out[2] << 16 | (uint32_t)out[3] << 24;
}

// Code point of every one- and two-byte unit, built once.
const std::vector<uint32_t>& Cp932Table() {
  static const std::vector<uint32_t> table = [] {
    // Two-byte units are indexed by lead<<8|trail, for example lead 0x82 and trail 0xA0 give
    // 0x82A0. Single bytes live after that, at 65536+byte.
    std::vector<uint32_t> t(65536 + 256, kInvalid);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == (iconv_t)-1) {
      // Without a CP932 converter only bytes below 0x80 map to themselves; every other unit
      // decodes to the replacement.
      for (int b = 0; b < 0x80; ++b) t[65536 + b] = (uint32_t)b;
      return t;
    }
    for (int b = 0; b < 256; ++b) {
      // Lead bytes get no single-byte entry, so a lead byte at the end of the text decodes to the
      // replacement.
      if (IsSjisLeadByte((unsigned char)b)) continue;
      const char c = (char)b;
      t[65536 + b] = ConvertOne(cd, &c, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsSjisLeadByte((unsigned char)lead)) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const char pair[2] = {(char)lead, (char)trail};
        t[(size_t)lead << 8 | trail] = ConvertOne(cd, pair, 2);
      }
    }
    iconv_close(cd);
    return t;
  }();
  return table;
}

// Code points of a Shift-JIS text; a unit that does not convert becomes the replacement
// character, and control characters become 0 (no glyph, no advance).
std::vector<uint32_t> Decode(const char* text, int length) {
  const std::vector<uint32_t>& table = Cp932Table();
  std::vector<uint32_t> cps;
  cps.reserve((size_t)length);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < length;) {
    uint32_t cp;
    // A lead byte takes the next byte as its trail whatever that byte is; pairs the table does not
    // know become the replacement.
    if (IsSjisLeadByte(p[i]) && i + 1 < length) {
      cp = table[(size_t)p[i] << 8 | p[i + 1]];
      i += 2;
    } else {
      cp = table[65536 + p[i]];
      i += 1;
    }
    if (cp == kInvalid) cp = kReplacement;
    else if (cp < 0x20 || cp == 0x7F) cp = 0;
    cps.push_back(cp);
  }
  return cps;
}

// ---- Drawing ---------------------------------------------------------------------------------

const GdiFont* SelectedFont(HDC dc) {
  // Built on first use and never freed or registered in LiveFonts. If no file was found then, it
  // is looked up again on later calls.
  static GdiFont* fallback = [] {
    auto* f = new GdiFont;
    f->em = kDefaultEm;
    const char* file = FontFileFor(nullptr);
    f->file = file ? file : "";
    return f;
  }();
  auto* font = static_cast<const GdiFont*>(GdiGetSelected(dc, GDI_KIND_FONT));
  // A pointer that is no longer in LiveFonts, such as a deleted font, falls back to the default
  // font.
  if (font && LiveFonts().count(font)) return font;
  if (fallback->file.empty()) {
    const char* file = FontFileFor(nullptr);
    if (file) fallback->file = file;
  }
  return fallback;
}

// Reads and writes pixels of 16, 24 and 32-bit targets; 8-bit ones go through the layer's
// palette store.
class PixelAccess {
 public:
  explicit PixelAccess(const GdiTarget& t)
      : m_t(t), m_bytes(t.format.bitCount / 8), m_r(ColorFieldOf(t.format.rMask)), m_g(ColorFieldOf(t.format.gMask)),
        m_b(ColorFieldOf(t.format.bMask)) {}

  // True for 2-, 3- and 4-byte pixels. 8-bit targets cannot be read back as colours, so they are
  // written only through GdiStorePixel.
  bool CanBlend() const { return m_bytes >= 2 && m_bytes <= 4; }

  void Put(int x, int y, COLORREF c) const {
    if (x < 0 || y < 0 || x >= m_t.width || y >= m_t.height) return;
    if (!CanBlend()) {
      GdiStorePixel(m_t, x, y, GetRValue(c), GetGValue(c), GetBValue(c));
      return;
    }
    // Each channel keeps its top bits. For a 5-bit field, red 0xC8 becomes 0xC8>>3 = 25, which is
    // then moved to the field's shift.
    const DWORD v = Narrow(GetRValue(c), m_r) | Narrow(GetGValue(c), m_g) | Narrow(GetBValue(c), m_b);
    BYTE* p = Row(y) + (ptrdiff_t)x * m_bytes;
    for (int i = 0; i < m_bytes; ++i) p[i] = (BYTE)(v >> (8 * i));
  }

  // Has no bounds check; Cover checks the point before calling it.
  COLORREF Get(int x, int y) const {
    const BYTE* p = Row(y) + (ptrdiff_t)x * m_bytes;
    DWORD v = 0;
    for (int i = 0; i < m_bytes; ++i) v |= (DWORD)p[i] << (8 * i);
    return RGB(Widen(v, m_r), Widen(v, m_g), Widen(v, m_b));
  }

  // Coverage 255 is the colour itself; less mixes it with what is there.
  void Cover(int x, int y, COLORREF c, int coverage) const {
    if (coverage <= 0 || x < 0 || y < 0 || x >= m_t.width || y >= m_t.height) return;
    if (coverage >= 255) {
      Put(x, y, c);
      return;
    }
    if (!CanBlend()) {
      // Without blending, coverage of 128 or more paints the full colour and anything less leaves
      // the pixel as it is.
      if (coverage >= 128) Put(x, y, c);
      return;
    }
    const COLORREF d = Get(x, y);
    // Linear mix weighted by coverage. With coverage 128, colour 255 over 0 gives 255*128/255 =
    // 128.
    auto mix = [coverage](int s, int t) { return (BYTE)((s * coverage + t * (255 - coverage)) / 255); };
    Put(x, y, RGB(mix(GetRValue(c), GetRValue(d)), mix(GetGValue(c), GetGValue(d)), mix(GetBValue(c), GetBValue(d))));
  }

  // Right and bottom are exclusive; an empty or inverted rectangle draws nothing.
  void Fill(int left, int top, int right, int bottom, COLORREF c) const {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_t.width);
    bottom = std::min(bottom, m_t.height);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Put(x, y, c);
  }

 private:
  BYTE* Row(int y) const { return m_t.bits + (ptrdiff_t)y * m_t.pitch; }
  static DWORD Narrow(BYTE c, ColorField f) {
    if (f.bits == 0) return 0;
    const DWORD v = f.bits >= 8 ? (DWORD)c << (f.bits - 8) : (DWORD)c >> (8 - f.bits);
    return v << f.shift;
  }
  static BYTE Widen(DWORD v, const ColorField& f) { return (BYTE)TakeChannel(v, f); }

  GdiTarget m_t;
  int m_bytes;
  ColorField m_r, m_g, m_b;
};

// Clamp for coordinates that come from callers: far outside any target anyway.
constexpr long kFar = 1L << 24;

}  // namespace

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD underline, DWORD strikeOut,
                  DWORD, DWORD, DWORD, DWORD quality, DWORD, LPCSTR faceName) {
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  const char* file = FontFileFor(faceName);
  // Fails with null when no file is found or the file does not load as a scalable face.
  if (!file || !FaceOf(file)) return nullptr;
  auto* font = new GdiFont;
  // The sign of the height is ignored: both signs give the same em, 0 means kDefaultEm, and values
  // are clamped to 1..512.
  long em = height < 0 ? -(long)height : (long)height;
  if (em == 0) em = kDefaultEm;
  font->em = (int)std::clamp(em, (long)kMinEm, (long)kMaxEm);
  font->bold = weight >= FW_SEMIBOLD;
  font->italic = italic != 0;
  font->underline = underline != 0;
  font->strikeOut = strikeOut != 0;
  font->mono = !(quality == ANTIALIASED_QUALITY || quality == CLEARTYPE_QUALITY);
  font->file = file;
  // Registered so that SelectedFont accepts the font until its destructor removes it.
  LiveFonts().insert(font);
  return font;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  if (!size || length < 0 || (!text && length > 0)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  const GdiFont* font = SelectedFont(dc);
  GlyphSet* set = SetFor(*font);
  if (!set) {
    size->cx = 0;
    // The height is reported even on failure; the width is zero.
    size->cy = font->em;
    return FALSE;
  }
  long cx = 0;
  for (uint32_t cp : Decode(text, length))
    if (cp) cx += GlyphOf(*font, set, cp)->advance;
  // Capped to the largest LONG so that very long text cannot overflow the result.
  size->cx = (LONG)std::min(cx, (long)0x7FFFFFFF);
  size->cy = font->em;
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  if (length < 0 || (!text && length > 0)) return FALSE;
  GdiTarget target;
  // Text can only be drawn into a DC that has pixels; the screen DC and a DC with nothing selected
  // fail.
  if (!dc || !GdiGetTarget(dc, &target) || !target.bits) return FALSE;
  // Read before taking the lock. A non-null DC always has a text state, so the later state-> reads
  // are valid.
  const GdiTextState* state = GdiGetTextState(dc);
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  const GdiFont* font = SelectedFont(dc);
  GlyphSet* set = SetFor(*font);
  if (!set) return FALSE;
  const std::vector<uint32_t> cps = Decode(text, length);
  std::vector<const Glyph*> glyphs;
  glyphs.reserve(cps.size());
  long cx = 0;
  for (uint32_t cp : cps) {
    const Glyph* g = cp ? GlyphOf(*font, set, cp) : nullptr;
    glyphs.push_back(g);
    if (g) cx += g->advance;
  }
  const PixelAccess px(target);
  const long left = std::clamp((long)x, -kFar, kFar);
  const long top = std::clamp((long)y, -kFar, kFar);
  const long right = std::min(left + cx, kFar);
  // In OPAQUE mode the background covers the whole cell: from x to x plus the total advance, and
  // em rows down from y.
  if (state->bkMode == OPAQUE)
    px.Fill((int)left, (int)top, (int)right, (int)std::min(top + font->em, kFar), state->bkColor);
  const COLORREF colour = state->textColor;
  // y is the top of the cell, and the baseline sits ascent rows below it.
  const long baseline = top + set->metrics.ascent;
  long pen = left;
  for (const Glyph* g : glyphs) {
    if (!g) continue;
    // Glyphs whose pen starts past the right edge cannot be seen, so the loop stops there.
    if (pen > target.width) break;
    const long gx = pen + g->left, gy = baseline - g->top;
    // Skips glyphs wholly outside the target; the per-pixel checks below clip partly visible ones.
    if (gx < target.width && gy < target.height && gx + g->width > 0 && gy + g->height > 0) {
      for (int j = 0; j < g->height; ++j) {
        const long ty = gy + j;
        if (ty < 0 || ty >= target.height) continue;
        const uint8_t* row = &g->coverage[(size_t)j * g->width];
        for (int i = 0; i < g->width; ++i) {
          const long tx = gx + i;
          if (row[i] && tx >= 0 && tx < target.width) px.Cover((int)tx, (int)ty, colour, row[i]);
        }
      }
    }
    pen += g->advance;
  }
  const CellMetrics& m = set->metrics;
  // The underline spans the same width as the background, starting underlinePos rows below the
  // baseline.
  if (font->underline)
    px.Fill((int)left, (int)(baseline + m.underlinePos), (int)right,
            (int)(baseline + m.underlinePos + m.underlineThick), colour);
  // The strikeout's bottom row is baseline minus strikePos, and it grows upward by strikeThick
  // rows. For example, strikePos 7 and thickness 2 fill rows baseline-8 and baseline-7.
  if (font->strikeOut)
    px.Fill((int)left, (int)(baseline - m.strikePos - m.strikeThick + 1), (int)right,
            (int)(baseline - m.strikePos + 1), colour);
  return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  GdiTextState* s = GdiGetTextState(dc);
  if (!s) return CLR_INVALID;
  const COLORREF old = s->textColor;
  // The top byte is cleared so that only the RGB part is stored.
  s->textColor = colour & 0x00FFFFFFu;
  return old;
}

COLORREF GetTextColor(HDC dc) {
  const GdiTextState* s = GdiGetTextState(dc);
  return s ? s->textColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  GdiTextState* s = GdiGetTextState(dc);
  // Any mode other than TRANSPARENT or OPAQUE is refused with 0 and leaves the state unchanged.
  if (!s || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = s->bkMode;
  s->bkMode = mode;
  return old;
}

int GetBkMode(HDC dc) {
  const GdiTextState* s = GdiGetTextState(dc);
  return s ? s->bkMode : 0;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  GdiTextState* s = GdiGetTextState(dc);
  if (!s) return CLR_INVALID;
  const COLORREF old = s->bkColor;
  s->bkColor = colour & 0x00FFFFFFu;
  return old;
}

COLORREF GetBkColor(HDC dc) {
  const GdiTextState* s = GdiGetTextState(dc);
  return s ? s->bkColor : CLR_INVALID;
}

const char* GdiFontFileOf(const char* faceName) {
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  return FontFileFor(faceName);
}

// ---- wsprintf --------------------------------------------------------------------------------

namespace {

void AppendPadded(std::string& out, const std::string& body, int width, bool leftAlign, char pad,
                  size_t signLen) {
  // A width of zero or less adds no padding.
  const size_t w = width > 0 ? (size_t)width : 0;
  // A body at least as wide as the field is copied whole and never cut.
  if (body.size() >= w) {
    out += body;
  } else if (leftAlign) {
    out += body;
    out.append(w - body.size(), ' ');
  } else if (pad == '0') {
    // Zeros go after the sign or the "0x".
    out.append(body, 0, signLen);
    out.append(w - body.size(), '0');
    out.append(body, signLen, std::string::npos);
  } else {
    out.append(w - body.size(), ' ');
    out += body;
  }
}

std::string Digits(unsigned long long v, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buf[32];
  int n = 0;
  // The do-while writes "0" for zero. The buffer of 32 holds the 20 decimal digits of the largest
  // 64-bit value.
  do {
    buf[n++] = set[v % base];
    v /= base;
  } while (v);
  std::string s;
  while (n) s += buf[--n];
  return s;
}

std::string Format(const char* f, va_list args) {
  std::string out;
  if (!f) return out;
  while (*f) {
    if (*f != '%') {
      out += *f++;
      continue;
    }
    ++f;
    if (*f == '%') {
      out += *f++;
      continue;
    }
    bool left = false, alt = false;
    char pad = ' ';
    for (;; ++f) {
      if (*f == '-') left = true;
      else if (*f == '0') pad = '0';
      else if (*f == '#') alt = true;
      else break;
    }
    int width = 0;
    while (*f >= '0' && *f <= '9') {
      // Width and precision are capped at 4096, so huge numbers in the format cannot overflow int
      // or ask for enormous padding.
      width = std::min(width * 10 + (*f - '0'), 4096);
      ++f;
    }
    int precision = -1;
    if (*f == '.') {
      ++f;
      precision = 0;
      while (*f >= '0' && *f <= '9') {
        precision = std::min(precision * 10 + (*f - '0'), 4096);
        ++f;
      }
    }
    bool wide64 = false;
    // Size prefixes l, h and w are accepted and ignored; only I64 reads a 64-bit argument.
    if (*f == 'l' || *f == 'h' || *f == 'w') {
      ++f;
    } else if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
      wide64 = true;
      f += 3;
    }
    const char type = *f;
    // A format that ends right after % or its flags stops the output there.
    if (!type) break;
    ++f;
    std::string body;
    size_t signLen = 0;
    switch (type) {
      case 'c':
      case 'C':
        body = std::string(1, (char)va_arg(args, int));
        break;
      case 's':
      case 'S': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        size_t n = std::strlen(s);
        if (precision >= 0 && (size_t)precision < n) n = (size_t)precision;
        body.assign(s, n);
        // Strings are padded only with spaces, even when the 0 flag was given.
        pad = ' ';
        break;
      }
      case 'd':
      case 'i': {
        const long long v = wide64 ? va_arg(args, long long) : (long long)va_arg(args, int);
        // Computing the magnitude in unsigned arithmetic also works for the most negative long
        // long.
        const unsigned long long mag = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
        std::string d = Digits(mag, 10, false);
        if (precision >= 0 && d.size() < (size_t)precision) d.insert(0, (size_t)precision - d.size(), '0');
        if (v < 0) {
          body = "-" + d;
          signLen = 1;
        } else {
          body = d;
        }
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        const unsigned long long v =
            wide64 ? va_arg(args, unsigned long long) : (unsigned long long)va_arg(args, unsigned int);
        std::string d = Digits(v, type == 'u' ? 10 : 16, type == 'X');
        if (precision >= 0 && d.size() < (size_t)precision) d.insert(0, (size_t)precision - d.size(), '0');
        // The 0x or 0X prefix is added only for nonzero hex values with the # flag. For example,
        // %#x prints 255 as "0xff" and 0 as "0".
        if (alt && type != 'u' && v) {
          body = (type == 'X' ? "0X" : "0x") + d;
          signLen = 2;
        } else {
          body = d;
        }
        break;
      }
      default:
        // Not a wsprintf type: the character stands for itself.
        body = std::string(1, type);
        break;
    }
    AppendPadded(out, body, width, left, pad, signLen);
    // Formatting stops once the output passes 65536 bytes; GdiFormatV then cuts it down to the
    // buffer.
    if (out.size() > 65536) break;
  }
  return out;
}

}  // namespace

int GdiFormatV(char* out, size_t size, const char* format, va_list args) {
  if (!out || size == 0) return 0;
  va_list copy;
  // Formats from a copy so that the caller's va_list stays usable.
  va_copy(copy, args);
  const std::string s = Format(format, copy);
  va_end(copy);
  size_t n = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  while (n < s.size()) {
    // Keeps at most size-1 bytes and never splits a two-byte unit. For example, with size 4 and
    // the text "ab" followed by a two-byte unit, only "ab" is kept, because 2+2 is more than 3.
    const size_t unit = (IsSjisLeadByte(p[n]) && n + 1 < s.size()) ? 2 : 1;
    if (n + unit > size - 1) break;
    n += unit;
  }
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
  return (int)n;
}

// The output buffer is taken to be 1025 bytes, so at most 1024 characters are written plus the
// terminator.
int wvsprintfA(LPSTR out, LPCSTR format, va_list args) { return GdiFormatV(out, 1025, format, args); }

int wsprintfA(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int n = wvsprintfA(out, format, args);
  va_end(args);
  return n;
}

namespace testing_hooks {

void SetFontFilesHidden(bool hidden) {
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  // Takes the text lock so the flag does not change in the middle of a font lookup.
  g_fontsDisabled = hidden;
}

}  // namespace testing_hooks
