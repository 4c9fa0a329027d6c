/*
 * Tests of how jxMmioFile reads RIFF WAVE files and how jxMp3File reads MP3 frame headers and ID3
 * tags. Each test builds a file byte by byte, writes it into a fresh SoundSandbox, opens it, and
 * checks what Open, GetSize, Read, Skip, Reset and getWaveFotmat give. It also checks the
 * sandbox's log lines: a file that opens logs nothing. A refused file logs a message, except a
 * RIFF form other than WAVE, which is refused silently.
 */
#include "engine/sound/IAudioFile.h"
#include "engine/sound/jxMmioFile.h"
#include "engine/sound/jxMp3File.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Matches a substring, so a case can name only the distinctive part of a message and ignore the
// rest of the logged line.
bool LogHas(const SoundSandbox& box, const std::string& text) {
  for (const auto& l : box.log())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Filler is 0x11 with the first byte marked, so a read shows it started at the data's first byte;
// n of 0 gives an empty string with no marker.
std::string Bytes(DWORD n, char first) {
  std::string s(n, '\x11');
  if (n) s[0] = first;
  return s;
}

TEST(jxMmioFileTest, SixteenByteFormatReadsAsEighteenWithNoExtra) {
  SoundSandbox box;
  box.write("a.wav", PcmWave(2, 22050, 16, Bytes(40, 'x')));
  jxMmioFile f;
  ASSERT_TRUE(f.Open("a.wav"));
  WAVEFORMATEX* fmt = f.getWaveFotmat();
  ASSERT_NE(fmt, nullptr);
  EXPECT_EQ(fmt->wFormatTag, 1);
  // Two channels of 16 bits: 2 * 16 / 8 = 4 bytes a frame.
  EXPECT_EQ(fmt->nBlockAlign, 4);
  EXPECT_EQ(fmt->cbSize, 0);
  EXPECT_EQ(f.GetSize(), 40u);
  char b[64];
  EXPECT_EQ(f.Read(b, 64), 40u) << "reads stop at the end of the data chunk";
  EXPECT_EQ(b[0], 'x');
  // A clean open leaves the log empty.
  EXPECT_TRUE(box.log().empty());
}

TEST(jxMmioFileTest, ChunkWalkTable) {
  const std::string fmt = Chunk("fmt ", PcmFmt(1, 11025, 8));
  const std::string data = Chunk("data", Bytes(11, 'd'));
  struct Case {
    const char* what;
    std::string file;
    bool opens;
    DWORD size;
    const char* log;  // expected log text, "" for none
  } cases[] = {
      {"odd LIST before data is skipped with its pad byte",
       Riff("WAVE", fmt + Chunk("LIST", "INFOabc") + data), true, 11, ""},
      {"trailing LIST after the data never counts as audio",
       Riff("WAVE", fmt + data + Chunk("LIST", "INFOtrailing-noise")), true, 11, ""},
      {"data size past the end is clamped to what the file holds",
       Riff("WAVE", fmt + "data" + Le32(100000) + Bytes(20, 'd')), true, 20, "ファイルを超えている"},
      {"another form type is refused silently", Riff("AVI ", fmt + data), false, 0, ""},
      {"missing data chunk", Riff("WAVE", fmt), false, 0, "データチャンクに行けない"},
      {"data before fmt is not found", Riff("WAVE", data + fmt), false, 0, "データチャンクに行けない"},
      {"missing fmt chunk", Riff("WAVE", data), false, 0, "fmtチャンクが指定できない"},
      {"huge fmt size", Riff("WAVE", "fmt " + Le32(0x7FFFFFF0) + PcmFmt(1, 11025, 8) + data), false, 0,
       "fmtチャンクのサイズが不正"},
      {"fmt running past the end", Riff("WAVE", "fmt " + Le32(40) + PcmFmt(1, 11025, 8)), false, 0,
       "fmtチャンクのサイズが不正"},
      {"PCM with a block align that does not match",
       Riff("WAVE", Chunk("fmt ", Le16(1) + Le16(2) + Le32(11025) + Le32(44100) + Le16(3) + Le16(16)) + data),
       false, 0, "fmtチャンクの内容が不正"},
      {"zero byte rate", Riff("WAVE", Chunk("fmt ", Le16(1) + Le16(1) + Le32(11025) + Le32(0) + Le16(1) + Le16(8)) + data),
       false, 0, "fmtチャンクの内容が不正"},
  };
  for (const Case& c : cases) {
    // A fresh sandbox per case, so one case's log lines cannot satisfy or spoil another's.
    SoundSandbox box;
    box.write("c.wav", c.file);
    jxMmioFile f;
    EXPECT_EQ(f.Open("c.wav"), c.opens) << c.what;
    if (c.opens) {
      EXPECT_EQ(f.GetSize(), c.size) << c.what;
      std::string buf(200, '\0');
      const DWORD got = f.Read(buf.data(), 200);
      EXPECT_EQ(got, c.size) << c.what;
      // Every byte read must be 'd' or the 0x11 filler, so nothing from a LIST chunk or past the
      // data leaks into the audio; in the clamped case 20 bytes come back, not 100000.
      EXPECT_EQ(buf.substr(0, got).find_first_not_of("d\x11"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(f.getWaveFotmat(), nullptr) << c.what;
    }
    // An empty expected text means the case must log nothing at all.
    if (*c.log)
      EXPECT_TRUE(LogHas(box, c.log)) << c.what;
    else
      EXPECT_TRUE(box.log().empty()) << c.what;
  }
}

TEST(jxMmioFileTest, ExtraFormatBytesNeverReachPastTheChunk) {
  SoundSandbox box;
  // An ADPCM-like format claiming 300 extra bytes while the chunk holds 2.
  const std::string fmt = Le16(0x11) + Le16(1) + Le32(22050) + Le32(11100) + Le16(256) + Le16(4) +
                          Le16(300) + Le16(505);
  // The chunk holds 20 bytes: the 16-byte base, the 2-byte extra-size field saying 300, and 2
  // extra bytes.
  box.write("x.wav", Riff("WAVE", Chunk("fmt ", fmt) + Chunk("data", Bytes(512, 'd'))));
  jxMmioFile f;
  ASSERT_TRUE(f.Open("x.wav"));
  // The extra size is cut to the 2 bytes actually present, not the 300 claimed.
  EXPECT_EQ(f.getWaveFotmat()->cbSize, 2);
}

// Channels times bits of a PCM format past the int range (found by fuzzing: the check of the
// block size overflowed) is a bad format, refused with a log line.
TEST(jxMmioFileTest, HugePcmChannelsAndBitsAreRefused) {
  SoundSandbox box;
  // 65281 channels * 43736 bits = 2855129816, past INT_MAX (2147483647).
  const std::string fmt = Le16(1) + Le16(65281) + Le32(22050) + Le32(44100) + Le16(2) + Le16(43736);
  box.write("huge.wav", Riff("WAVE", Chunk("fmt ", fmt) + Chunk("data", Bytes(64, 'd'))));
  jxMmioFile f;
  EXPECT_FALSE(f.Open("huge.wav"));
  bool logged = false;
  // Matched on the function name in the line, not on the message wording.
  for (const auto& l : box.log()) logged = logged || l.find("CSound::LoadWaveFile") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(jxMmioFileTest, SkipAndResetStayInsideTheData) {
  SoundSandbox box;
  std::string data;
  // Byte i holds the value i, so each read tells the position it came from.
  for (int i = 0; i < 32; ++i) data += (char)i;
  box.write("s.wav", Riff("WAVE", Chunk("fmt ", PcmFmt(1, 8000, 8)) + Chunk("data", data) + Chunk("junk", "zzzz")));
  jxMmioFile f;
  ASSERT_TRUE(f.Open("s.wav"));
  char c = 0;
  // A negative skip stops at the data's start, so the next read gives byte 0.
  f.Skip(-50);
  ASSERT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, 0);
  // After reading byte 0 the position is 1; skipping 10 lands on byte 11.
  f.Skip(10);
  ASSERT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, 11);
  // A skip past the end stops at the end of the data chunk, so the trailing junk chunk is never
  // read.
  f.Skip(1000);
  EXPECT_EQ(f.Read(&c, 1), 0u);
  f.Reset();
  ASSERT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, 0);
}

TEST(jxMmioFileTest, MissingFileLogsAndCreateAudioFileGivesNull) {
  SoundSandbox box;
  // A missing file makes CreateAudioFile return null and log exactly one line.
  EXPECT_EQ(CreateAudioFile("none.wav"), nullptr);
  auto log = box.log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "jxMmioFile::open none.wavのファイル読み込み時のエラー");
}

// An MP3 file: optional prefix, a frame header, then filler to the given size.
std::string Mp3(const std::string& prefix, BYTE h1, BYTE h2, BYTE h3, size_t size) {
  // 'M' follows the four header bytes so a read shows the audio starts right after the header;
  // resize pads with zeros up to size.
  std::string s = prefix + std::string{'\xFF', (char)h1, (char)h2, (char)h3} + "M";
  s.resize(size, '\0');
  return s;
}

TEST(jxMp3FileTest, FrameHeaderTable) {
  struct Case {
    BYTE h1, h2, h3;
    bool opens;
    WORD channels;
    DWORD rate, avg;
    WORD block;
  } cases[] = {
      {0xFB, 0x90, 0xC4, true, 1, 44100, 16000, 417},  // MPEG-1 layer III 128k 44100 mono
      {0xF3, 0x84, 0x00, true, 2, 24000, 8000, 384},   // MPEG-2 layer III 64k 24000
      {0xE3, 0x84, 0x00, true, 2, 12000, 8000, 768},   // MPEG-2.5 reports its own rate
      {0xE3, 0x88, 0x00, true, 2, 8000, 8000, 1152},
      {0xFD, 0x50, 0x00, true, 2, 44100, 10000, 261},  // MPEG-1 layer II 80k
      {0xFB, 0x9C, 0x00, false},                       // reserved sample-rate index
      {0xFB, 0x00, 0x00, false},                       // free-format bit rate
      {0xFB, 0xF0, 0x00, false},                       // bit-rate index 15
      {0xF9, 0x90, 0x00, false},                       // layer bits 00
      {0xEB, 0x90, 0x00, false},                       // reserved version bits
  };
  for (const Case& c : cases) {
    SoundSandbox box;
    box.write("a.mp3", Mp3("", c.h1, c.h2, c.h3, 1000));
    jxMp3File f;
    ASSERT_EQ(f.Open("a.mp3"), c.opens) << std::hex << (int)c.h1 << " " << (int)c.h2;
    if (!c.opens) {
      // A refused header logs exactly one line.
      EXPECT_EQ(box.log().size(), 1u) << std::hex << (int)c.h1 << " " << (int)c.h2;
      continue;
    }
    auto* m = reinterpret_cast<MPEGLAYER3WAVEFORMAT*>(f.getWaveFotmat());
    EXPECT_EQ(m->wfx.wFormatTag, 85);
    EXPECT_EQ(m->wfx.nChannels, c.channels);
    EXPECT_EQ(m->wfx.nSamplesPerSec, c.rate);
    EXPECT_EQ(m->wfx.nAvgBytesPerSec, c.avg);
    EXPECT_EQ(m->wfx.nBlockAlign, 1);
    EXPECT_EQ(m->wfx.cbSize, 12);
    EXPECT_EQ(m->wID, 1);
    EXPECT_EQ(m->fdwFlags, 2u);
    // For the first case: 144 * 128000 / 44100 = 417.96, kept as 417; the average byte rate is
    // 128000 / 8 = 16000.
    EXPECT_EQ(m->nBlockSize, c.block);
    EXPECT_EQ(m->nFramesPerBlock, 1);
    EXPECT_EQ(m->nCodecDelay, 1393);
    // 1000 bytes less the 4-byte frame header.
    EXPECT_EQ(f.GetSize(), 996u);
    EXPECT_TRUE(box.log().empty());
  }
}

TEST(jxMp3FileTest, Id3TagsAreSkipped) {
  auto id3 = [](BYTE major, BYTE flags, size_t body) {
    // A 10-byte header whose size is written as 7-bit bytes; only the last two are used, so body
    // must stay below 16384, e.g. 256 gives 2 and 0.
    std::string t = std::string("ID3") + (char)major + '\0' + (char)flags + '\0' + '\0' +
                    (char)(body / 128) + (char)(body % 128);
    // The 10-byte footer is added only when flag 0x10 is set.
    return t + std::string(body, 'T') + (flags & 0x10 ? std::string(10, 'F') : "");
  };
  struct Case {
    const char* what;
    std::string prefix;
    bool id3v1;
    DWORD dataStart;
  } cases[] = {
      {"v2.3", id3(3, 0, 256), false, 256 + 10 + 4},
      {"v2.4 with footer", id3(4, 0x10, 256), false, 256 + 20 + 4},
      {"v2.3 with the footer bit (only v2.4 has footers)", id3(3, 0x10, 256) .substr(0, 266), false, 256 + 10 + 4},
      {"ID3v1 at the end", "", true, 4},
  };
  for (const Case& c : cases) {
    SoundSandbox box;
    std::string file = Mp3(c.prefix, 0xFB, 0x90, 0x00, 2000);
    // Puts an ID3v1 "TAG" at the start of the last 128 bytes, which the size must then leave out.
    if (c.id3v1) file.replace(file.size() - 128, 3, "TAG");
    box.write("t.mp3", file);
    jxMp3File f;
    ASSERT_TRUE(f.Open("t.mp3")) << c.what;
    // E.g. v2.3: 2000 - 270 = 1730 bytes of audio.
    EXPECT_EQ(f.GetSize(), 2000 - c.dataStart - (c.id3v1 ? 128 : 0)) << c.what;
    char first = 0;
    ASSERT_EQ(f.Read(&first, 1), 1u);
    EXPECT_EQ(first, 'M') << c.what;
  }
}

TEST(jxMp3FileTest, TooSmallOrTagOnlyFilesAreRefused) {
  SoundSandbox box;
  box.write("128.mp3", Mp3("", 0xFB, 0x90, 0x00, 128));
  // The tag declares a body of 16 * 128 = 2048 bytes, and the filler after it holds no frame
  // header.
  box.write("tagonly.mp3", std::string("ID3\x03\0\0\0\0\x10\0", 10) + std::string(2100, 'T'));
  jxMp3File f;
  // A 128-byte file is refused even with a valid frame header.
  EXPECT_FALSE(f.Open("128.mp3"));
  EXPECT_FALSE(f.Open("tagonly.mp3"));
  EXPECT_FALSE(f.Open("missing.mp3"));
  // In 130 bytes an ID3v1 tag starts at 130 - 128 = 2, overwriting the header's last bytes and
  // leaving no audio.
  box.write("short.mp3", Mp3("", 0xFB, 0x90, 0x00, 130).replace(2, 3, "TAG"));
  EXPECT_FALSE(f.Open("short.mp3")) << "a 129+ byte file that is all ID3v1 tag holds no audio";
}

}  // namespace
