#include "engine/foundation/CMissingFileLog.h"
#include "engine/sound/CSELoader.h"
#include "engine/sound/CSoundLoader.h"
#include "engine/sound/CWaveLoader.h"
#include "platform/testing.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The log lines but the notices of sounds made without an application window.
std::vector<std::string> SoundLines(const LogTail& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.Lines())
    if (line.find("WindowHook") == std::string::npos) out.push_back(line);
  return out;
}

}  // namespace

// A list entry whose file is not there, asked for again and again and loaded again after each
// release: every reader below tries it, yet the run's log holds one line naming it.
TEST(SoundCacheMissingFile, IsOneLineARunHoweverOftenItIsLoaded) {
  testing_hooks::UseManualAudio(true);
  TempDir dir;
  ScopedCwd cwd(dir.path());
  const struct Case {
    const char* what;
    const char* file;
    std::function<std::unique_ptr<CLoadCache>()> make;
    std::function<void(CLoadCache&)> ask;
    const char* line;
  } cases[] = {
      {"effect", "missing.wav", [] { return std::make_unique<CSELoader>(); },
       [](CLoadCache& c) {
         auto& l = static_cast<CSELoader&>(c);
         l.Play(0);
         l.Update();
         l.PlayIfStopped(0);
       },
       "CSound::Load missing.wavのファイル読み込み時のエラー"},
      {"plain sound", "missing.wav", [] { return std::make_unique<CWaveLoader>(); },
       [](CLoadCache& c) { static_cast<CWaveLoader&>(c).GetSound(0); },
       "CSound::Load missing.wavのファイル読み込み時のエラー"},
      {"voice", "missing.wav", [] { return std::make_unique<CSoundLoader>(); },
       [](CLoadCache& c) { static_cast<CSoundLoader&>(c).Play(0); },
       "CSound::Load missing.wavのファイル読み込み時のエラー"},
      {"streamed music", "missing.ogg",
       [] {
         auto l = std::make_unique<CSoundLoader>();
         l->SetStream(true);
         return l;
       },
       [](CLoadCache& c) { static_cast<CSoundLoader&>(c).PlayLoop(0); },
       "CPCMReaderFactory::CreateReader Openできない-missing.ogg"},
      {"MIDI music", "missing.mid", [] { return std::make_unique<CSoundLoader>(); },
       [](CLoadCache& c) {
         auto& l = static_cast<CSoundLoader&>(c);
         l.PlayLoop(0);
         l.StopCurrent();
         l.ReplayLast();
       },
       "CMIDIOutputMCI::Openで読み込むファイルが無いmissing.mid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMissingFileLog::Reset();
    const LoadCacheEntry list[] = {{c.file, 0}, {nullptr, 0}};
    std::unique_ptr<CLoadCache> cache = c.make();
    cache->SetList(list);
    LogTail log;
    for (int round = 0; round < 4; ++round) {
      for (int frame = 0; frame < 3; ++frame) c.ask(*cache);
      cache->ReleaseAllByNumber(INT_MAX);
    }
    // A second cache of the same list, as another part of the game would hold.
    std::unique_ptr<CLoadCache> other = c.make();
    other->SetList(list);
    c.ask(*other);
    EXPECT_EQ(SoundLines(log), std::vector<std::string>{c.line});
  }
}
