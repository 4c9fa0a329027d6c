// A few valid inputs per harness. The fuzzers start from these and change them (valid files
// reach far deeper than random bytes), and the replay tests run them.
#include "tests/fuzz/FuzzSeedData.h"

#include "engine/foundation/Scramble.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TqaWriter.h"
#include "tests/support/WaveFixture.h"

#include "platform/sjis.h"
#include "tests/support/MidiFixture.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Points at the caller's sink only while ForEachFuzzSeed runs, and Seed dereferences it without a
// check, so Seed may be called only from inside that call.
const FuzzSeedSink* g_sink = nullptr;

void Seed(const std::string& harness, const std::string& name, const std::string& bytes) {
  (*g_sink)(harness, name, bytes);
}

// Little-endian encoders: U16 keeps the low two bytes, and U32 writes the low half and then the
// high half, so U32(0x12345678) gives the bytes 78 56 34 12.
std::string U16(uint32_t v) { return std::string{(char)v, (char)(v >> 8)}; }
std::string U32(uint32_t v) { return U16(v) + U16(v >> 16); }

// Reads a file under the source tree whole; if it cannot be opened, the result is an empty string.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(TestSourcePath(relative), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A BMP of a small gradient: bpp 1, 4, 8 (palette), 16 (565 bit fields), 24 or 32; rle packs
// an 8-bit picture as RLE8; topDown stores rows top first.
std::string Bmp(int w, int h, int bpp, bool rle = false, bool topDown = false) {
  // Only bpp of 8 or less has a palette: 1 gives 2 entries, 4 gives 16 and 8 gives 256.
  const int colours = bpp <= 8 ? (1 << bpp) : 0;
  const bool fields = bpp == 16;
  std::string table;
  // Each palette entry is four bytes in BMP order: blue, green, red, reserved.
  for (int i = 0; i < colours; ++i) table += std::string{(char)(i * 7), (char)(i * 3), (char)(255 - i), 0};
  // For 16 bits the palette is replaced by the three 5-6-5 channel masks that bit-field
  // compression reads.
  if (fields) table = U32(0xF800) + U32(0x07E0) + U32(0x001F);
  std::string bits;
  // Rows are padded to a multiple of 4 bytes: w = 5 at 24 bits gives (120 + 31) / 32 = 4 words, so
  // 16 bytes hold 15 bytes of pixels and 1 byte of padding.
  const int stride = ((w * bpp + 31) / 32) * 4;
  for (int y = 0; y < h; ++y) {
    if (rle) {
      // One run and one literal stretch per row, then end of line.
      const int run = w / 2, lit = w - run;
      // An RLE8 run is a count followed by the palette index; the whole row's y shares that index.
      if (run) bits += std::string{(char)run, (char)(y & 0xFF)};
      // Absolute mode (0, n, then n indices, padded to an even length) needs n of at least 3,
      // since 0 followed by 0, 1 or 2 are escapes. With w = 6, run is 3 and lit is 3, giving 0 3 a
      // b c 0.
      if (lit >= 3) {
        bits += std::string{0, (char)lit};
        for (int x = 0; x < lit; ++x) bits += (char)((x + y) & 0xFF);
        if (lit & 1) bits += '\0';
      } else {
        // One or two leftover pixels are written instead as runs of length 1.
        for (int x = 0; x < lit; ++x) bits += std::string{1, (char)x};
      }
      // The escape 0 0 ends the line; the escape 0 1 at the end closes the bitmap.
      bits += std::string{0, 0};
      continue;
    }
    std::string row((size_t)stride, '\0');
    for (int x = 0; x < w; ++x) {
      const uint32_t v = (uint32_t)(x * 37 + y * 11);
      switch (bpp) {
        case 1: if (v & 1) row[(size_t)x / 8] |= (char)(0x80 >> (x % 8)); break;
        // The first pixel of each byte takes the high nibble; at 1 bpp the first pixel takes the
        // top bit.
        case 4: row[(size_t)x / 2] |= (char)((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[(size_t)x] = (char)v; break;
        case 16: row.replace((size_t)x * 2, 2, U16(v * 0x421)); break;
        // 24 bits keeps the low three bytes of the little-endian 32-bit value.
        case 24: row.replace((size_t)x * 3, 3, U32(v * 0x10305).substr(0, 3)); break;
        case 32: row.replace((size_t)x * 4, 4, U32(v * 0x10305)); break;
      }
    }
    bits += row;
  }
  if (rle) bits += std::string{0, 1};
  // The pixel data starts after the 14-byte file header, the 40-byte info header and the palette
  // or masks.
  const uint32_t offset = 14 + 40 + (uint32_t)table.size();
  // A negative height marks rows stored top first. The compression field is 1 for RLE8, 3 for bit
  // fields and 0 otherwise.
  std::string info = U32(40) + U32((uint32_t)w) + U32((uint32_t)(topDown ? -h : h)) + U16(1) + U16((uint32_t)bpp) +
                     U32(rle ? 1 : fields ? 3 : 0) + U32((uint32_t)bits.size()) + U32(2835) + U32(2835) +
                     U32((uint32_t)colours) + U32(0);
  return "BM" + U32(offset + (uint32_t)bits.size()) + U32(0) + U32(offset) + info + table + bits;
}

// Reflected CRC-32 as PNG chunks need it; 0u - (c & 1) is all ones only when the low bit is set,
// so the polynomial is XORed in just then.
uint32_t Crc32(const std::string& s) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// PNG's integers are big-endian, unlike the BMP fields above.
std::string Be32(uint32_t v) { return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v}; }

// The length counts the body only, while the CRC covers the type and the body.
std::string PngChunk(const std::string& type, const std::string& body) {
  return Be32((uint32_t)body.size()) + type + body + Be32(Crc32(type + body));
}

// An RGB PNG with one stored deflate block.
std::string Png(int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    // Each scanline starts with filter type 0 (none) and then carries three bytes per pixel.
    raw += '\0';
    for (int x = 0; x < w; ++x) raw += std::string{(char)(x * 40), (char)(y * 40), (char)(x + y)};
  }
  // Adler-32 over the uncompressed scanlines, appended big-endian after the deflate data as the
  // zlib format requires.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length is a 16-bit field, so raw must stay within 65535 bytes; Png(4, 3)
  // gives 3 × (1 + 12) = 39.
  const uint16_t len = (uint16_t)raw.size();
  // The zlib header is followed by a block header of 1 (final block, stored), then LEN and its
  // one's complement NLEN.
  std::string z = std::string{0x78, 0x01, 0x01} + U16(len) + U16((uint16_t)~len) + raw + Be32((b << 16) | a);
  // Width and height, then bit depth 8, colour type 2 (RGB), and compression, filter and interlace
  // all 0.
  const std::string ihdr = Be32((uint32_t)w) + Be32((uint32_t)h) + std::string{8, 2, 0, 0, 0};
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", ihdr) + PngChunk("IDAT", z) + PngChunk("IEND", "");
}

// Gives w × h values in row order; the value changes only every third pixel.
std::vector<uint32_t> Pixels(int w, int h) {
  std::vector<uint32_t> px;
  for (int i = 0; i < w * h; ++i) px.push_back((uint32_t)(i / 3) * 0x01030507u);
  return px;
}

// The result is 4 tag bytes longer than plain, with each byte of plain passed through
// ScrambleByte.
std::string Scrambled(const std::string& plain) {
  std::string s(kScrambleTag, 4);
  for (unsigned char c : plain) s += (char)ScrambleByte(c);
  return s;
}

// A demo data text (UTF-8 in the source tree) as the game reads it: Shift-JIS.
std::string DemoText(const std::string& relative) { return Utf8ToSjis(ReadSource("../tools/demo/" + relative)); }

std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  // Every line, including the last, is converted to Shift-JIS and ended with CRLF.
  for (const char* l : lines) s += Utf8ToSjis(l) + "\r\n";
  return s;
}

void NewHarnessSeeds() {
  // Names a.bmp and t.tqa, which WriteSamplePictures writes, and missing.bmp, which it does not.
  Seed("fuzz_sprite", "sheet",
       Lines({"// two sheets", "#SpriteMax 6", "#Plane 0 \"a.bmp\"", "#Plane 1 \"t.tqa\"", "#Plane 2 \"missing.bmp\"",
              "#ColorKeyA 0 0 1 1", "#ColorKeyB 1 2 255 0 255", "#ColorKey 0 3 2", "#RectA 0 0 0 0 4 4 4 3",
              "#Rect 20 1 2 1 8 6", "#RectOffset 0 11 -2 3", "#Sprite 0 0 1 2 3", "#SpriteF 1 4 5 20",
              "#SpritePlane 2 -1 2", "#SpritePlaneF 4 -4 1", "#Sprite 5 11 10 9 8 7 6"}));
  for (const char* f : {"parts.txt", "fix_window.txt", "title_menu.txt", "cutin.txt"})
    Seed("fuzz_sprite", f, DemoText(std::string("interface/sprite/") + f));

  // The fuzz_layout harness takes its whole input as the layout file, so these seeds have no
  // leading byte.
  Seed("fuzz_layout", "full", DemoText("interface/layout/layout_define_full.txt"));
  Seed("fuzz_layout", "hukidasi", DemoText("interface/layout/layout_define_hukidasi.txt"));
  Seed("fuzz_layout", "window", DemoText("interface/layout/layout_define_window.txt"));
  // The same keys over files that are there in the harness's directory.
  Seed("fuzz_layout", "samples",
       Lines({"#mes_width 300", "#mes_xy 20 300", "#mes_fontsize 16", "#mes_space 2", "#mes_Height 4",
              "#mes_parts 0 280 \"t.tqa\"", "#mes_parts 300 280 \"a.bmp\"", "#ProhibitString \"、。」\"",
              "#NamePlate 10 250", "#FaceMark 0 500 200", "#FaceMark 2 400 200", "#BG_DEFINE \"list.txt\"",
              "#SC_DEFINE \"list.txt\"", "#BUTTON_DEFINE \"list.txt\"", "#mes_buttonX 456 326 1",
              "#mes_buttonB 502 326 1", "#mes_buttonP 548 326 3", "#mes_next 592 446 32",
              "#backlog_color \"#C0C0C0\""}));

  const std::string pages =
      Utf8ToSjis("<BGMPLAY 0 1><BGCG 1 2 16><EFFECTON 0 0 0 255><EFFECTBG 0 4><NamePlate 1><FaceMark 0 2>"
                 "<StandCharaIn 2 1 1 16>「最初の頁。<BR><FONT color=\"#FF8040\" size=\"3\">色</FONT>つき」<HR>"
                 "<LayerCG 2 5 10 20 3><FGCG 6 1 16><SEPLAY 0 1 0><VOICEPLAY 2>二頁目<HR>"
                 "<Label start><Select 0>はい<BR>いいえ</Select 0><if result == 0>はい<else>いいえ<endif><HR>"
                 "<StandCharaOut 1 2 16><EFFECTCHANGE 0 255 0 8><BGCG 3 5 32>最後<HR>");
  // These brace initialisers make two-byte prefixes (1 and 0x55, 2 and 0xE3, 1 and 0xAA). The
  // parenthesised std::string(1, c) used elsewhere makes the single byte c.
  Seed("fuzz_scenario", "pages", std::string{1, 0x55} + pages);
  Seed("fuzz_scenario", "pages-skip", std::string{2, (char)0xE3} + pages);
  Seed("fuzz_scenario", "demo", std::string{1, (char)0xAA} + DemoText("scenario/taikenban.html"));

  Seed("fuzz_telop", "demo", DemoText("scenario/telop.ssf"));
  Seed("fuzz_telop", "samples",
       Lines({"// samples", "#SetFillColor 10 20 30", "#bg \"a.bmp\"", "#FadeIn", "#TextPos 0 200", "一行目",
              "#LayerIn 0 \"t.tqa\" -100 -100 16", "#LayerScrollOn 0 2 150", "#CutIn \"a.bmp\" 40 40", "#wait 500",
              "二行目\\n続き", "#CutOut", "#LayerOut 0", "#TextHalf", "#FadeOut", "#bgclear", "#TextClear",
              "#LayerScrollOff 0", "#keywait", "三行目"}));

  Seed("fuzz_namelist", "demo", DemoText("interface/name_list.txt"));
  // Includes an empty line and a line starting with '#'.
  Seed("fuzz_namelist", "markup",
       Lines({"成瀬", "", "<FONT color=\"#FFE080\">富田</FONT>", "<B>太字</B><BR>二行", "# 注釈ではない"}));

  Seed("fuzz_midi", "tempo-change", std::string(1, 0x80) + TempoChangeMidi());
  // Format 1 with two tracks: a conductor track and a note track with a sysex and running
  // status.
  std::string conductor = MidiVlq(0) + std::string("\xFF\x51\x03\x07\xA1\x20", 6) + MidiVlq(0) +
                          std::string("\xFF\x58\x04\x04\x02\x18\x08", 7) + MidiVlq(960) + std::string("\xFF\x2F\x00", 3);
  std::string notes = MidiVlq(0) + std::string("\xF0\x05\x7E\x7F\x09\x01\xF7", 7) + MidiVlq(0) +
                      std::string("\xB0\x07\x64", 3) + MidiVlq(0) + std::string("\x90\x3C\x64", 3) + MidiVlq(240) +
                      std::string("\x3E\x64", 2) + MidiVlq(240) + std::string("\x80\x3C\x40", 3) + MidiVlq(10) +
                      std::string("\x3E\x40", 2) + MidiVlq(0) + std::string("\xE0\x00\x50", 3) + MidiVlq(0) +
                      std::string("\xFF\x2F\x00", 3);
  // The six-byte MThd body: format, track count and time division, each a big-endian 16-bit value.
  const std::string header = std::string("\x00\x01\x00\x02\x01\xE0", 6);
  Seed("fuzz_midi", "two-tracks",
       std::string(1, 0x40) + MidiChunk("MThd", header) + MidiChunk("MTrk", conductor) + MidiChunk("MTrk", notes));
}

}  // namespace

// Seeds go out in a fixed order: archives, text files, LZSS, load cache, text scan, markup,
// pictures, sounds, then NewHarnessSeeds. g_sink is cleared at the end.
void ForEachFuzzSeed(const FuzzSeedSink& sink) {
  g_sink = &sink;

  // Has CRLF line ends, a quoted string that spans a line break, and double-byte characters whose
  // trail byte is 0x5C, the backslash code.
  const std::string text = "first line\r\n\"quoted\r\ntext\"\r\n\"END\"\r\n\x83\x5C\x83\x5C tail";
  const std::string big(600, 'x');
  const ArchiveKind kinds[] = {ArchiveKind::Pack, ArchiveKind::PackEx, ArchiveKind::PackDx};
  int k = 0;
  for (ArchiveKind kind : kinds) {
    ArchiveWriter w(kind);
    // The entry names match the paths fuzz_archive reads through the archive: data\a.txt,
    // data\sub\b.bin and data\c.bmp.
    w.Add("a.txt", text, true);
    w.Add("sub\\b.bin", big + "end", true);
    w.Add("c.bmp", Bmp(3, 2, 24), false);
    Seed("fuzz_archive", "kind" + std::to_string(k++), w.Build());
  }

  Seed("fuzz_textfile", "plain", std::string(1, (char)32) + text);
  Seed("fuzz_textfile", "scrambled", std::string(1, (char)255) + Scrambled(text));
  Seed("fuzz_textfile", "tiny-buffer", std::string(1, (char)3) + text);

  for (const std::string& plain : {text, big, std::string("abcabcabcabcabcabcabc\x83\x5C")}) {
    // n is static, so it starts at 0 only once, and the first call names the seeds packed0,
    // packed1 and packed2.
    static int n = 0;
    // The input is the plain size as 4 little-endian bytes, followed by the packed stream.
    Seed("fuzz_lzss", "packed" + std::to_string(n++), U32((uint32_t)plain.size()) + ArchiveWriter::PackLzss(plain));
  }

  // Covers a comment, a blank line, a negative number, a name with no number and an indented
  // trailing line.
  Seed("fuzz_loadcache", "list",
       "// pictures\r\nbg\\court.bmp 3\r\n\r\nchar\\a.tqa -2\r\nse.wav\r\n  after the end\r\n");

  Seed("fuzz_textscan", "script",
       std::string(1, 'a') + "keyword 12, -34\t\"56\" \"#12AB9f\" \"a \x83\x5C b\" word,,7\\n rest \"unclosed");
  Seed("fuzz_textscan", "numbers", std::string(1, 'z') + "1,2,,3\t-4 99999999999 \"x\" #");

  Seed("fuzz_markup", "page",
       std::string(1, 3) + "<html><head>t</head><body><!-- c -->a <br>&amp;&lt;<FONT size=\"1\" color=\"#102030\">"
       "x</FONT><B>b</B><P align=\"right\">p</P><VDATA=\"2,1,-3\"><IndentForBracket 1><GAIJI 2>"
       "<ReplaceString 0><Middle><Select 0>s</Select 0><if result == 0>t<else>f<endif><if 3>n<endif>"
       "<BGCG 3 1><HR>\r\nsecond<HR></body></html>");
  Seed("fuzz_markup", "broken", std::string(1, 0x21) + "<FONT face=\"Arial\">a<if x<else>\x82");

  const struct { const char* name; std::string bytes; } pictures[] = {
      {"bmp1", Bmp(9, 3, 1)},   {"bmp4", Bmp(5, 3, 4)},        {"bmp8", Bmp(5, 4, 8)},
      {"rle8", Bmp(6, 3, 8, true)}, {"bmp16", Bmp(5, 3, 16)},   {"bmp24", Bmp(5, 3, 24)},
      {"bmp32", Bmp(4, 3, 32, false, true)}, {"png", Png(4, 3)},
  };
  // For fuzz_dibplane, a first byte of 2 names the file pic.png.
  Seed("fuzz_picture", "jpeg", std::string(1, 2) + ReadSource("engine/draw/data/tiny.jpg"));
  Seed("fuzz_dibplane", "jpeg", std::string(1, 2) + ReadSource("engine/draw/data/tiny.jpg"));
  for (const auto& p : pictures) {
    Seed("fuzz_picture", p.name, std::string(1, p.name[0] == 'p' ? 1 : 0) + p.bytes);
    // In fuzz_dibplane, 1 selects pic.bmp and 2 selects pic.png.
    Seed("fuzz_dibplane", p.name, std::string(1, p.name[0] == 'p' ? 2 : 1) + p.bytes);
  }
  Seed("fuzz_dibplane", "tqa-raw", std::string(1, 0) + TqaWriter::Build(5, 3, Pixels(5, 3), false));
  // 4 & 3 selects pic.tqa again, and bit 4 also turns on the DIB section.
  Seed("fuzz_dibplane", "tqa-packed", std::string(1, 4) + TqaWriter::Build(7, 4, Pixels(7, 4), true));

  Seed("fuzz_sound", "pcm-mono", std::string(1, 0) + Wave16(Ramp(300, 97), 1, 22050));
  Seed("fuzz_sound", "pcm-stereo", std::string(1, 2) + Wave16(Ramp(400, 31), 2, 44100));
  for (const char* f : {"ima_mono.wav", "ima_stereo.wav", "ms_mono.wav", "ms_stereo.wav"})
    for (int direct : {0, 4})
      Seed("fuzz_sound", f + std::to_string(direct), std::string(1, (char)direct) + ReadSource(std::string("engine/sound/data/") + f));
  Seed("fuzz_sound", "tone.mp3", std::string(1, 1) + ReadSource("engine/sound/data/tone.mp3"));
  Seed("fuzz_sound", "tone.mp3-direct", std::string(1, 5) + ReadSource("engine/sound/data/tone.mp3"));
  // The same frames inside a WAVE file (format tag 0x55): 44.1 kHz mono at 64 kbit/s.
  const std::string mp3Fmt = U16(0x55) + U16(1) + U32(44100) + U32(8000) + U16(1) + U16(0) + U16(0);
  std::string mp3Body = "WAVE" + std::string("fmt ") + U32((uint32_t)mp3Fmt.size()) + mp3Fmt + "data";
  const std::string frames = ReadSource("engine/sound/data/tone.mp3");
  mp3Body += U32((uint32_t)frames.size()) + frames;
  // The RIFF size covers everything after it: "WAVE", the fmt chunk and the data chunk.
  Seed("fuzz_sound", "mp3-in-wave", std::string(1, 4) + "RIFF" + U32((uint32_t)mp3Body.size()) + mp3Body);
  NewHarnessSeeds();
  g_sink = nullptr;
}
