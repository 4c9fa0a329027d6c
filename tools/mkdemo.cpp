// mkdemo: writes the demo game's data folder.
//
//   mkdemo <text folder> <output folder>
//
// Every file under the text folder (UTF-8, LF line ends, as we edit them) is written to
// <output folder>/data/<same path> in Shift-JIS with CR LF line ends, which is how the game
// reads its texts; ".mp3" files are copied unchanged. Then the pictures (BMP in 24 and 8 bits,
// "tqa" with alpha) and the sounds (PCM, IMA and MS ADPCM WAVE, MIDI) are drawn and
// synthesised here, so the demo needs no asset from outside. The effect pictures are packed
// into the archive "data/images/effect.dat" to show that the game reads archives.

#include "platform/sjis.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TqaWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path g_out;  // the folder that receives "data"
int g_failures = 0;

void WriteFile(const std::string& rel, const std::string& bytes) {
  const fs::path p = g_out / rel;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    fprintf(stderr, "mkdemo: cannot write %s\n", p.c_str());
    ++g_failures;
  }
}

bool ReadWhole(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

std::string U16(uint32_t v) { return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// ---------------------------------------------------------------- texts

// LF or CR LF in, CR LF out; UTF-8 in, Shift-JIS out. A character without a Shift-JIS form
// would turn into "?", which would change the game's text silently: that is an error here.
bool ConvertText(const std::string& rel, const std::string& utf8, std::string& sjis) {
  std::string lines;
  lines.reserve(utf8.size() + utf8.size() / 16);
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r') continue;
    if (utf8[i] == '\n') lines += "\r\n";
    else lines += utf8[i];
  }
  sjis = Utf8ToSjis(lines);
  if (std::count(sjis.begin(), sjis.end(), '?') != std::count(lines.begin(), lines.end(), '?')) {
    fprintf(stderr, "mkdemo: %s holds a character that Shift-JIS cannot write\n", rel.c_str());
    return false;
  }
  return true;
}

void ConvertTexts(const fs::path& src) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  if (ec) {
    fprintf(stderr, "mkdemo: cannot list %s\n", src.c_str());
    ++g_failures;
    return;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    const std::string rel = "data/" + fs::relative(f, src).generic_string();
    std::string bytes;
    if (!ReadWhole(f, bytes)) {
      fprintf(stderr, "mkdemo: cannot read %s\n", f.c_str());
      ++g_failures;
      continue;
    }
    if (f.extension() == ".mp3") {
      WriteFile(rel, bytes);
      continue;
    }
    std::string sjis;
    if (!ConvertText(rel, bytes, sjis)) {
      ++g_failures;
      continue;
    }
    WriteFile(rel, sjis);
  }
}

// ---------------------------------------------------------------- pictures

constexpr uint32_t Rgb(int r, int g, int b, int a = 255) {
  return (uint32_t)a << 24 | (uint32_t)(r & 255) << 16 | (uint32_t)(g & 255) << 8 | (uint32_t)(b & 255);
}
constexpr uint32_t kKey = Rgb(255, 0, 255);  // the transparent colour of keyed pictures
// The top left of the courtroom backgrounds' labels: inside the prosecutor's item box, which
// begins at (16, 16), so that the box hides the label whole.
constexpr int kCourtLabelX = 24;
constexpr int kCourtLabelY = 68;
// Where a standing person's picture begins. The head starts 72 pixels below it, under the two
// lines of a speech balloon (from y 32), and the mouth ends above the face marks (y 248).
constexpr int kPersonTop = 48;

// 5 x 7 capitals, digits and a few signs; each row is 5 bits, the leftmost the highest.
struct Glyph {
  char c;
  uint8_t rows[7];
};
const Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},        {'?', {14, 17, 1, 2, 4, 0, 4}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {':', {0, 12, 12, 0, 12, 12, 0}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},      {'<', {2, 4, 8, 16, 8, 4, 2}},
    {'>', {8, 4, 2, 1, 2, 4, 8}},        {'\'', {4, 4, 8, 0, 0, 0, 0}},
    {'+', {0, 4, 4, 31, 4, 4, 0}},       {'=', {0, 0, 31, 0, 31, 0, 0}},
};

const Glyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

class Canvas {
 public:
  Canvas(int w, int h, uint32_t fill = Rgb(0, 0, 0)) : m_w(w), m_h(h), m_px((size_t)w * h, fill) {}
  int w() const { return m_w; }
  int h() const { return m_h; }
  const std::vector<uint32_t>& px() const { return m_px; }

  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_px[(size_t)y * m_w + x] = c;
  }
  uint32_t Get(int x, int y) const { return m_px[(size_t)y * m_w + x]; }
  // Paints c over the pixel with weight a of 255 (colour and alpha both blend).
  void Blend(int x, int y, uint32_t c, int a) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || a <= 0) return;
    if (a >= 255) return Set(x, y, c);
    uint32_t d = Get(x, y);
    auto mix = [a](uint32_t s, uint32_t t, int sh) {
      int sv = (int)((s >> sh) & 255), tv = (int)((t >> sh) & 255);
      return (uint32_t)((sv * a + tv * (255 - a)) / 255) << sh;
    };
    Set(x, y, mix(c, d, 24) | mix(c, d, 16) | mix(c, d, 8) | mix(c, d, 0));
  }
  void Fill(int x, int y, int w, int h, uint32_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
  void Frame(int x, int y, int w, int h, int t, uint32_t c) {
    Fill(x, y, w, t, c);
    Fill(x, y + h - t, w, t, c);
    Fill(x, y, t, h, c);
    Fill(x + w - t, y, t, h, c);
  }
  void VGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    for (int j = 0; j < h; ++j) {
      int a = h > 1 ? j * 255 / (h - 1) : 0;
      uint32_t c = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        int t = (int)((top >> sh) & 255), b = (int)((bottom >> sh) & 255);
        c |= (uint32_t)((t * (255 - a) + b * a) / 255) << sh;
      }
      Fill(x, y + j, w, 1, c);
    }
  }
  // Disc with a one-pixel soft rim.
  void Disc(int cx, int cy, int r, uint32_t c) {
    for (int j = cy - r - 1; j <= cy + r + 1; ++j)
      for (int i = cx - r - 1; i <= cx + r + 1; ++i) {
        double d = std::sqrt(double((i - cx) * (i - cx) + (j - cy) * (j - cy)));
        double cover = std::clamp(r + 0.5 - d, 0.0, 1.0);
        Blend(i, j, c, (int)(cover * 255));
      }
  }
  void Ellipse(int cx, int cy, int rx, int ry, uint32_t c) {
    for (int j = cy - ry; j <= cy + ry; ++j)
      for (int i = cx - rx; i <= cx + rx; ++i) {
        double u = double(i - cx) / rx, v = double(j - cy) / ry;
        if (u * u + v * v <= 1.0) Set(i, j, c);
      }
  }
  void Line(int x0, int y0, int x1, int y1, int t, uint32_t c) {
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int k = 0; k <= n; ++k) {
      int x = n ? x0 + (x1 - x0) * k / n : x0, y = n ? y0 + (y1 - y0) * k / n : y0;
      Fill(x - t / 2, y - t / 2, t, t, c);
    }
  }
  // Capitals of the built-in font, each dot s x s pixels; returns the width drawn.
  int Text(int x, int y, const std::string& s, int scale, uint32_t c) {
    int cx = x;
    for (char ch : s) {
      if (const Glyph* g = FindGlyph(ch)) {
        for (int r = 0; r < 7; ++r)
          for (int b = 0; b < 5; ++b)
            if (g->rows[r] & (16 >> b)) Fill(cx + b * scale, y + r * scale, scale, scale, c);
      }
      cx += 6 * scale;
    }
    return cx - x;
  }
  static int TextWidth(const std::string& s, int scale) { return (int)s.size() * 6 * scale - scale; }
  // Text whose letters stand closer when it would be wider than width (an outline kept).
  void TextFitted(int x, int y, const std::string& s, int scale, int width, uint32_t c, uint32_t edge) {
    int advance = 6 * scale;
    while (advance > 5 * scale && (int)s.size() * advance - scale > width) --advance;
    for (size_t i = 0; i < s.size(); ++i)
      TextOutlined(x + (int)i * advance, y, std::string(1, s[i]), scale, c, edge);
  }
  void TextCentred(int cx, int y, const std::string& s, int scale, uint32_t c) {
    Text(cx - TextWidth(s, scale) / 2, y, s, scale, c);
  }
  // Text with a darker outline, readable on any background.
  void TextOutlined(int x, int y, const std::string& s, int scale, uint32_t c, uint32_t edge) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) Text(x + dx * std::max(1, scale / 2), y + dy * std::max(1, scale / 2), s, scale, edge);
    Text(x, y, s, scale, c);
  }
  void Blit(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h(); ++j)
      for (int i = 0; i < src.w(); ++i) Set(x + i, y + j, src.Get(i, j));
  }

 private:
  int m_w, m_h;
  std::vector<uint32_t> m_px;
};

std::string Bmp24(const Canvas& c) {
  const int stride = (c.w() * 3 + 3) & ~3;
  const uint32_t size = 54 + (uint32_t)stride * c.h();
  std::string out = "BM" + U32(size) + U32(0) + U32(54);
  out += U32(40) + U32((uint32_t)c.w()) + U32((uint32_t)c.h()) + U16(1) + U16(24) + U32(0) +
         U32((uint32_t)stride * c.h()) + U32(2835) + U32(2835) + U32(0) + U32(0);
  size_t at = out.size();
  out.resize(at + (size_t)stride * c.h(), '\0');
  for (int y = c.h() - 1; y >= 0; --y, at += (size_t)stride) {
    const uint32_t* src = &c.px()[(size_t)y * c.w()];
    char* dst = &out[at];
    for (int x = 0; x < c.w(); ++x) {
      dst[3 * x] = (char)(src[x] & 255);
      dst[3 * x + 1] = (char)((src[x] >> 8) & 255);
      dst[3 * x + 2] = (char)((src[x] >> 16) & 255);
    }
  }
  return out;
}

// 8-bit BMP on a fixed 3-3-2 palette; the key colour gets an entry of its own (255 is white
// in 3-3-2, so magenta keeps its exact value by taking index 227 = 7,0,3).
std::string Bmp8(const Canvas& c) {
  const int stride = (c.w() + 3) & ~3;
  const uint32_t offset = 54 + 256 * 4;
  std::string out = "BM" + U32(offset + (uint32_t)stride * c.h()) + U32(0) + U32(offset);
  out += U32(40) + U32((uint32_t)c.w()) + U32((uint32_t)c.h()) + U16(1) + U16(8) + U32(0) +
         U32((uint32_t)stride * c.h()) + U32(2835) + U32(2835) + U32(256) + U32(0);
  for (int i = 0; i < 256; ++i) {
    int r = ((i >> 5) & 7) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
    out += (char)b;
    out += (char)g;
    out += (char)r;
    out += '\0';
  }
  // A 4 x 4 ordered dither keeps gradients from breaking into a few bands; the key colour
  // is written exactly so that keyed pictures stay keyed.
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  auto level = [](int v, int steps, int t) {
    return std::clamp((v * steps * 16 + (t - 8) * 255 + 255 * 8) / (255 * 16), 0, steps);
  };
  size_t at = out.size();
  out.resize(at + (size_t)stride * c.h(), '\0');
  for (int y = c.h() - 1; y >= 0; --y, at += (size_t)stride) {
    for (int x = 0; x < c.w(); ++x) {
      uint32_t p = c.Get(x, y);
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      int t = kBayer[y & 3][x & 3];
      if ((p & 0xFFFFFF) == (kKey & 0xFFFFFF)) t = 8;
      out[at + (size_t)x] = (char)(level(r, 7, t) << 5 | level(g, 7, t) << 2 | level(b, 3, t));
    }
  }
  return out;
}

std::string Tqa(const Canvas& c, bool pack) { return TqaWriter::Build(c.w(), c.h(), c.px(), pack); }

// A shadow: the objects blend it in without a colour key, so it is a plain block with no
// keyed corners (they would show as magenta dots).
void Shadow(Canvas& c, int x, int y, int w, int h) { c.Fill(x, y, w, h, Rgb(50, 50, 50)); }

// A rounded panel with a border, the common shape of buttons and windows.
void Panel(Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t border) {
  c.Fill(x + 2, y, w - 4, h, border);
  c.Fill(x, y + 2, w, h - 4, border);
  c.Fill(x + 1, y + 1, w - 2, h - 2, border);
  c.Fill(x + 3, y + 2, w - 6, h - 4, fill);
  c.Fill(x + 2, y + 3, w - 4, h - 6, fill);
}

// How a person looks: suit, hair and tie colours; long hair to the shoulders and a brooch
// in place of the tie tell a second civilian from the first.
struct Look {
  uint32_t suit, hair, tie;
  bool longHair;
};

// A stylised person from the waist up, facing the viewer, on a transparent ground.
void Person(Canvas& c, int cx, int top, const Look& look, bool angry) {
  const uint32_t skin = Rgb(250, 214, 180);
  if (look.longHair) c.Ellipse(cx, top + 190, 80, 100, look.hair);  // hair behind the head
  c.Ellipse(cx, top + 330, 100, 120, look.suit);            // shoulders and body
  c.Fill(cx - 100, top + 330, 201, c.h() - top - 330, look.suit);
  c.Fill(cx - 22, top + 220, 44, 60, skin);                 // neck
  c.Ellipse(cx, top + 240, 30, 22, Rgb(245, 245, 245));     // collar
  if (look.longHair) c.Disc(cx, top + 262, 9, look.tie);
  else c.Fill(cx - 8, top + 240, 16, 110, look.tie);
  c.Ellipse(cx, top + 150, 62, 78, skin);                   // head
  c.Ellipse(cx, top + 108, 68, 36, look.hair);  // no higher than the head: nothing above top + 72
  c.Fill(cx - 68, top + 100, 18, look.longHair ? 150 : 70, look.hair);
  c.Fill(cx + 50, top + 100, 18, look.longHair ? 150 : 70, look.hair);
  const uint32_t ink = Rgb(40, 30, 30);
  c.Disc(cx - 24, top + 150, 6, ink);
  c.Disc(cx + 24, top + 150, 6, ink);
  if (angry) {
    c.Line(cx - 40, top + 128, cx - 12, top + 138, 4, ink);
    c.Line(cx + 12, top + 138, cx + 40, top + 128, 4, ink);
    c.Ellipse(cx, top + 196, 18, 10, Rgb(150, 40, 40));
  } else {
    c.Line(cx - 36, top + 132, cx - 14, top + 130, 4, ink);
    c.Line(cx + 14, top + 130, cx + 36, top + 132, 4, ink);
    c.Line(cx - 14, top + 196, cx + 14, top + 196, 3, Rgb(150, 60, 60));
  }
}

// The room: wall, floor, wooden benches; used by every courtroom background.
Canvas Courtroom(const std::string& label, uint32_t wall, bool desk, bool window) {
  Canvas c(640, 480);
  c.VGradient(0, 0, 640, 330, wall, Rgb(((wall >> 16) & 255) / 2, ((wall >> 8) & 255) / 2, (wall & 255) / 2));
  c.VGradient(0, 330, 640, 150, Rgb(120, 80, 50), Rgb(70, 45, 25));
  for (int x = 0; x < 640; x += 80) c.Fill(x, 0, 6, 330, Rgb(90, 60, 40));
  if (window) {
    for (int i = 0; i < 2; ++i) {
      c.Fill(110 + i * 320, 50, 100, 150, Rgb(170, 210, 240));
      c.Frame(110 + i * 320, 50, 100, 150, 6, Rgb(90, 60, 40));
      c.Fill(157 + i * 320, 50, 6, 150, Rgb(90, 60, 40));
    }
  }
  if (desk) {
    c.Fill(0, 300, 640, 180, Rgb(150, 100, 55));
    c.Fill(0, 300, 640, 14, Rgb(190, 140, 80));
    for (int x = 20; x < 640; x += 120) c.Frame(x, 330, 100, 130, 4, Rgb(110, 70, 35));
  }
  // The label stands below the top row, where the interrogation's shake button, gauge and
  // present button come down over the picture.
  c.TextOutlined(kCourtLabelX, kCourtLabelY, label, 3, Rgb(255, 255, 230), Rgb(40, 30, 20));
  return c;
}

void MakePictures() {
  // Mouse pointer: pixel (1, 0) is the transparent colour.
  {
    Canvas c(32, 32, kKey);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x <= y / 2 + y / 4 && x < 14; ++x) c.Set(2 + x, 2 + y, Rgb(255, 255, 255));
    c.Line(2, 2, 2, 22, 1, Rgb(0, 0, 0));
    c.Line(2, 2, 16, 16, 1, Rgb(0, 0, 0));
    c.Line(2, 22, 8, 16, 1, Rgb(0, 0, 0));
    c.Line(8, 16, 16, 16, 1, Rgb(0, 0, 0));
    WriteFile("data/images/pointer.bmp", Bmp24(c));
  }
  // Logo, drawn centred on white through a transition: soft-edged letters with alpha.
  {
    Canvas c(360, 120, Rgb(0, 0, 0, 0));
    Canvas ink(360, 120, Rgb(0, 0, 0, 0));
    ink.TextCentred(180, 20, "LUNOVERTE", 6, Rgb(30, 120, 70));
    ink.TextCentred(180, 80, "DEMO WORKS", 3, Rgb(60, 60, 60));
    for (int y = 1; y < 119; ++y)
      for (int x = 1; x < 359; ++x) {
        int a = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) a += (int)(ink.Get(x + dx, y + dy) >> 24);
        uint32_t rgb = ink.Get(x, y) & 0xFFFFFF;
        if (!rgb) rgb = 0x1E7846;
        c.Set(x, y, (uint32_t)(a / 9) << 24 | rgb);
      }
    WriteFile("data/images/logo/logo.tqa", Tqa(c, true));
  }
  // Opening demo: a night sky and rising lettering with alpha.
  {
    Canvas bg(640, 480);
    bg.VGradient(0, 0, 640, 480, Rgb(10, 10, 40), Rgb(60, 30, 90));
    for (int i = 0; i < 120; ++i) bg.Set((i * 197) % 640, (i * 71) % 300, Rgb(255, 255, 220));
    bg.Disc(520, 90, 40, Rgb(250, 240, 200));
    bg.Fill(0, 400, 640, 80, Rgb(20, 20, 30));
    for (int x = 0; x < 640; x += 70) bg.Fill(x + 10, 360 - (x * 7) % 60, 50, 120, Rgb(30, 30, 45));
    WriteFile("data/images/opdemo/opdemo_bg.bmp", Bmp8(bg));
    Canvas t(640, 384, Rgb(255, 255, 255, 0));
    const char* lines[] = {"A SMALL TOWN.", "A QUIET NIGHT.", "A STOLEN CLOCK.", "", "ONE LAWYER", "WILL FIND",
                           "THE TRUTH."};
    int y = 20;
    for (const char* l : lines) {
      Canvas row(640, 40, Rgb(0, 0, 0, 0));
      row.TextCentred(320, 6, l, 4, Rgb(255, 255, 255));
      for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 640; ++i)
          if (row.Get(i, j) >> 24) t.Set(i, y + j, Rgb(255, 250, 230, 230));
      y += 50;
    }
    WriteFile("data/images/opdemo/opdemo_txt.tqa", Tqa(t, false));
  }
  // Title and the other front-end scenes.
  {
    Canvas c(640, 480);
    c.VGradient(0, 0, 640, 480, Rgb(20, 60, 40), Rgb(5, 20, 15));
    c.Disc(320, 170, 110, Rgb(200, 170, 60));
    c.Disc(320, 170, 96, Rgb(20, 60, 40));
    c.Line(320, 90, 320, 250, 8, Rgb(200, 170, 60));
    c.Line(240, 120, 400, 120, 8, Rgb(200, 170, 60));
    c.Line(250, 120, 230, 190, 4, Rgb(200, 170, 60));
    c.Line(390, 120, 410, 190, 4, Rgb(200, 170, 60));
    c.TextOutlined(320 - Canvas::TextWidth("LUNOVERTE", 7) / 2, 300, "LUNOVERTE", 7, Rgb(255, 240, 200), Rgb(0, 0, 0));
    c.TextCentred(320, 360, "A COURTROOM DEMO", 2, Rgb(200, 220, 200));
    WriteFile("data/images/title/title_bg.bmp", Bmp24(c));
  }
  {
    Canvas c(640, 480, Rgb(0, 0, 0));
    const char* lines[] = {"STAFF", "", "STORY   DEMO TEAM", "PICTURES   MKDEMO", "MUSIC   MKDEMO", "",
                           "THANK YOU FOR PLAYING"};
    int y = 100;
    for (const char* l : lines) {
      c.TextCentred(320, y, l, 3, Rgb(230, 230, 230));
      y += 40;
    }
    WriteFile("data/images/staff/credit.bmp", Bmp8(c));
  }
  {
    Canvas c(640, 480);
    c.VGradient(0, 0, 640, 480, Rgb(40, 40, 70), Rgb(10, 10, 30));
    c.TextCentred(320, 30, "OPTIONS", 5, Rgb(255, 255, 255));
    WriteFile("data/images/option/option_bg.bmp", Bmp24(c));
  }
  {
    Canvas c(640, 480);
    c.VGradient(0, 0, 640, 480, Rgb(70, 40, 40), Rgb(30, 10, 10));
    c.TextCentred(320, 20, "GALLERY", 5, Rgb(255, 255, 255));
    WriteFile("data/images/gallery/gallery_bg.bmp", Bmp24(c));
  }
  {
    Canvas c(640, 480, Rgb(0, 0, 64));
    WriteFile("data/images/debugmode/debugmode.bmp", Bmp24(c));
    Canvas w(400, 160, Rgb(0, 0, 0));
    Panel(w, 0, 0, 400, 160, Rgb(20, 20, 90), Rgb(220, 220, 255));
    WriteFile("data/images/debugmode/debugmode_waku.bmp", Bmp24(w));
    Canvas t(360, 40, Rgb(20, 20, 90));
    t.TextCentred(180, 6, "DEBUG MODE?", 4, Rgb(255, 255, 255));
    WriteFile("data/images/debugmode/debugmode_text.bmp", Bmp24(t));
  }
  {
    Canvas c(160, 48, Rgb(0, 0, 0));
    c.TextCentred(80, 10, "DEMO", 4, Rgb(255, 60, 60));
    WriteFile("data/images/demo.bmp", Bmp24(c));
  }

  // Backgrounds (bg_define.txt), 24-bit and 8-bit.
  WriteFile("data/images/bg/court_hall.bmp", Bmp24(Courtroom("COURT", Rgb(200, 180, 150), false, true)));
  WriteFile("data/images/bg/defense.bmp", Bmp8(Courtroom("DEFENSE", Rgb(160, 190, 210), true, false)));
  WriteFile("data/images/bg/prosecution.bmp", Bmp8(Courtroom("PROSECUTION", Rgb(210, 160, 160), true, false)));
  WriteFile("data/images/bg/witness.bmp", Bmp24(Courtroom("WITNESS STAND", Rgb(200, 200, 170), true, true)));
  {
    Canvas c(640, 480);
    c.VGradient(0, 0, 640, 480, Rgb(180, 200, 190), Rgb(90, 110, 100));
    c.Fill(0, 380, 640, 100, Rgb(110, 110, 120));
    for (int x = 40; x < 640; x += 150) {
      c.Fill(x, 300, 110, 20, Rgb(150, 90, 50));
      c.Fill(x + 10, 320, 10, 60, Rgb(100, 60, 30));
      c.Fill(x + 90, 320, 10, 60, Rgb(100, 60, 30));
    }
    c.Fill(260, 60, 120, 240, Rgb(120, 80, 50));
    c.TextOutlined(12, 10, "LOBBY", 3, Rgb(255, 255, 230), Rgb(40, 30, 20));
    WriteFile("data/images/bg/lobby.bmp", Bmp24(c));
  }
  {
    Canvas c(640, 480, Rgb(0, 0, 0));
    // Above the judge's head: he stands in front of it on the game-over pages.
    c.TextCentred(320, 48, "GAME OVER", 6, Rgb(200, 30, 30));
    WriteFile("data/images/bg/gameover.bmp", Bmp8(c));
  }
  {
    // The ending's scrolling layer: snow blown across the lobby, keyed on the colour of its
    // top-left pixel. It runs the whole width so that its two copies join, and it stays below
    // the rows of the lobby's label, which it would otherwise cross.
    const int top = 48;
    Canvas c(640, 480, kKey);
    uint32_t seed = 2024;
    auto next = [&seed](int n) {
      seed = seed * 1103515245 + 12345;
      return (int)((seed >> 16) % (uint32_t)n);
    };
    for (int i = 0; i < 140; ++i) {
      const int x = next(640), y = top + next(480 - top - 8), len = 8 + next(20);
      const uint32_t tone = i % 3 ? Rgb(250, 250, 255) : Rgb(200, 215, 240);
      for (int k = 0; k < len; ++k) c.Fill((x + k) % 640, y, 1, k < len / 3 ? 1 : 2, tone);
    }
    WriteFile("data/images/bg/snowfall.bmp", Bmp24(c));
  }

  // The people of the trial: the defendant (the client in the lobby) and the witness are two
  // people, each with a picture, a face and a name plate of their own.
  struct Who {
    const char* name;  // the file name of the picture and the face
    Look look;
  };
  const Who people[] = {
      {"lawyer", {Rgb(40, 60, 140), Rgb(40, 30, 20), Rgb(200, 40, 40), false}},
      {"prosecutor", {Rgb(120, 30, 40), Rgb(180, 180, 190), Rgb(240, 240, 240), false}},
      {"defendant", {Rgb(60, 120, 60), Rgb(200, 150, 40), Rgb(240, 200, 60), false}},
      {"judge", {Rgb(20, 20, 20), Rgb(230, 230, 230), Rgb(20, 20, 20), false}},
      {"witness", {Rgb(150, 80, 130), Rgb(70, 40, 30), Rgb(250, 220, 120), true}},
  };
  // Standing characters (sc_define.txt): tqa with alpha, drawn from y 0 centred on their slot;
  // the lawyer and the prosecutor also have an angry face.
  for (const Who& p : people)
    for (bool angry : {false, true}) {
      const std::string name = p.name;
      if (angry && name != "lawyer" && name != "prosecutor") continue;
      Canvas c(240, 480, Rgb(0, 0, 0, 0));
      Person(c, 120, kPersonTop, p.look, angry);
      WriteFile("data/images/chara/" + name + (angry ? "_angry" : "") + ".tqa", Tqa(c, false));
    }

  // Face marks (face_define.txt): small portraits.
  for (const Who& p : people) {
    Canvas big(240, 480, Rgb(230, 230, 230));
    Person(big, 120, 40, p.look, false);
    Canvas c(64, 64, Rgb(255, 255, 255));
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) c.Set(x, y, big.Get(40 + x * 5 / 2, 110 + y * 5 / 2));
    c.Frame(0, 0, 64, 64, 2, Rgb(60, 40, 20));
    WriteFile(std::string("data/images/face/") + p.name + ".bmp", Bmp24(c));
  }

  // Name plates (name_define.txt) for the drawer's own plate.
  {
    static const char* names[] = {"NARUSE", "KIRISHIMA", "TOMITA", "JUDGE", "???", "OMORI"};
    static const char* files[] = {"naruse", "kirishima", "tomita", "judge", "unknown", "omori"};
    for (int i = 0; i < 6; ++i) {
      Canvas c(160, 28, Rgb(0, 0, 0, 0));
      Panel(c, 0, 0, 160, 28, Rgb(30, 50, 120, 220), Rgb(230, 230, 255));
      c.TextCentred(80, 7, names[i], 2, Rgb(255, 255, 255));
      WriteFile(std::string("data/images/name/") + files[i] + ".tqa", Tqa(c, false));
    }
  }

  // Message window parts: a translucent band and a thin frame.
  {
    Canvas c(608, 124, Rgb(0, 0, 0, 0));
    Panel(c, 0, 0, 608, 124, Rgb(10, 20, 60, 170), Rgb(210, 220, 255, 230));
    WriteFile("data/images/window/mes_full.tqa", Tqa(c, true));
    Canvas w(400, 100, kKey);
    // Dark, so that the window mode's white text reads on it.
    Panel(w, 0, 0, 400, 100, Rgb(20, 30, 70), Rgb(210, 220, 255));
    WriteFile("data/images/window/mes_window.bmp", Bmp24(w));
  }

  // Message-window buttons (button_define.txt): hide, backlog, skip with normal, pressed, on,
  // on-pressed pictures, then four next-mark pictures.
  {
    static const char* labels[] = {"HIDE", "LOG", "SKIP"};
    static const char* files[] = {"hide", "log", "skip"};
    static const char* states[] = {"", "_push", "_on", "_on_push"};
    for (int b = 0; b < 3; ++b)
      for (int s = 0; s < 4; ++s) {
        Canvas c(40, 20, Rgb(0, 0, 0));
        uint32_t fill = (s & 2) ? Rgb(200, 120, 40) : Rgb(40, 60, 130);
        if (s & 1) fill = Rgb(((fill >> 16) & 255) / 2, ((fill >> 8) & 255) / 2, (fill & 255) / 2);
        Panel(c, 0, 0, 40, 20, fill, Rgb(220, 220, 255));
        c.TextCentred(20, 6, labels[b], 1, Rgb(255, 255, 255));
        WriteFile(std::string("data/images/button/") + files[b] + states[s] + ".bmp", Bmp24(c));
      }
    for (int f = 0; f < 4; ++f) {
      Canvas c(16, 16, Rgb(0, 0, 0, 0));
      for (int y = 0; y < 8; ++y) c.Fill(y, 4 + y - f / 2, 16 - 2 * y, 1, Rgb(255, 230, 120, 255 - f * 40));
      WriteFile("data/images/button/next" + std::to_string(f) + ".tqa", Tqa(c, false));
    }
  }

  // Court record pages (data_define.txt 0 to 13): each a whole page the panel slides in.
  {
    static const char* titles[] = {"LAWYER BADGE", "APPRAISAL", "STOLEN CLOCK", "TRAIN TICKET",
                                   "NARUSE",       "KIRISHIMA", "TOMITA",       "THE JUDGE",
                                   "OMORI",        "THE OWNER", "THE GUARD",    "SPARE 11",
                                   "SPARE 12",     "REPORT DETAIL"};
    // What each person is in the case (the evidence pages say "EVIDENCE").
    static const char* roles[] = {"", "", "", "", "LAWYER", "PROSECUTOR", "DEFENDANT", "PROFILE",
                                  "WITNESS", "WATCH OWNER", "PROFILE", "PROFILE", "PROFILE", ""};
    for (int i = 0; i < 14; ++i) {
      Canvas c(400, 160, Rgb(0, 0, 0));
      Panel(c, 0, 0, 400, 160, i < 4 ? Rgb(230, 220, 190) : Rgb(200, 220, 230), Rgb(90, 60, 30));
      c.Fill(16, 16, 128, 128, Rgb(160, 140, 110));
      c.Disc(80, 80, 40, i < 4 ? Rgb(200, 170, 60) : Rgb(90, 110, 160));
      c.Text(156, 24, titles[i], 2, Rgb(40, 30, 20));
      c.Text(156, 60, i < 4 ? "EVIDENCE" : roles[i], 2, Rgb(110, 80, 50));
      WriteFile("data/images/record/item" + std::to_string(i) + ".bmp", i % 2 ? Bmp8(c) : Bmp24(c));
    }
    Canvas d(640, 480, Rgb(240, 235, 220));
    d.TextCentred(320, 60, "APPRAISAL REPORT", 4, Rgb(40, 30, 20));
    // The same margin on the right as on the left: the long finding takes two lines.
    d.Text(80, 160, "GOLD WATCH,", 3, Rgb(40, 30, 20));
    d.Text(80, 190, "FRONT GLASS BROKEN", 3, Rgb(40, 30, 20));
    d.Text(80, 250, "THE CLOCK STOPPED AT 9.", 3, Rgb(40, 30, 20));
    d.Text(80, 400, "CLICK TO CLOSE", 2, Rgb(120, 100, 80));
    WriteFile("data/images/record/detail13.bmp", Bmp24(d));
  }
  // Sample pictures (sam_define.txt).
  for (int i = 0; i < 2; ++i) {
    Canvas c(200, 150, Rgb(40 + i * 80, 60, 90));
    c.TextCentred(100, 66, "SAMPLE " + std::to_string(i), 2, Rgb(255, 255, 255));
    WriteFile("data/images/sample/sample" + std::to_string(i) + ".bmp", Bmp24(c));
  }
}

// ---------------------------------------------------------------- sprite sheets

// The digit on cell i of the effect sheet: the combo counter's digits are cells 4 to 13 and
// the rising number's 18 to 27, so those cells carry their digit.
int PartLabel(int i) {
  if (i >= 4 && i <= 13) return i - 4;
  if (i >= 18 && i <= 27) return i - 18;
  return i % 10;
}

void MakeSprites() {
  // Title menu: four items, 120 x 40, one under the other; keyed on magenta.
  {
    Canvas c(120, 160, kKey);
    static const char* items[] = {"START", "LOAD", "OPTION", "QUIT"};
    for (int i = 0; i < 4; ++i) {
      Panel(c, 0, i * 40, 120, 40, Rgb(30, 60, 40), Rgb(220, 200, 120));
      c.TextCentred(60, i * 40 + 10, items[i], 3, Rgb(255, 240, 200));
    }
    WriteFile("data/images/sprite/title_menu.bmp", Bmp24(c));
  }
  // Fixed window parts: a row of 32 x 32 tiles (window frames, plates, buttons), then
  // larger pieces. Keyed on magenta at (0, 0).
  {
    Canvas c(512, 472, kKey);
    auto tile = [&](int n, uint32_t fill, uint32_t edge, int kind) {
      int x = (n % 16) * 32, y = (n / 16) * 32;
      c.Fill(x, y, 32, 32, fill);
      // kind: which sides of a 3 x 3 frame tile carry the border
      int col = kind % 3, row = kind / 3;
      if (row == 0) c.Fill(x, y, 32, 3, edge);
      if (row == 2) c.Fill(x, y + 29, 32, 3, edge);
      if (col == 0) c.Fill(x, y, 3, 32, edge);
      if (col == 2) c.Fill(x + 29, y, 3, 32, edge);
    };
    // The message window's tiles (motions 27 to 48 cut them from these cells).
    for (int k = 0; k < 9; ++k) tile(k, Rgb(250, 250, 240), Rgb(60, 60, 90), k);      // frame set A
    // Balloons carry dark text (interface mode 2), so both sets are light.
    for (int k = 0; k < 9; ++k) tile(9 + k, Rgb(255, 246, 222), Rgb(120, 80, 40), k);  // frame set B
    // Tails (cells 18 to 21): little triangles pointing down.
    for (int t = 0; t < 4; ++t) {
      int n = 18 + t, x = (n % 16) * 32, y = (n / 16) * 32;
      c.Fill(x, y, 32, 32, kKey);
      for (int j = 0; j < 16; ++j) c.Fill(x + (t % 2 ? 16 : 0) + j / 2, y + j, 16 - j, 1, Rgb(250, 250, 240));
    }
    // Bigger pieces at fixed places below the tiles (the sprite file cuts them there).
    Panel(c, 0, 64, 96, 48, Rgb(200, 60, 40), Rgb(255, 230, 200));     // court record button
    Shadow(c, 96, 64, 96, 48);                                         // button shadow
    Panel(c, 192, 64, 96, 48, Rgb(40, 130, 60), Rgb(230, 255, 230));   // shake and thrust button
    Shadow(c, 288, 64, 96, 48);                                        // its shadow
    Panel(c, 384, 64, 96, 48, Rgb(200, 150, 30), Rgb(255, 240, 200));  // present button
    Panel(c, 0, 112, 48, 32, Rgb(60, 90, 160), Rgb(230, 230, 255));    // page button
    Shadow(c, 48, 112, 48, 32);                                        // page shadow
    for (int i = 0; i < 12; ++i) c.Fill(102 + i, 128 - i, 1, 2 * i + 1, Rgb(255, 220, 60));   // back arrow
    for (int i = 0; i < 12; ++i) c.Fill(154 - i, 128 - i, 1, 2 * i + 1, Rgb(255, 220, 60));   // forward arrow
    c.Disc(176, 128, 12, Rgb(255, 255, 255));                          // type-3 mark front
    c.Disc(208, 128, 15, Rgb(40, 40, 40));                             // type-3 mark back
    Panel(c, 320, 144, 128, 28, Rgb(190, 30, 30), Rgb(255, 200, 200));  // under-testimony mark
    c.TextCentred(384, 151, "TESTIMONY", 2, Rgb(255, 255, 255));
    c.Fill(256, 112, 16, 32, Rgb(255, 200, 40));                       // gauge unit
    c.Frame(256, 112, 16, 32, 2, Rgb(120, 60, 0));
    for (int i = 0; i < 10; ++i) c.Fill(294 + i, 118 + i, 20 - 2 * i, 1, Rgb(255, 255, 255));  // wait mark
    Panel(c, 0, 176, 400, 48, Rgb(250, 250, 240), Rgb(60, 60, 90));    // choice frame
    // The court record header holds its present button (drawn 16 to 64 below the header's
    // top) and reaches 2 pixels into the record page (which starts 82 below it), square at
    // the bottom, so that no corner of either leaves a notch where they meet.
    Panel(c, 0, 224, 400, 84, Rgb(120, 40, 30), Rgb(255, 220, 180));   // court record header
    c.Fill(0, 224 + 84 - 3, 400, 3, Rgb(255, 220, 180));
    Shadow(c, 0, 384, 400, 84);                                        // its shadow
    // The name plate holds the longest name (seven characters of 24 pixels from x 24) and
    // the text's height (drawn from y 10).
    Panel(c, 0, 336, 216, 48, Rgb(30, 50, 120), Rgb(230, 230, 255));   // name plate
    Shadow(c, 216, 336, 216, 48);                                      // its shadow
    WriteFile("data/images/sprite/fixwindow.bmp", Bmp24(c));
  }
  // Lettering with alpha: labels and banner pieces. Labels stand in 128 x 24 cells; those
  // drawn on a button are fitted to the button's face.
  {
    Canvas c(512, 256, Rgb(0, 0, 0, 0));
    static const char* labels[] = {"DETAIL", "PROFILE", "EVIDENCE", "RECORD", "<", ">", "PRESENT", "PROFILES",
                                   "EVIDENCE", "", "", "", "", "SHAKE", "THRUST"};
    // Room on the face of the button each label is drawn on (the header's titles have more).
    static const int room[] = {80, 80, 80, 80, 20, 20, 76, 300, 300, 0, 0, 0, 0, 66, 66};
    for (int i = 0; i < 15; ++i)
      c.TextFitted(4 + (i % 4) * 128, 5 + (i / 4) * 24, labels[i], 2, std::min(room[i], 120), Rgb(255, 255, 255),
                   Rgb(0, 0, 0));
    // Banner pieces (256 x 56 middles at y 100, 256 x 48 halves below): the left half's word
    // ends short of x 205, where the right half starts.
    const uint32_t blue = Rgb(120, 200, 255), blueEdge = Rgb(0, 20, 60);
    const uint32_t gold = Rgb(255, 200, 60), goldEdge = Rgb(60, 20, 0);
    // The middle is drawn 18 pixels right of the banner's left edge: its word stands at the
    // cell's right end, under the middle of the two halves' words.
    const int begin = 252 - Canvas::TextWidth("BEGIN!", 5);
    c.TextOutlined(256 * 0 + begin, 100 + 10, "BEGIN!", 5, gold, goldEdge);
    c.TextOutlined(256 * 1 + begin, 100 + 10, "BEGIN!", 5, blue, blueEdge);
    c.TextOutlined(196 - Canvas::TextWidth("WITNESS", 4), 156 + 10, "WITNESS", 4, blue, blueEdge);
    c.TextOutlined(256 + 12, 156 + 10, "TESTIMONY", 4, blue, blueEdge);
    c.TextOutlined(196 - Canvas::TextWidth("CROSS", 4), 204 + 10, "CROSS", 4, gold, goldEdge);
    c.TextOutlined(256 + 12, 204 + 10, "EXAMINATION", 3, gold, goldEdge);
    WriteFile("data/images/sprite/fixtext.tqa", Tqa(c, false));
  }
  // Cut-ins: "WAIT!" and "OBJECTION!" balloons, 250 x 200 each, keyed.
  {
    Canvas c(500, 200, kKey);
    static const char* words[] = {"WAIT!", "OBJECTION!"};
    for (int i = 0; i < 2; ++i) {
      int cx = i * 250 + 125;
      for (int k = 0; k < 16; ++k) {
        double a = k * 3.14159265 / 8;
        c.Line(cx, 100, cx + (int)(118 * std::cos(a)), 100 + (int)(94 * std::sin(a)), 10, Rgb(255, 255, 255));
      }
      c.Ellipse(cx, 100, 100, 76, Rgb(255, 255, 255));
      c.TextCentred(cx, 86, words[i], i ? 3 : 5, i ? Rgb(200, 20, 20) : Rgb(20, 60, 200));
    }
    WriteFile("data/images/sprite/cutin.bmp", Bmp24(c));
  }
  // Effect sprites of the option, gallery and shooting sets: a sheet of 32 x 32 cells.
  {
    Canvas c(256, 128, kKey);
    for (int i = 0; i < 32; ++i) {
      int x = (i % 8) * 32, y = (i / 8) * 32;
      c.Disc(x + 16, y + 16, 6 + i % 8, Rgb(80 + (i * 37) % 170, 120 + (i * 53) % 130, 255 - (i * 29) % 150));
      c.Text(x + 11, y + 12, std::to_string(PartLabel(i)), 1, Rgb(0, 0, 0));
    }
    WriteFile("data/images/sprite/parts.bmp", Bmp24(c));
  }
}

// Screen-effect pictures, packed into "data/images/effect.dat" (the archive of that folder).
void MakeEffectArchive() {
  ArchiveWriter arc(ArchiveKind::PackEx);
  auto add = [&](const char* name, const std::string& bytes) { arc.Add(name, bytes, true); };
  {
    Canvas c(8, 8, Rgb(0, 0, 0));
    c.Disc(4, 4, 3, Rgb(255, 255, 255));
    add("snow.bmp", Bmp24(c));
  }
  {
    Canvas c(4, 24, Rgb(0, 0, 0));
    c.VGradient(1, 0, 2, 24, Rgb(40, 60, 90), Rgb(200, 220, 255));
    add("rain.bmp", Bmp24(c));
  }
  {
    Canvas c(640, 480, Rgb(0, 0, 0));
    for (int x = 0; x < 640; ++x) c.Fill(x, 0, 1, 480, Rgb(x * 255 / 639, x * 255 / 639, x * 255 / 639));
    add("light.bmp", Bmp8(c));
  }
  {
    Canvas c(32, 32, Rgb(0, 0, 0));
    for (int r = 15; r > 0; --r) c.Disc(16, 16, r, Rgb(255 - r * 12, 230 - r * 12, 120 - r * 6));
    add("light2.bmp", Bmp24(c));
  }
  WriteFile("data/images/effect.dat", arc.Build());
}

// ---------------------------------------------------------------- sounds

constexpr double kPi = 3.14159265358979323846;

// Samples as doubles in -1..1, turned into 16-bit PCM.
std::vector<int16_t> ToPcm(const std::vector<double>& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) out[i] = (int16_t)std::lround(std::clamp(s[i], -1.0, 1.0) * 32000.0);
  return out;
}

// A tone that slides from f0 to f1 with an attack and decay; shape 0 sine, 1 square, 2 noise.
std::vector<double> Tone(int rate, double seconds, double f0, double f1, int shape, double volume) {
  const size_t n = (size_t)(rate * seconds);
  std::vector<double> s(n);
  double phase = 0;
  uint32_t seed = 12345;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / n;
    double f = f0 + (f1 - f0) * t;
    phase += f / rate;
    double v;
    if (shape == 0) v = std::sin(2 * kPi * phase);
    else if (shape == 1) v = std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6;
    else {
      seed = seed * 1103515245 + 12345;
      v = double((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
    }
    double env = std::min(1.0, double(i) / (rate * 0.005)) * std::pow(1.0 - t, 1.5);
    s[i] = v * env * volume;
  }
  return s;
}

std::vector<double> Mix(std::vector<double> a, const std::vector<double>& b, size_t at = 0) {
  if (a.size() < at + b.size()) a.resize(at + b.size());
  for (size_t i = 0; i < b.size(); ++i) a[at + i] += b[i];
  return a;
}

std::string Riff(const std::string& fmt, const std::string& data, uint32_t samples, bool fact) {
  std::string body = "WAVE" + std::string("fmt ") + U32((uint32_t)fmt.size()) + fmt;
  if (fact) body += "fact" + U32(4) + U32(samples);
  body += "data" + U32((uint32_t)data.size()) + data;
  if (data.size() & 1) body += '\0';
  return "RIFF" + U32((uint32_t)body.size()) + body;
}

std::string WavePcm16(const std::vector<int16_t>& s, int channels, int rate) {
  std::string data((const char*)s.data(), s.size() * 2);
  std::string fmt = U16(1) + U16((uint16_t)channels) + U32((uint32_t)rate) + U32((uint32_t)(rate * channels * 2)) +
                    U16((uint16_t)(channels * 2)) + U16(16);
  return Riff(fmt, data, 0, false);
}

std::string WavePcm8(const std::vector<int16_t>& s, int rate) {
  std::string data;
  for (int16_t v : s) data += (char)(uint8_t)((v >> 8) + 128);
  std::string fmt = U16(1) + U16(1) + U32((uint32_t)rate) + U32((uint32_t)rate) + U16(1) + U16(8);
  return Riff(fmt, data, 0, false);
}

// Mono IMA ADPCM, 512-byte blocks.
std::string WaveIma(const std::vector<int16_t>& s, int rate) {
  static const int kStep[89] = {
      7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
      31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
      130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
      544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
      2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
      9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static const int kIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
  const int blockAlign = 512;
  const int perBlock = (blockAlign - 4) * 2 + 1;
  std::string data;
  int index = 0;
  for (size_t at = 0; at < s.size(); at += (size_t)perBlock) {
    int pred = s[at];
    std::string block = U16((uint16_t)pred) + (char)index + '\0';
    uint8_t pending = 0;
    for (int k = 1; k < perBlock; ++k) {
      int sample = at + k < s.size() ? s[at + k] : 0;
      int step = kStep[index];
      int diff = sample - pred, code = 0;
      if (diff < 0) {
        code = 8;
        diff = -diff;
      }
      if (diff >= step) { code |= 4; diff -= step; }
      if (diff >= step >> 1) { code |= 2; diff -= step >> 1; }
      if (diff >= step >> 2) code |= 1;
      int dq = step >> 3;
      if (code & 4) dq += step;
      if (code & 2) dq += step >> 1;
      if (code & 1) dq += step >> 2;
      pred = std::clamp(code & 8 ? pred - dq : pred + dq, -32768, 32767);
      index = std::clamp(index + kIndex[code], 0, 88);
      if (k % 2) pending = (uint8_t)code;
      else block += (char)(pending | code << 4);
    }
    data += block;
  }
  std::string fmt = U16(0x11) + U16(1) + U32((uint32_t)rate) + U32((uint32_t)(rate * blockAlign / perBlock)) +
                    U16((uint16_t)blockAlign) + U16(4) + U16(2) + U16((uint16_t)perBlock);
  return Riff(fmt, data, (uint32_t)s.size(), true);
}

// Mono MS ADPCM, 256-byte blocks. Each block tries the seven standard predictor pairs and a
// few starting step sizes and keeps the one that follows the samples most closely.
std::string WaveMsAdpcm(const std::vector<int16_t>& s, int rate) {
  static const int kCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  static const int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
  const int blockAlign = 256;
  const int perBlock = (blockAlign - 7) * 2 + 2;
  auto encode = [&](size_t at, int pi, int delta, std::string& block) {
    auto sampleAt = [&](size_t i) { return i < s.size() ? (int)s[i] : 0; };
    int s2 = sampleAt(at), s1 = sampleAt(at + 1);
    block = std::string(1, (char)pi) + U16((uint16_t)delta) + U16((uint16_t)s1) + U16((uint16_t)s2);
    double error = 0;
    uint8_t pending = 0;
    for (int k = 2; k < perBlock; ++k) {
      int pred = (s1 * kCoef[pi][0] + s2 * kCoef[pi][1]) / 256;
      int want = sampleAt(at + k);
      int nib = std::clamp((int)std::lround(double(want - pred) / delta), -8, 7);
      int out = std::clamp(pred + nib * delta, -32768, 32767);
      error += double(out - want) * (out - want);
      s2 = s1;
      s1 = out;
      delta = std::max(16, kAdapt[nib & 15] * delta / 256);
      if (k % 2 == 0) pending = (uint8_t)((nib & 15) << 4);
      else block += (char)(pending | (nib & 15));
    }
    return error;
  };
  std::string data;
  for (size_t at = 0; at < s.size(); at += (size_t)perBlock) {
    std::string best, block;
    double bestError = -1;
    for (int pi = 0; pi < 7; ++pi)
      for (int delta : {16, 64, 256, 1024, 4096}) {
        double e = encode(at, pi, delta, block);
        if (bestError < 0 || e < bestError) {
          bestError = e;
          best = block;
        }
      }
    data += best;
  }
  std::string fmt = U16(2) + U16(1) + U32((uint32_t)rate) + U32((uint32_t)(rate * blockAlign / perBlock)) +
                    U16((uint16_t)blockAlign) + U16(4) + U16(32) + U16((uint16_t)perBlock) + U16(7);
  for (const auto& c : kCoef) fmt += U16((uint16_t)c[0]) + U16((uint16_t)c[1]);
  return Riff(fmt, data, (uint32_t)s.size(), true);
}

// MIDI: a format-0 file of a melody and a bass line.
std::string Vlq(uint32_t v) {
  std::string out(1, (char)(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), (char)((v & 0x7F) | 0x80));
  return out;
}
std::string Chunk(const char* id, const std::string& body) {
  uint32_t n = (uint32_t)body.size();
  return std::string(id, 4) + (char)(n >> 24) + (char)(n >> 16) + (char)(n >> 8) + (char)n + body;
}
std::string Midi(const std::vector<int>& melody, const std::vector<int>& bass, int program, int tempoUs) {
  std::string t;
  t += Vlq(0) + "\xFF\x51\x03" + (char)(tempoUs >> 16) + (char)(tempoUs >> 8) + (char)tempoUs;
  t += Vlq(0) + "\xC0" + (char)program;
  t += Vlq(0) + "\xC1" + (char)32;  // acoustic bass
  // Eighth notes of 240 ticks; a bass note every four melody notes. 0 is a rest.
  uint32_t wait = 0;
  for (size_t i = 0; i < melody.size(); ++i) {
    int b = i % 4 == 0 ? bass[(i / 4) % bass.size()] : 0;
    if (b) t += Vlq(wait) + "\x91" + (char)b + (char)80, wait = 0;
    if (melody[i]) t += Vlq(wait) + "\x90" + (char)melody[i] + (char)96, wait = 0;
    wait += 220;
    if (melody[i]) t += Vlq(wait) + "\x80" + (char)melody[i] + (char)64, wait = 0;
    wait += 20;
    if (i % 4 == 3 && bass[(i / 4) % bass.size()]) t += Vlq(wait) + "\x81" + (char)bass[(i / 4) % bass.size()] + (char)64, wait = 0;
  }
  t += Vlq(wait) + std::string("\xFF\x2F\x00", 3);
  std::string hdr = std::string("\x00\x00\x00\x01\x01\xE0", 6);  // format 0, one track, 480 ticks
  return Chunk("MThd", hdr) + Chunk("MTrk", t);
}

std::vector<double> Chord(int rate, double seconds, std::initializer_list<double> freqs, double volume) {
  std::vector<double> out;
  for (double f : freqs) out = Mix(out, Tone(rate, seconds, f, f, 0, volume));
  return out;
}

// The shooting-stage player's shouts (sounds 1 to 4) and cries when it goes down (5 to 8).
void MakeStageVoices(int r) {
  for (int i = 1; i <= 4; ++i) {
    const double base = 200 + 30 * i;
    WriteFile("data/sound/sound/stage_shout" + std::to_string(i) + ".wav",
              WavePcm16(ToPcm(Mix(Tone(r, 0.25, base * 1.5, base, 1, 0.3), Tone(r, 0.25, base * 3, base * 2, 0, 0.2))), 1, r));
    WriteFile("data/sound/sound/stage_down" + std::to_string(i) + ".wav",
              WavePcm16(ToPcm(Tone(r, 0.6, base * 2, base / 2, 1, 0.35)), 1, r));
  }
}

void MakeSounds() {
  const int r = 22050;
  // Background music: MIDI for the title and the trial; PCM stereo for the lobby (streamed).
  WriteFile("data/sound/bgm/title.mid",
            Midi({72, 74, 76, 79, 76, 74, 72, 0, 72, 76, 79, 84, 83, 79, 76, 0, 77, 76, 74, 72, 71, 72, 74, 0, 76, 74,
                  72, 71, 72, 0, 0, 0},
                 {48, 43, 41, 43, 48, 41, 43, 48}, 0, 500000));
  WriteFile("data/sound/bgm/trial.mid",
            Midi({69, 69, 72, 69, 76, 74, 72, 71, 69, 69, 72, 76, 77, 76, 74, 72, 65, 65, 69, 72, 76, 74, 72, 71, 68,
                  71, 74, 76, 74, 71, 68, 0},
                 {45, 45, 41, 40}, 48, 400000));
  {
    std::vector<double> st;
    const double chords[4][3] = {{261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {196.0, 246.9, 293.7}};
    for (int i = 0; i < 4; ++i) st = Mix(st, Chord(r, 1.0, {chords[i][0], chords[i][1], chords[i][2]}, 0.2), (size_t)r * i);
    std::vector<int16_t> mono = ToPcm(st), stereo;
    for (size_t i = 0; i < mono.size(); ++i) {
      stereo.push_back(mono[i]);
      stereo.push_back((int16_t)(mono[i] * 3 / 4));
    }
    WriteFile("data/sound/bgm/lobby.wav", WavePcm16(stereo, 2, r));
  }
  // The opening demo's sound: IMA ADPCM.
  WriteFile("data/sound/sound/opdemo.wav",
            WaveIma(ToPcm(Mix(Chord(r, 4.0, {110.0, 164.8, 220.0}, 0.25), Tone(r, 4.0, 880, 440, 0, 0.1))), r));
  // Sound effects 0 to 18 in several encodings.
  struct Se {
    const char* name;
    double seconds, f0, f1;
    int shape, encoding;  // 0 PCM16, 1 PCM8, 2 IMA, 3 MS ADPCM
  };
  const Se effects[] = {
      {"cursor", 0.06, 1200, 1200, 0, 1},   {"decide", 0.20, 800, 1600, 0, 0},  {"cancel", 0.20, 900, 400, 1, 3},
      {"record", 0.25, 500, 900, 1, 2},     {"impact", 0.40, 200, 60, 2, 0},    {"gavel", 0.15, 300, 200, 2, 1},
      {"crowd", 0.80, 400, 300, 2, 3},      {"flash", 0.30, 2000, 3000, 0, 2},  {"step", 0.10, 150, 120, 2, 1},
      {"type", 0.03, 1800, 1800, 1, 1},     {"bell", 0.60, 1320, 1320, 0, 0},   {"charge", 0.50, 200, 1200, 1, 2},
      {"burst", 0.40, 1500, 100, 2, 3},     {"shot", 0.15, 1000, 600, 1, 1},    {"sparkle", 0.30, 3000, 2500, 0, 2},
      {"slide", 0.25, 400, 800, 0, 0},      {"shake", 0.30, 90, 90, 1, 3},      {"fall", 0.50, 1200, 200, 0, 2},
      {"gauge", 0.30, 600, 300, 1, 0},
  };
  for (const Se& e : effects) {
    std::vector<int16_t> pcm = ToPcm(Tone(r, e.seconds, e.f0, e.f1, e.shape, 0.8));
    std::string file = std::string("data/sound/se/") + e.name + ".wav";
    switch (e.encoding) {
      case 0: WriteFile(file, WavePcm16(pcm, 1, r)); break;
      case 1: WriteFile(file, WavePcm8(pcm, 11025 * 2)); break;
      case 2: WriteFile(file, WaveIma(pcm, r)); break;
      default: WriteFile(file, WaveMsAdpcm(pcm, r)); break;
    }
  }
  MakeStageVoices(r);
  // Voices: short shouts (a buzzing vowel that falls), lawyer 0 to 2, prosecutor 3 to 5.
  static const char* voices[] = {"lawyer_hold", "lawyer_objection", "lawyer_take", "prosecutor_hold",
                                 "prosecutor_objection", "prosecutor_take"};
  for (int v = 0; v < 6; ++v) {
    double base = v < 3 ? 180 : 120;
    std::vector<double> s = Mix(Tone(r, 0.7, base * 1.3, base, 1, 0.4), Tone(r, 0.7, base * 2.6, base * 2, 0, 0.3));
    std::vector<int16_t> pcm = ToPcm(s);
    std::string file = std::string("data/sound/voice/") + voices[v] + ".wav";
    WriteFile(file, v % 2 ? WaveMsAdpcm(pcm, r) : WavePcm16(pcm, 1, r));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: mkdemo <text folder> <output folder>\n");
    return 2;
  }
  const fs::path src = argv[1];
  g_out = argv[2];
  std::error_code ec;
  if (!fs::is_directory(src, ec)) {
    fprintf(stderr, "mkdemo: %s is not a folder\n", src.c_str());
    return 1;
  }
  ConvertTexts(src);
  MakePictures();
  MakeSprites();
  MakeEffectArchive();
  MakeSounds();
  if (g_failures) {
    fprintf(stderr, "mkdemo: %d failures\n", g_failures);
    return 1;
  }
  return 0;
}
