/*
 * Tests the reader that CreateDirectShowReader makes. The reader opens a sound file, reports its
 * PCM format and length, and returns decoded bytes through Read. It loops back to the start unless
 * loop mode is switched off. Each fixture writes its own WAVE file into a temporary directory that
 * is made current, so the error log that LogTail reads belongs to that test alone. Readers are
 * handed back through ReaderDeleter, and Open returns null both when no reader is made and when
 * opening fails. Later cases use testing_hooks to make the media-stream calls fail, and decode MP3
 * and ADPCM fixtures against reference PCM.
 */
#include "engine/sound/dreoPcmDirectShow.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The reader is handed back through its Release method rather than delete, so the unique_ptr needs
// this deleter.
struct ReaderDeleter {
  void operator()(IPCMReader* r) const { r->Release(); }
};
using ReaderPtr = std::unique_ptr<IPCMReader, ReaderDeleter>;

class DirectShowReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ramp = Ramp(2 * 800);  // 0.1 s of stereo at 8000 Hz: 3200 bytes
    // Wave16 takes interleaved samples, a channel count and a rate. 1600 samples over 2 channels
    // make 800 frames, which at 8000 Hz is the 100 ms that GetLength reports.
    dir.write("a.wav", Wave16(ramp, 2, 8000));
  }
  // Returns null both when the factory gives no reader and when Open fails, so callers test one
  // pointer. A reader that failed to open is released as the local ReaderPtr goes out of scope.
  ReaderPtr Open(const std::string& name) {
    ReaderPtr r(CreateDirectShowReader());
    if (!r || !r->Open(name.c_str())) return nullptr;
    return r;
  }
  TempDir dir;
  ScopedCwd cwd{dir.path()};  // a private error log
  std::vector<int16_t> ramp;
};

TEST_F(DirectShowReaderTest, ReadsTheWholeFileThenStopsWithoutLoop) {
  ReaderPtr r = Open("a.wav");
  ASSERT_TRUE(r);
  // 8000 frames a second times 2 channels times 2 bytes gives 32000 bytes a second. At that rate,
  // 3200 PCM bytes last 100 ms.
  EXPECT_EQ(32000u, r->GetFormat()->nAvgBytesPerSec);
  EXPECT_EQ(3200u, r->GetPCMLength());
  EXPECT_EQ(100, r->GetLength());
  EXPECT_EQ(0, r->GetCurrentPos());
  EXPECT_TRUE(r->SetLoopMode(false));  // readers start looping
  std::vector<int16_t> got(ramp.size() + 100);
  // Asked for 4000 bytes, the reader with looping off stops at the 3200 bytes the file holds.
  EXPECT_EQ(3200u, r->Read(got.data(), 4000));
  got.resize(ramp.size());
  EXPECT_EQ(ramp, got);
  EXPECT_EQ(100, r->GetCurrentPos());
  int16_t more[8];
  // Once the end is reached without looping, every further Read gives 0 instead of starting again.
  EXPECT_EQ(0u, r->Read(more, sizeof more));
  EXPECT_EQ(0u, r->Read(more, sizeof more));
}

TEST_F(DirectShowReaderTest, LoopingReaderAtTheEndDeliversFromTheStart) {
  ReaderPtr r = Open("a.wav");
  ASSERT_TRUE(r);
  std::vector<int16_t> got(ramp.size());
  // Loop mode is left at its starting value here, which is on.
  ASSERT_EQ(3200u, r->Read(got.data(), 3200));
  std::vector<int16_t> again(100);
  // The next 200 bytes wrap to the start of the file, so they equal the ramp's first 100 samples.
  ASSERT_EQ(200u, r->Read(again.data(), 200));
  EXPECT_TRUE(std::equal(again.begin(), again.end(), ramp.begin()));
  // Seeking by PCM bytes.
  ASSERT_TRUE(r->SetCurrentPos(1600));
  // SetCurrentPos takes a byte offset. 1600 bytes are 800 int16 samples, so the first sample read
  // back is ramp[800].
  ASSERT_EQ(4u, r->Read(again.data(), 4));
  EXPECT_EQ(ramp[800], again[0]);
}

TEST_F(DirectShowReaderTest, EmptyLoopingStreamReturnsNothingInsteadOfRecursing) {
  dir.write("empty.wav", Wave16({}, 2, 8000));
  // Two samples over two channels make a single frame of 4 bytes.
  dir.write("one.wav", Wave16({7, 8}, 2, 8000));
  // A file with no frames is refused by the stream; one frame is the shortest stream.
  EXPECT_FALSE(Open("empty.wav"));
  ReaderPtr r = Open("one.wav");
  ASSERT_TRUE(r);
  int16_t buf[4] = {};
  // Asked for 8 bytes of a 4-byte looping stream, Read returns only the single frame. The next
  // Read starts again from the beginning.
  EXPECT_EQ(4u, r->Read(buf, 8));
  EXPECT_EQ(4u, r->Read(buf, 8));  // rewound
  EXPECT_EQ(7, buf[0]);
}

TEST_F(DirectShowReaderTest, MissingFileLogsOpenErrorAndStep241) {
  LogTail log;
  EXPECT_FALSE(Open("missing.wav"));
  auto lines = log.Lines();
  ASSERT_EQ(2u, lines.size());
  // The first line names the file. The second line begins with the step number 241 and then gives
  // a status code.
  EXPECT_EQ("missing.wav:File OpenError.", lines[0]);
  EXPECT_EQ(0u, lines[1].find("dreoPcmDirectShow(241) : "));
}

TEST(DirectShowReaderPathTest, NamesOutsideTheProgramDirectoryAreRefused) {
  TempDir root;
  root.write("outside.wav", Wave16(Ramp(200), 1, 8000));
  root.write("game/inside.wav", Wave16(Ramp(200), 1, 8000));
  ScopedCwd cwd(root.file("game"));
  ReaderPtr in(CreateDirectShowReader());
  EXPECT_TRUE(in->Open("inside.wav"));
  LogTail log;
  ReaderPtr out(CreateDirectShowReader());
  EXPECT_FALSE(out->Open("..\\outside.wav"));
  EXPECT_FALSE(out->Open(root.file("outside.wav").c_str()));
  auto lines = log.Lines();
  ASSERT_EQ(4u, lines.size());
  // The two refused opens log two lines each. The path refusal is logged at step 241 with the
  // access-denied status 0x80070005.
  EXPECT_EQ("dreoPcmDirectShow(241) : 80070005", lines[1]);
}

TEST_F(DirectShowReaderTest, EachSetUpStepLogsItsNumber) {
  // Each case makes one set-up call of the media stream fail, and gives the step number the reader
  // must log for that call.
  struct Case {
    testing_hooks::MMStreamCall call;
    int step;
  } cases[] = {
      {testing_hooks::kMMCreateStream, 212}, {testing_hooks::kMMInitialize, 217},
      {testing_hooks::kMMAddMediaStream, 220}, {testing_hooks::kMMQueryMultiMediaStream, 223},
      {testing_hooks::kMMGetMediaStream, 246}, {testing_hooks::kMMQueryAudioMediaStream, 249},
      {testing_hooks::kMMGetFormat, 252}, {testing_hooks::kMMCreateAudioData, 256},
      {testing_hooks::kMMSetFormat, 259}, {testing_hooks::kMMCreateSample, 262},
      {testing_hooks::kMMGetFilterGraph, 265},
  };
  for (const Case& c : cases) {
    LogTail log;
    testing_hooks::FailNextMMStreamCall(c.call);
    // A single failing call leaves Open false and writes exactly one log line.
    EXPECT_FALSE(Open("a.wav")) << c.step;
    auto lines = log.Lines();
    ASSERT_EQ(1u, lines.size()) << c.step;
    // E_FAIL, or E_NOINTERFACE from an interface query.
    EXPECT_EQ(0u, lines[0].find("dreoPcmDirectShow(" + std::to_string(c.step) + ") : 8000400")) << lines[0];
  }
}

TEST_F(DirectShowReaderTest, DecodingErrorStopsTheStream) {
  ReaderPtr r = Open("a.wav");
  ASSERT_TRUE(r);
  int16_t buf[8];
  // Making the stream's update fail on the first Read ends decoding. The second Read shows that
  // the reader does not try again.
  testing_hooks::FailNextMMStreamCall(testing_hooks::kMMUpdate);
  EXPECT_EQ(0u, r->Read(buf, sizeof buf));
  EXPECT_EQ(0u, r->Read(buf, sizeof buf));  // stopped for good
}

// Two channels of 16 bits at 44100 Hz give 176400 bytes a second, so one second of ramp is 176400
// PCM bytes.
TEST(DirectShowReaderMathTest, ByteConversions) {
  ReaderPtr r(CreateDirectShowReader());
  ASSERT_TRUE(r);
  TempDir dir;
  ScopedCwd cwd(dir.path());
  dir.write("s.wav", Wave16(Ramp(2 * 44100), 2, 44100));
  ASSERT_TRUE(r->Open("s.wav"));
  EXPECT_EQ(176400u, r->GetPCMLength());
  EXPECT_EQ(176400u, r->SecToByte(1));
  EXPECT_EQ(176400u, r->MsToByte(1999));  // whole seconds only
  // 88200 bytes are half of the 176400 bytes in one second, which is 500 ms.
  EXPECT_EQ(500, r->ByteToMs(88200));
}

}  // namespace

namespace {

// Reads in 4000-byte pieces until Read returns 0. It ends only on a reader whose loop mode is off.
std::string ReadAll(IPCMReader& r) {
  std::string out;
  char buf[4000];
  for (DWORD n; (n = r.Read(buf, sizeof buf)) > 0;) out.append(buf, n);
  return out;
}

// The samples of a plain 16-bit PCM WAVE file (its data chunk).
std::string WaveData(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Takes the first "data" bytes in the file as the chunk header. The next four bytes, copied in
  // host order, give the size. A file without "data" yields an empty string, which the caller
  // asserts against.
  size_t at = all.find("data");
  if (at == std::string::npos) return "";
  uint32_t n;
  std::memcpy(&n, all.data() + at + 4, 4);
  return all.substr(at + 8, n);
}

// The program directory of a test, holding copies of the sound fixtures it names.
struct FixtureDir {
  // Copies each named fixture from the source tree into a fresh temporary directory. The cwd
  // member is declared after dir and so is built after it, which means the directory exists before
  // it becomes current.
  explicit FixtureDir(std::initializer_list<std::string> names) {
    for (const std::string& n : names) {
      std::ifstream f(TestSourcePath("engine/sound/data/" + n), std::ios::binary);
      dir.write(n, std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
    }
  }
  TempDir dir;
  ScopedCwd cwd{dir.path()};
};

TEST(DirectShowReaderDecodeTest, Mp3HasItsExactLengthAndTone) {
  FixtureDir fixtures{"tone.mp3"};
  ReaderPtr r(CreateDirectShowReader());
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->Open("tone.mp3"));
  // Looping is turned off so that ReadAll stops at the end of the file.
  r->SetLoopMode(false);
  const WAVEFORMATEX* f = r->GetFormat();
  EXPECT_EQ(44100u, f->nSamplesPerSec);
  EXPECT_EQ(1, f->nChannels);
  EXPECT_EQ(16, f->wBitsPerSample);
  const std::string pcm = ReadAll(*r);
  EXPECT_EQ(r->GetPCMLength(), pcm.size());
  // Dividing the byte count by 2 gives mono 16-bit samples, and dividing by 44.1 turns samples
  // into ms. The reported length may differ from this by at most 1 ms.
  EXPECT_NEAR((double)pcm.size() / 2 / 44.1, r->GetLength(), 1.0);
  const int16_t* s = reinterpret_cast<const int16_t*>(pcm.data());
  int crossings = 0;
  // Samples 4410 to 8819 cover the second tenth of a second. A 1 kHz tone crosses zero twice per
  // cycle, so its 100 cycles give about 200 sign changes.
  for (size_t i = 4410; i < 8820; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  EXPECT_NEAR(200, crossings, 4);  // a 1 kHz tone
}

TEST(DirectShowReaderDecodeTest, AdpcmWaveMatchesTheReferenceDecode) {
  FixtureDir fixtures{"ima_mono.wav", "ima_stereo.wav", "ms_mono.wav", "ms_stereo.wav"};
  for (const char* name : {"ima_mono", "ima_stereo", "ms_mono", "ms_stereo"}) {
    ReaderPtr r(CreateDirectShowReader());
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Open((std::string(name) + ".wav").c_str())) << name;
    r->SetLoopMode(false);
    const std::string ref = WaveData(TestSourcePath(std::string("engine/sound/data/") + name + "_ref.wav"));
    ASSERT_FALSE(ref.empty()) << name;
    // The decoded PCM must equal, byte for byte, the data chunk of the matching _ref.wav.
    EXPECT_TRUE(ReadAll(*r) == ref) << name;
    EXPECT_EQ(ref.size(), r->GetPCMLength()) << name;
  }
}

}  // namespace
