#pragma once
// The text benchmarks' peer: FreeType alone doing the glyph work the text engine does (the
// same IPA Gothic face, the same pixel sizes), with the face opened once as the engine keeps
// its faces.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// The code points of a UTF-8 string.
inline std::vector<uint32_t> CodePoints(const std::string& utf8) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = (unsigned char)utf8[i];
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | ((unsigned char)utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += (size_t)n;
  }
  return out;
}

class FreeTypePeer {
 public:
  FreeTypePeer() {
    if (FT_Init_FreeType(&m_lib) == 0 &&
        FT_New_Face(m_lib, "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0, &m_face) != 0)
      m_face = nullptr;
  }
  ~FreeTypePeer() {
    if (m_face) FT_Done_Face(m_face);
    if (m_lib) FT_Done_FreeType(m_lib);
  }
  bool Ok() const { return m_face != nullptr; }

  // The advance of every character at px pixels.
  long Measure(const std::vector<uint32_t>& text, int px) {
    FT_Set_Pixel_Sizes(m_face, 0, (FT_UInt)px);
    long width = 0;
    for (uint32_t c : text)
      if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT) == 0) width += m_face->glyph->advance.x >> 6;
    return width;
  }

  // Renders the text (antialiased or one bit a pixel) and puts every glyph into a 32-bit
  // picture of `pitch` pixels at the pen position: once one pixel down and right in the shadow
  // colour when shadowed, then in the text colour, each pixel blended by its coverage.
  void Draw(const std::vector<uint32_t>& text, int px, bool antialiased, bool shadowed, uint32_t* picture, int pitch,
            int rows) {
    FT_Set_Pixel_Sizes(m_face, 0, (FT_UInt)px);
    int pen = 0;
    for (uint32_t c : text) {
      if (FT_Load_Char(m_face, c, FT_LOAD_RENDER | (antialiased ? 0 : FT_LOAD_TARGET_MONO)) != 0) continue;
      const FT_GlyphSlot g = m_face->glyph;
      for (int pass = shadowed ? 0 : 1; pass < 2; ++pass) {
        const int off = pass == 0 ? 1 : 0;
        const uint32_t colour = pass == 0 ? 0x404040u : 0xFFFFFFu;
        for (unsigned y = 0; y < g->bitmap.rows; ++y) {
          const int ty = px - g->bitmap_top + (int)y + off;
          if (ty < 0 || ty >= rows) continue;
          const unsigned char* src = g->bitmap.buffer + (ptrdiff_t)y * g->bitmap.pitch;
          for (unsigned x = 0; x < g->bitmap.width; ++x) {
            const int tx = pen + g->bitmap_left + (int)x + off;
            if (tx < 0 || tx >= pitch) continue;
            const unsigned a = antialiased ? src[x] : ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255;
            if (!a) continue;
            uint32_t& d = picture[(size_t)ty * pitch + tx];
            uint32_t out = 0;
            for (int s = 0; s < 24; s += 8) {
              const unsigned dc = (d >> s) & 0xFF, sc = (colour >> s) & 0xFF;
              out |= ((dc * (255 - a) + sc * a) / 255) << s;
            }
            d = out;
          }
        }
      }
      pen += (int)(g->advance.x >> 6);
    }
  }

 private:
  FT_Library m_lib = nullptr;
  FT_Face m_face = nullptr;
};

}  // namespace bench
