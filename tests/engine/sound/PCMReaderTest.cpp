#include "engine/foundation/FilePath.h"
#include "engine/sound/CAudioPlugin.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/CjxRawWave.h"
#include "engine/sound/jxACMtoPCM.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string ReadAllOf(IPCMReader& r, DWORD chunk = 0x10000) {
  std::string out;
  std::string buf(chunk, '\0');
  for (;;) {
    const DWORD got = r.Read(buf.data(), chunk);
    out.append(buf.data(), got);
    if (got < chunk) break;
  }
  return out;
}

size_t CountLog(const SoundSandbox& box, const std::string& text) {
  size_t n = 0;
  for (const auto& l : box.log()) n += l.find(text) != std::string::npos;
  return n;
}

// Decoding the checked-in ADPCM files gives exactly what sox decoded them to.
TEST(jxACMtoPCMTest, AdpcmDecodesToSoxReference) {
  for (const char* name : {"ima_mono", "ima_stereo", "ms_mono", "ms_stereo"}) {
    SoundSandbox box;
    box.copyFixture(std::string(name) + ".wav");
    box.copyFixture(std::string(name) + "_ref.wav");
    CjxRawWave ref;
    ASSERT_TRUE(ref.Open((std::string(name) + "_ref.wav").c_str())) << name;
    ref.SetLoopMode(false);
    const std::string expected = ReadAllOf(ref);

    jxACMtoPCM acm;
    ASSERT_TRUE(acm.Open((std::string(name) + ".wav").c_str())) << name;
    acm.SetLoopMode(false);
    const WAVEFORMATEX* f = acm.GetFormat();
    EXPECT_EQ(f->wFormatTag, 1);
    EXPECT_EQ(f->wBitsPerSample, 16);
    EXPECT_EQ(f->nChannels, ref.GetFormat()->nChannels);
    EXPECT_EQ(f->nSamplesPerSec, ref.GetFormat()->nSamplesPerSec);
    EXPECT_EQ(acm.GetPCMLength(), expected.size()) << name;
    const std::string got = ReadAllOf(acm, 3000);
    ASSERT_EQ(got.size(), expected.size()) << name;
    EXPECT_TRUE(got == expected) << name;
    // Past the end a sound that does not loop gives nothing (no padding silence).
    char tail[64];
    EXPECT_EQ(acm.Read(tail, sizeof(tail)), 0u) << name;
    EXPECT_TRUE(box.log().empty()) << name;
  }
}

TEST(jxACMtoPCMTest, SmallPiecesEqualOneReadAndLoopsAreSeamless) {
  SoundSandbox box;
  box.copyFixture("ima_stereo.wav");
  jxACMtoPCM whole;
  ASSERT_TRUE(whole.Open("ima_stereo.wav"));
  whole.SetLoopMode(false);
  const std::string all = ReadAllOf(whole);

  jxACMtoPCM pieces;
  ASSERT_TRUE(pieces.Open("ima_stereo.wav"));
  pieces.SetLoopMode(false);
  std::string got;
  char buf[10];
  DWORD n;
  while ((n = pieces.Read(buf, 10)) > 0) got.append(buf, n);
  EXPECT_TRUE(got == all);

  // Looping (the default): the sound goes on from its start with no gap, in any read size.
  for (DWORD chunk : {10u, 1000u, 7777u}) {
    jxACMtoPCM loop;
    ASSERT_TRUE(loop.Open("ima_stereo.wav"));
    std::string stream;
    std::string b(chunk, '\0');
    while (stream.size() < all.size() * 2 + 100) {
      ASSERT_EQ(loop.Read(b.data(), chunk), chunk);
      stream.append(b);
    }
    EXPECT_TRUE(stream.compare(0, all.size(), all) == 0) << chunk;
    EXPECT_TRUE(stream.compare(all.size(), all.size(), all) == 0) << chunk;
  }
}

TEST(jxACMtoPCMTest, SeekDropsDecodedAudio) {
  SoundSandbox box;
  box.copyFixture("ms_mono.wav");
  jxACMtoPCM r;
  ASSERT_TRUE(r.Open("ms_mono.wav"));
  r.SetLoopMode(false);
  const std::string all = ReadAllOf(r);
  char b[10];
  r.SetCurrentPos(0);
  ASSERT_EQ(r.Read(b, 10), 10u);  // fills the block cache
  // Seek to the second block: the next bytes are that block's, not the cached rest.
  const DWORD block = 1012 * 2;
  ASSERT_TRUE(r.SetCurrentPos(block));
  ASSERT_EQ(r.Read(b, 10), 10u);
  EXPECT_EQ(std::memcmp(b, all.data() + block, 10), 0);
}

TEST(jxACMtoPCMTest, Mp3DecodesToItsFrameCount) {
  SoundSandbox box;
  box.copyFixture("tone.mp3");
  jxACMtoPCM r;
  ASSERT_TRUE(r.Open("tone.mp3"));
  r.SetLoopMode(false);
  const WAVEFORMATEX* f = r.GetFormat();
  EXPECT_EQ(f->nSamplesPerSec, 44100u);
  EXPECT_EQ(f->nChannels, 1);
  // 14 frames, the first being the encoder's information frame, whose header the MP3 file
  // skips: 13 frames of 1152 samples.
  const std::string pcm = ReadAllOf(r, 5000);
  EXPECT_EQ(pcm.size(), 13u * 1152 * 2);
  const DWORD estimate = r.GetPCMLength();
  EXPECT_LE(std::abs((long)estimate - (long)pcm.size()), 2L * 1152 * 2);
  // A 1 kHz tone: about 2 zero crossings per ms in the middle of the sound.
  const int16_t* s = reinterpret_cast<const int16_t*>(pcm.data());
  int crossings = 0;
  for (size_t i = 4410; i < 8820; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  EXPECT_NEAR(crossings, 200, 4);

  // Looping goes on across the end without stalling on the skipped header's frame.
  jxACMtoPCM loop;
  ASSERT_TRUE(loop.Open("tone.mp3"));
  std::string twice(pcm.size() * 2, '\0');
  EXPECT_EQ(loop.Read(twice.data(), (DWORD)twice.size()), twice.size());
  EXPECT_TRUE(twice.compare(0, pcm.size(), pcm) == 0);
}

TEST(jxACMtoPCMTest, DamagedCompressedFilesFailOrStopSafely) {
  SoundSandbox box;
  const std::string ima = SoundSandbox::ReadAll(TestSourcePath("engine/sound/data/ima_mono.wav"));
  const size_t fmtAt = ima.find("fmt ") + 8;
  // Block align 0x0002: too small to hold the block header.
  std::string badAlign = ima;
  badAlign[fmtAt + 12] = 2;
  badAlign[fmtAt + 13] = 0;
  box.write("align.wav", badAlign);
  // 8 bits per sample is no IMA ADPCM.
  std::string badBits = ima;
  badBits[fmtAt + 14] = 8;
  box.write("bits.wav", badBits);
  for (const char* name : {"align.wav", "bits.wav"}) {
    jxACMtoPCM r;
    EXPECT_FALSE(r.Open(name)) << name;
  }
  size_t noAcm = 0;
  for (const auto& l : box.log()) noAcm += l == "jxACMtoPCM::open acmFormatSuggest. No such ACM? 11";
  EXPECT_EQ(noAcm, 2u);

  // Cut in the middle of its last block: the whole blocks play, the cut one does not.
  box.copyFixture("ima_mono_ref.wav");
  box.write("cut.wav", ima.substr(0, ima.size() - 100));
  jxACMtoPCM cut;
  ASSERT_TRUE(cut.Open("cut.wav"));
  cut.SetLoopMode(false);
  const std::string pcm = ReadAllOf(cut);
  EXPECT_EQ(pcm.size(), 8u * 505 * 2);
  CjxRawWave ref;
  ASSERT_TRUE(ref.Open("ima_mono_ref.wav"));
  ref.SetLoopMode(false);
  EXPECT_TRUE(ReadAllOf(ref).compare(0, pcm.size(), pcm) == 0);

  // MS ADPCM whose first block names a predictor past the table.
  std::string ms = SoundSandbox::ReadAll(TestSourcePath("engine/sound/data/ms_mono.wav"));
  ms[ms.find("data") + 8] = (char)0xFF;
  box.write("pred.wav", ms);
  jxACMtoPCM pred;
  ASSERT_TRUE(pred.Open("pred.wav"));
  pred.SetLoopMode(false);
  EXPECT_EQ(ReadAllOf(pred).size(), 5u * 1012 * 2);
}

// MS ADPCM that drives the decoder's arithmetic to its ends (found by fuzzing: signed int
// overflow). Damaged data only clips; it never leaves the 16-bit range or reads outside.
TEST(jxACMtoPCMTest, MsAdpcmAtTheArithmeticLimitsClips) {
  SoundSandbox box;
  const std::string ms = SoundSandbox::ReadAll(TestSourcePath("engine/sound/data/ms_mono.wav"));
  const size_t fmtAt = ms.find("fmt ") + 8;
  const size_t align = (BYTE)ms[fmtAt + 12] | (size_t)(BYTE)ms[fmtAt + 13] << 8;
  const size_t dataAt = ms.find("data") + 8;
  ASSERT_GT(align, 7u);

  struct Case {
    const char* name;
    bool floorAtEnd;  // the step has grown so far that every sample ends at -32768
  };
  // Every nibble 8: the step triples on every sample until it is capped.
  std::string runaway = ms;
  for (size_t i = dataAt; i < runaway.size(); ++i) runaway[i] = (char)0x88;
  box.write("runaway.wav", runaway);
  // Coefficients and both history samples at -32768: the prediction is 2^31 before the shift.
  std::string extreme = ms;
  const size_t coefAt = fmtAt + 18 + 4;  // after cbSize: samples per block, coefficient count
  for (size_t i = coefAt; i < coefAt + 7 * 4; i += 2) extreme.replace(i, 2, std::string("\x00\x80", 2));
  for (size_t b = dataAt; b + align <= extreme.size(); b += align) {
    extreme.replace(b, 7, std::string("\x00\x10\x00\x00\x80\x00\x80", 7));
    for (size_t i = b + 7; i < b + align; ++i) extreme[i] = 0;
  }
  box.write("extreme.wav", extreme);

  for (const Case& c : {Case{"runaway.wav", true}, Case{"extreme.wav", false}}) {
    jxACMtoPCM r;
    ASSERT_TRUE(r.Open(c.name)) << c.name;
    r.SetLoopMode(false);
    const std::string pcm = ReadAllOf(r);
    ASSERT_EQ(pcm.size(), 5u * 1012 * 2) << c.name;
    if (!c.floorAtEnd) continue;
    int16_t last = 0;
    std::memcpy(&last, pcm.data() + pcm.size() - 2, 2);
    EXPECT_EQ(last, -32768) << c.name;
  }
}

// MPEG audio inside a WAVE file carries its own byte rate, which sizes every buffer (found by
// fuzzing: a rate of 1 asked for 4 GB). Only rates MPEG audio has are taken.
TEST(jxACMtoPCMTest, Mp3InWaveWithALyingByteRateIsRefused) {
  SoundSandbox box;
  auto wave = [](uint32_t avg) {
    const std::string fmt = Le16(0x55) + Le16(2) + Le32(22050) + Le32(avg) + Le16(48000) + Le16(0) + Le16(0);
    std::string frames = std::string("\xFF\xFB\x90\x00", 4) + std::string(2000, '\0');
    return Riff("WAVE", Chunk("fmt ", fmt) + Chunk("data", frames));
  };
  struct Case {
    uint32_t avg;
    bool opens;
  };
  for (const Case& c : {Case{1, false}, Case{999, false}, Case{56001, false}, Case{0xFFFFFFFFu, false},
                        Case{1000, true}, Case{16000, true}, Case{56000, true}}) {
    box.write("lie.wav", wave(c.avg));
    jxACMtoPCM r;
    ASSERT_EQ(r.Open("lie.wav"), c.opens) << c.avg;
    if (!c.opens) continue;
    r.SetLoopMode(false);
    char buf[4099];
    r.Read(buf, sizeof(buf));
  }
  EXPECT_EQ(CountLog(box, "jxACMtoPCM::open acmFormatSuggest. No such ACM? 55"), 4u);
}

TEST(jxACMtoPCMTest, Mp3OfNoFramesEndsEvenWhenLooping) {
  SoundSandbox box;
  std::string junk = std::string("\xFF\xFB\x90\x00", 4);
  for (int i = 0; i < 3000; ++i) junk += (char)((i * 7) & 0x7F);
  box.write("junk.mp3", junk);
  for (bool loop : {false, true}) {
    jxACMtoPCM r;
    ASSERT_TRUE(r.Open("junk.mp3"));
    r.SetLoopMode(loop);
    char buf[8192];
    EXPECT_EQ(r.Read(buf, sizeof(buf)), 0u) << loop;
  }
}

TEST(PCMReaderTest, EachReaderRefusesTheOthersFormatsSilently) {
  SoundSandbox box;
  box.copyFixture("ima_mono.wav");
  box.write("pcm.wav", PcmWave(1, 8000, 8, std::string(100, '\x80')));
  jxACMtoPCM acm;
  EXPECT_FALSE(acm.Open("pcm.wav"));
  CjxRawWave raw;
  EXPECT_FALSE(raw.Open("ima_mono.wav"));
  EXPECT_TRUE(raw.Open("pcm.wav"));
  EXPECT_TRUE(acm.Open("ima_mono.wav"));
  EXPECT_TRUE(box.log().empty());
}

TEST(CjxRawWaveTest, LoopWrapAndConversions) {
  SoundSandbox box;
  std::string data;
  for (int i = 0; i < 100; ++i) data += (char)i;
  box.write("r.wav", PcmWave(2, 44100, 16, data));
  CjxRawWave r;
  ASSERT_TRUE(r.Open("r.wav"));
  char b[60];
  ASSERT_TRUE(r.SetCurrentPos(80));
  EXPECT_EQ(r.Read(b, 60), 60u) << "looping: the rest comes from the start";
  EXPECT_EQ(b[19], 99);
  EXPECT_EQ(b[20], 0);
  EXPECT_TRUE(r.SetLoopMode(false));
  r.SetCurrentPos(80);
  EXPECT_EQ(r.Read(b, 60), 20u);
  EXPECT_EQ(r.MsToByte(1999), 176400u);
  EXPECT_EQ(r.ByteToMs(176400), 1000);
  EXPECT_EQ(r.SecToByte(2), 352800u);
  EXPECT_EQ(r.GetPCMLength(), 100u);
}

// A plug-in that is not a shared object, counting what the factory does with its readers.
struct Counts {
  int made = 0, released = 0;
};

class FakeReader : public CjxRawWave {
 public:
  FakeReader(Counts& c, bool accept) : m_c(c), m_accept(accept) { ++c.made; }
  bool Open(const char* name) override { return m_accept && CjxRawWave::Open(name); }
  void Release() override {
    ++m_c.released;
    delete this;
  }

 private:
  Counts& m_c;
  bool m_accept;
};

class FakePlugin : public CAudioPlugin {
 public:
  FakePlugin(const std::string& path, Counts& c, bool accept)
      : CAudioPlugin(path, NoLoad{}), m_c(c), m_accept(accept) {}
  IPCMReader* CreateReader() override { return new FakeReader(m_c, m_accept); }

 private:
  Counts& m_c;
  bool m_accept;
};

TEST(CPCMReaderFactoryTest, PlugInsComeFirstInPathOrder) {
  SoundSandbox box;
  CPCMReaderFactory::ClearPlugIns();
  box.write("p.wav", PcmWave(1, 8000, 8, std::string(16, '\x80')));
  Counts refusing, accepting, late;
  CPCMReaderFactory factory;
  CRingPtr<CAudioPlugin> b(new FakePlugin("Z:\\b", accepting, true));
  CRingPtr<CAudioPlugin> a(new FakePlugin("Z:\\a", refusing, false));
  CRingPtr<CAudioPlugin> c(new FakePlugin("Z:\\c", late, true));
  factory.RegisterPlugIn(b);
  factory.RegisterPlugIn(c);
  factory.RegisterPlugIn(a);
  CRingPtr<CAudioPlugin> again(new FakePlugin("Z:\\a", late, true));
  factory.RegisterPlugIn(again);
  EXPECT_EQ(CPCMReaderFactory::GetPlugInCount(), 3u);

  IPCMReader* r = factory.CreateReader("p.wav");
  ASSERT_NE(r, nullptr);
  EXPECT_NE(dynamic_cast<FakeReader*>(r), nullptr);
  EXPECT_EQ(refusing.made, 1);
  EXPECT_EQ(refusing.released, 1);
  EXPECT_EQ(accepting.made, 1);
  EXPECT_EQ(accepting.released, 0);
  EXPECT_EQ(late.made, 0) << "the first plug-in that accepts wins";
  r->Release();
  EXPECT_EQ(accepting.released, 1);
  CPCMReaderFactory::ClearPlugIns();

  // Without plug-ins an uncompressed WAVE goes to the raw reader.
  r = factory.CreateReader("p.wav");
  EXPECT_NE(dynamic_cast<CjxRawWave*>(r), nullptr);
  r->Release();
}

TEST(CPCMReaderFactoryTest, UnreadableFileGivesNullAndOneFactoryLine) {
  SoundSandbox box;
  CPCMReaderFactory::ClearPlugIns();
  box.write("junk.bin", std::string(300, 'j'));
  CPCMReaderFactory factory;
  EXPECT_EQ(factory.CreateReader("junk.bin"), nullptr);
  EXPECT_EQ(CountLog(box, "CPCMReaderFactory::CreateReader Openできない-junk.bin"), 1u);
  EXPECT_EQ(CountLog(box, "Openできない"), 1u);
}

TEST(CPCMReaderFactoryTest, OnePlugInPerFullPath) {
  SoundSandbox box;
  CPCMReaderFactory::ClearPlugIns();
  CPCMReaderFactory factory;
  factory.AddPlugIn("sound/plugin/sound.dll");
  factory.AddPlugIn("sound\\plugin\\sound.dll");
  factory.AddPlugIn("./sound/plugin/sound.dll");
  EXPECT_EQ(CPCMReaderFactory::GetPlugInCount(), 1u);
  // None ships: the registered plug-in yields no readers.
  EXPECT_EQ(CountLog(box, "のロードに失敗"), 1u);
  box.write("p.wav", PcmWave(1, 8000, 8, std::string(16, '\x80')));
  IPCMReader* r = factory.CreateReader("p.wav");
  EXPECT_NE(dynamic_cast<CjxRawWave*>(r), nullptr);
  if (r) r->Release();
  CPCMReaderFactory::ClearPlugIns();
}

TEST(CPCMReaderFactoryTest, AMissingPlugInIsLoggedOncePerPath) {
  SoundSandbox box;
  CPCMReaderFactory::ClearPlugIns();
  // As at start: every sound list's factory registers the same plug-in.
  for (int i = 0; i < 4; ++i) CPCMReaderFactory().AddPlugIn("sound/plugin/sound.dll");
  CAudioPlugin direct("sound\\plugin\\sound.dll");
  const std::string full = MakeFullPath("sound/plugin/sound.dll");
  EXPECT_EQ(CountLog(box, "CAudioPlugin::InitPlugin \"" + SjisToUtf8(full) + "\"のロードに失敗"), 1u);
  EXPECT_EQ(CountLog(box, "のロードに失敗"), 1u);

  CPCMReaderFactory().AddPlugIn("sound/plugin/other.dll");
  CPCMReaderFactory().AddPlugIn("sound/plugin/other.dll");
  EXPECT_EQ(CountLog(box, "other.dll\"のロードに失敗"), 1u) << "another path has its own line";
  EXPECT_EQ(CountLog(box, "のロードに失敗"), 2u);
  EXPECT_EQ(CPCMReaderFactory::GetPlugInCount(), 2u);
  CPCMReaderFactory::ClearPlugIns();
}

TEST(CPCMReaderFactoryTest, SharedObjectsLoadOnlyFromThePlugInFolder) {
  SoundSandbox box;
  CPCMReaderFactory::ClearPlugIns();
  // Any real shared object serves to see whether it was loaded; this one has no
  // "CreateInstance", so it yields no readers either way.
  const std::string so = SoundSandbox::ReadAll("/lib/x86_64-linux-gnu/libm.so.6");
  if (so.empty()) GTEST_SKIP() << "no shared object to copy";
  box.write("sound/plugin/sound.dll", so);
  box.write("sound/plugin/other.dll", so);
  box.write("data/sound.dll", so);
  CPCMReaderFactory factory;
  factory.AddPlugIn("sound/plugin/sound.dll");
  EXPECT_TRUE(box.log().empty()) << "loaded from the plug-in folder";
  factory.AddPlugIn("data/sound.dll");
  factory.AddPlugIn("sound/plugin/../../data/sound.dll");
  EXPECT_EQ(CountLog(box, "のロードに失敗"), 2u) << "nothing outside sound/plugin is loaded";
  box.write("p.wav", PcmWave(1, 8000, 8, std::string(16, '\x80')));
  IPCMReader* r = factory.CreateReader("p.wav");
  EXPECT_NE(dynamic_cast<CjxRawWave*>(r), nullptr) << "a plug-in without the export is skipped";
  if (r) r->Release();
  CPCMReaderFactory::ClearPlugIns();
}

}  // namespace
