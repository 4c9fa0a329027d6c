// The demo data that mkdemo writes: every file that a definition list, a layout file, a sprite
// definition, the telop script or a scenario names is there and reads with the engine's own
// readers, and the scenario's numbers stay inside the lists they index.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDIBPlaneImpl.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CLoadCache.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/text/CScenarioDraw.h"
#include "engine/text/CTextDraw.h"
#include "engine/sprite/CSpriteChara.h"
#include "engine/sprite/CSpriteMotion.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "platform/sjis.h"
#include "tests/support/DemoData.h"
#include "tests/support/TempDir.h"
#include "tests/tools/DemoPlaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Keeps the names a definition list gives, so that the list is read by the cache itself.
class NameCache : public CLoadCache {
 public:
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 0; i < m_nCount; ++i) out.push_back(m_lpList[i].name);
    return out;
  }

 protected:
  int InnerRelease(int) override { return 0; }
  int InnerLoad(int) override { return 0; }
  void AllocEntries() override {}
  void FreeEntries() override {}
};

// Reads markup without drawing it.
class MarkupReader : public CTextDraw {
 public:
  CFastPlane* GetPlane() override { return nullptr; }
  void RenderChar(const CTextSource&, int, RECT*) override {}
  int CreatePlane(int, int) override { return 0; }
};

class DibFactory : public IPlaneFactory {
 public:
  CAbstractPlane* CreatePlane() override { return new CDIBPlane; }
};

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class DemoDataTest : public demo_play::DemoFolderTest {
 protected:
  void SetUp() override {
    DemoFolderTest::SetUp();
    if (HasFatalFailure()) return;
    m_logStart = ReadFile(CErrorLog::kFileName).size();
  }
  // Error-log lines written since the test began, in UTF-8.
  std::string NewLog() const { return SjisToUtf8(ReadFile(CErrorLog::kFileName).substr(m_logStart)); }

  static std::vector<std::string> List(const std::string& name) {
    NameCache cache;
    EXPECT_EQ(0, cache.SetListFile(name)) << name;
    return cache.Names();
  }

  // A data text through the file object, in UTF-8 with CR LF kept.
  static std::string Text(const std::string& name) {
    CFileObject file;
    if (file.Read(name) != 0) return std::string();
    return SjisToUtf8(std::string((const char*)file.GetMemory(), file.GetSize()));
  }

  static bool Readable(const std::string& name) {
    CFileObject file;
    return file.Read(name) == 0 && file.GetSize() > 0;
  }

  size_t m_logStart = 0;
};

const char* const kLists[] = {
    "data/interface/bgm_define.txt",  "data/interface/sound_define.txt", "data/interface/se_define.txt",
    "data/interface/voice_define.txt", "data/interface/sprite_define.txt", "data/interface/bg_define.txt",
    "data/interface/sc_define.txt",   "data/interface/face_define.txt",  "data/interface/sam_define.txt",
    "data/interface/data_define.txt", "data/interface/name_define.txt",  "data/interface/button_define.txt",
};
const char* const kLayouts[] = {
    "data/interface/layout/layout_define_full.txt",
    "data/interface/layout/layout_define_window.txt",
    "data/interface/layout/layout_define_hukidasi.txt",
};

// Quoted texts of a text, in order.
std::vector<std::string> Quoted(const std::string& text) {
  std::vector<std::string> out;
  for (size_t p = text.find('"'); p != std::string::npos;) {
    size_t e = text.find('"', p + 1);
    if (e == std::string::npos) break;
    out.push_back(text.substr(p + 1, e - p - 1));
    p = text.find('"', e + 1);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < text.size()) {
    size_t e = text.find("\r\n", p);
    if (e == std::string::npos) e = text.size();
    out.push_back(text.substr(p, e - p));
    p = e + 2;
  }
  return out;
}

bool IsPicture(const std::string& name) {
  std::string ext = name.substr(name.find_last_of('.') + 1);
  return ext == "bmp" || ext == "tqa";
}

// The tags of a scenario: the text inside "<" ... ">", outside comments.
std::vector<std::string> Tags(const std::string& text) {
  std::vector<std::string> out;
  for (size_t p = 0; (p = text.find('<', p)) != std::string::npos;) {
    if (text.compare(p, 4, "<!--") == 0) {
      p = text.find("-->", p);
      if (p == std::string::npos) break;
      continue;
    }
    size_t e = text.find('>', p);
    if (e == std::string::npos) break;
    out.push_back(text.substr(p + 1, e - p - 1));
    p = e + 1;
  }
  return out;
}

// The keyword of a tag and its numbers (the first numbers after the keyword).
struct Tag {
  std::string key;
  std::vector<int> nums;
  std::string label;
};
Tag Parse(const std::string& tag) {
  Tag t;
  size_t i = 0;
  while (i < tag.size() && tag[i] != ' ') t.key += tag[i++];
  while (i < tag.size()) {
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == ',')) ++i;
    if (i < tag.size() && tag[i] == '"') {
      size_t e = tag.find('"', i + 1);
      t.label = tag.substr(i + 1, e == std::string::npos ? std::string::npos : e - i - 1);
      break;
    }
    size_t j = i;
    if (j < tag.size() && tag[j] == '-') ++j;
    if (j >= tag.size() || tag[j] < '0' || tag[j] > '9') break;
    t.nums.push_back(std::atoi(tag.c_str() + i));
    while (j < tag.size() && tag[j] >= '0' && tag[j] <= '9') ++j;
    i = j;
  }
  return t;
}

}  // namespace

TEST_F(DemoDataTest, TextsAreShiftJisWithCrLfLineEnds) {
  std::vector<std::string> names(std::begin(kLists), std::end(kLists));
  names.insert(names.end(), std::begin(kLayouts), std::end(kLayouts));
  for (const char* n : {"data/interface/name_list.txt", "data/scenario/taikenban.html",
                        "data/scenario/gameover.html", "data/scenario/telop.ssf"})
    names.push_back(n);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string raw = ReadFile(name);
    ASSERT_FALSE(raw.empty());
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '\n') ASSERT_TRUE(i > 0 && raw[i - 1] == '\r') << "bare LF at byte " << i;
    for (const std::string& line : Lines(raw)) EXPECT_LT(line.size(), 256u);
    EXPECT_EQ(raw, Utf8ToSjis(SjisToUtf8(raw)));  // every byte pair is a real character
  }
  // Shift-JIS, not UTF-8: the game's name list shows the lawyer's name from these bytes.
  EXPECT_EQ(0u, ReadFile("data/interface/name_list.txt").find(Utf8ToSjis("成瀬")));
}

TEST_F(DemoDataTest, EveryListedFileIsThere) {
  for (const char* list : kLists) {
    SCOPED_TRACE(list);
    const std::vector<std::string> names = List(list);
    EXPECT_FALSE(names.empty());
    for (const std::string& n : names) EXPECT_TRUE(Readable(n)) << n;
  }
  // Entry counts the game's fixed numbers rely on.
  EXPECT_EQ(100u, List("data/interface/sprite_define.txt").size());
  EXPECT_EQ(14u, List("data/interface/data_define.txt").size());
  EXPECT_EQ(16u, List("data/interface/button_define.txt").size());
  EXPECT_GE(List("data/interface/se_define.txt").size(), 19u);
  EXPECT_GE(List("data/interface/voice_define.txt").size(), 5u);
  EXPECT_GE(List("data/interface/sc_define.txt").size(), 18u);
}

TEST_F(DemoDataTest, PicturesLoadWithTheirExpectedSizes) {
  std::set<std::string> pictures = {"data/images/pointer.bmp", "data/images/logo/logo.tqa",
                                    "data/images/opdemo/opdemo_bg.bmp", "data/images/opdemo/opdemo_txt.tqa",
                                    "data/images/title/title_bg.bmp", "data/images/staff/credit.bmp",
                                    "data/images/option/option_bg.bmp", "data/images/gallery/gallery_bg.bmp",
                                    "data/images/debugmode/debugmode.bmp", "data/images/debugmode/debugmode_waku.bmp",
                                    "data/images/debugmode/debugmode_text.bmp", "data/images/demo.bmp",
                                    // the effect pictures come from the archive data/images/effect.dat
                                    "data/images/effect/snow.bmp", "data/images/effect/rain.bmp",
                                    "data/images/effect/light.bmp", "data/images/effect/light2.bmp"};
  for (const char* list : {"data/interface/bg_define.txt", "data/interface/sc_define.txt", "data/interface/face_define.txt",
                           "data/interface/sam_define.txt", "data/interface/data_define.txt",
                           "data/interface/name_define.txt", "data/interface/button_define.txt"})
    for (const std::string& n : List(list)) pictures.insert(n);
  for (const char* layout : kLayouts)
    for (const std::string& q : Quoted(Text(layout)))
      if (IsPicture(q)) pictures.insert(q);
  for (const std::string& q : Quoted(Text("data/scenario/telop.ssf")))
    if (IsPicture(q)) pictures.insert(q);

  std::map<std::string, std::pair<int, int>> sizes;
  for (const std::string& name : pictures) {
    SCOPED_TRACE(name);
    CDIBPlane plane;
    ASSERT_EQ(0, plane.Load(name));
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    sizes[name] = {w, h};
  }
  for (const std::string& n : List("data/interface/bg_define.txt")) EXPECT_EQ(std::make_pair(640, 480), sizes[n]) << n;
  // Standing characters stand on the bottom edge of the screen.
  for (const std::string& n : List("data/interface/sc_define.txt")) EXPECT_EQ(480, sizes[n].second) << n;
}

TEST_F(DemoDataTest, SpriteSetsHoldTheMotionsTheGameUses) {
  s_PlaneFactory.Reset(new DibFactory);
  const std::vector<std::string> files = List("data/interface/sprite_define.txt");
  ASSERT_EQ(100u, files.size());
  // Motion counts the title menu (0), the window pieces (1: marks, plates, panels and
  // buttons 0 to 26, then the message window's tiles 27 to 48), the lettering (2), the
  // cut-ins (3) and the option, gallery and effect parts (99) need.
  const std::map<int, int> need = {{0, 4}, {1, 49}, {2, 21}, {3, 2}, {99, 24}};
  std::set<std::string> checked;
  for (int n = 0; n < 100; ++n) {
    if (!checked.insert(files[n]).second && !need.count(n)) continue;
    SCOPED_TRACE(files[n]);
    CSpriteChara chara;
    ASSERT_EQ(0, chara.Load(files[n].c_str()));
    if (need.count(n)) EXPECT_GE(chara.GetSpriteMax(), need.at(n));
    for (int m = 0; m < chara.GetSpriteMax(); ++m) {
      CSpriteMotion* motion = chara.GetMotion(m);
      ASSERT_NE(nullptr, motion);
      ASSERT_GT(motion->GetFrameCount(), 0) << "motion " << m;
      for (int f = 0; f < motion->GetFrameCount(); ++f) {
        const SpriteFrame* frame = motion->GetFrame(f);
        ASSERT_NE(nullptr, frame->lpPlane) << "motion " << m;
        int w = 0, h = 0;
        frame->lpPlane->GetSize(&w, &h);
        EXPECT_GT(frame->rcSrc.right, frame->rcSrc.left);
        EXPECT_GT(frame->rcSrc.bottom, frame->rcSrc.top);
        EXPECT_LE(frame->rcSrc.right, w) << "motion " << m;
        EXPECT_LE(frame->rcSrc.bottom, h) << "motion " << m;
      }
    }
  }
  // The message window lays its frame out in 32-pixel tiles (motions 27 to 48 of set 1).
  CSpriteChara window;
  ASSERT_EQ(0, window.Load(files[1].c_str()));
  for (int m = 27; m <= 48; ++m) {
    const SpriteFrame* frame = window.GetMotion(m)->GetFrame(0);
    EXPECT_EQ(32, frame->rcSrc.right - frame->rcSrc.left) << "motion " << m;
    EXPECT_EQ(32, frame->rcSrc.bottom - frame->rcSrc.top) << "motion " << m;
  }
  s_PlaneFactory.Reset(nullptr, false);
  EXPECT_EQ("", NewLog());
}

// The shooting-stage objects: combo digits (motions 4 to 13), its label (14) and the rising
// number's digits (18 to 27) in the effect set; the player's shouts and cries (sounds 1 to 8);
// its sound effects 11 to 18.
TEST_F(DemoDataTest, ShootingStageFindsItsSpritesAndSounds) {
  s_PlaneFactory.Reset(new DibFactory);
  const std::vector<std::string> files = List("data/interface/sprite_define.txt");
  ASSERT_EQ(100u, files.size());
  CSpriteChara chara;
  ASSERT_EQ(0, chara.Load(files[99].c_str()));
  EXPECT_GE(chara.GetSpriteMax(), 28);
  s_PlaneFactory.Reset(nullptr, false);
  EXPECT_GE(List("data/interface/sound_define.txt").size(), 9u);
  EXPECT_GE(List("data/interface/se_define.txt").size(), 19u);
  EXPECT_EQ("", NewLog());
}

TEST_F(DemoDataTest, SoundsDecode) {
  std::vector<std::string> sounds;
  for (const char* list : {"data/interface/bgm_define.txt", "data/interface/sound_define.txt",
                           "data/interface/se_define.txt", "data/interface/voice_define.txt"})
    for (const std::string& n : List(list)) sounds.push_back(n);
  std::set<int> formats;
  for (const std::string& name : sounds) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFile(name);
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mid") {
      EXPECT_EQ(0u, bytes.find("MThd"));
      EXPECT_NE(std::string::npos, bytes.find("MTrk"));
      continue;
    }
    if (bytes.compare(0, 4, "RIFF") == 0) formats.insert((unsigned char)bytes[20] | (unsigned char)bytes[21] << 8);
    CPCMReaderFactory factory;
    IPCMReader* reader = factory.CreateReader(name);
    ASSERT_NE(nullptr, reader);
    EXPECT_GT(reader->GetLength(), 0);
    const WAVEFORMATEX* fmt = reader->GetFormat();
    ASSERT_NE(nullptr, fmt);
    std::vector<char> pcm(8192);
    const DWORD got = reader->Read(pcm.data(), (DWORD)pcm.size());
    EXPECT_GT(got, 0u);
    // Something audible came out of the decoder (each file is a tone or a chord).
    int peak = 0;
    if (fmt->wBitsPerSample == 16)
      for (DWORD i = 0; i + 1 < got; i += 2) peak = std::max(peak, std::abs((int)*(const int16_t*)&pcm[i]));
    else
      for (DWORD i = 0; i < got; ++i) peak = std::max(peak, std::abs((int)(unsigned char)pcm[i] - 128) << 8);
    EXPECT_GT(peak, 1000);
    reader->Release();
  }
  // PCM, MS ADPCM and IMA ADPCM are all among them, and the MP3 too.
  EXPECT_EQ((std::set<int>{1, 2, 0x11}), formats);
  EXPECT_NE(sounds.end(), std::find_if(sounds.begin(), sounds.end(), [](const std::string& s) {
              return s.size() > 4 && s.substr(s.size() - 4) == ".mp3";
            }));
}

TEST_F(DemoDataTest, LayoutsNameFilesThatAreThere) {
  for (const char* layout : kLayouts) {
    SCOPED_TRACE(layout);
    const std::string text = Text(layout);
    ASSERT_FALSE(text.empty());
    for (const std::string& q : Quoted(text))
      if (q.compare(0, 5, "data/") == 0) EXPECT_TRUE(Readable(q)) << q;
    for (const char* key : {"#mes_xy", "#mes_fontsize", "#NamePlate", "#BUTTON_DEFINE", "#mes_next"})
      EXPECT_NE(std::string::npos, text.find(key)) << key;
  }
}

TEST_F(DemoDataTest, NameListHoldsOneNamePerSpeaker) {
  const std::vector<std::string> names = Lines(Text("data/interface/name_list.txt"));
  ASSERT_EQ(6u, names.size());
  for (const std::string& n : names) EXPECT_FALSE(n.empty());
  // Every name has a plate picture of the same number.
  EXPECT_EQ(names.size(), List("data/interface/name_define.txt").size());
}

// The client in the lobby (the defendant) and the witness the prosecutor calls are two people:
// a picture, a name and a plate each.
TEST_F(DemoDataTest, TheDefendantAndTheWitnessAreTwoPeople) {
  const std::vector<std::string> tags = Tags(Text("data/scenario/taikenban.html"));
  const auto testimony = std::find(tags.begin(), tags.end(), "TestimonyStart");
  ASSERT_NE(tags.end(), testimony);
  // Who stands in the middle first, and the first numbered name plate from then on.
  auto standsAndSpeaks = [](auto from, auto to, int* chara, int* plate) {
    *chara = *plate = -1;
    for (auto it = from; it != to; ++it) {
      const Tag t = Parse(*it);
      if (*chara < 0 && t.key == "StandCharaIn" && t.nums.size() > 1 && t.nums[1] == 1) *chara = t.nums[0];
      if (*chara >= 0 && t.key == "NamePlate" && !t.nums.empty() && t.nums[0] != 0) {
        *plate = t.nums[0];
        return;
      }
    }
  };
  int client = -1, clientPlate = -1, witness = -1, witnessPlate = -1;
  standsAndSpeaks(tags.begin(), testimony, &client, &clientPlate);
  standsAndSpeaks(testimony, tags.end(), &witness, &witnessPlate);
  ASSERT_GE(client, 0);
  ASSERT_GE(witness, 0);
  ASSERT_GE(clientPlate, 0);
  ASSERT_GE(witnessPlate, 0);
  const std::vector<std::string> charas = List("data/interface/sc_define.txt");
  const std::vector<std::string> names = Lines(Text("data/interface/name_list.txt"));
  const std::vector<std::string> plates = List("data/interface/name_define.txt");
  ASSERT_LT((size_t)std::max(client, witness), charas.size());
  ASSERT_LT((size_t)std::max(clientPlate, witnessPlate), std::min(names.size(), plates.size()));
  EXPECT_NE(charas[client], charas[witness]);
  EXPECT_NE(names[clientPlate], names[witnessPlate]);
  EXPECT_NE(plates[clientPlate], plates[witnessPlate]);
  EXPECT_NE(ReadFile(charas[client]), ReadFile(charas[witness]));
  EXPECT_NE(std::string::npos, names[witnessPlate].find("大森"));
  EXPECT_NE(std::string::npos, names[clientPlate].find("富田"));
}

// The message-window buttons and the next mark of every layout lie wholly on the screen.
TEST_F(DemoDataTest, LayoutButtonsStayOnTheScreen) {
  const std::vector<std::string> buttons = List("data/interface/button_define.txt");
  ASSERT_EQ(16u, buttons.size());
  auto size = [](const std::string& name) {
    CDIBPlane plane;
    int w = 0, h = 0;
    if (plane.Load(name) == 0) plane.GetSize(&w, &h);
    return std::make_pair(w, h);
  };
  const std::map<std::string, int> firstPicture = {
      {"#mes_buttonX", 0}, {"#mes_buttonB", 4}, {"#mes_buttonP", 8}, {"#mes_next", 12}};
  for (const char* layout : kLayouts) {
    for (const std::string& line : Lines(Text(layout))) {
      const Tag t = Parse(line);
      if (!firstPicture.count(t.key) || t.nums.size() < 3) continue;
      // A button of type 0 is off; the next mark's third number is its blink count.
      if (t.key != "#mes_next" && t.nums[2] == 0) continue;
      SCOPED_TRACE(std::string(layout) + ": " + line);
      for (int k = 0; k < 4; ++k) {
        const auto [w, h] = size(buttons[firstPicture.at(t.key) + k]);
        ASSERT_GT(w, 0);
        EXPECT_GE(t.nums[0], 0);
        EXPECT_GE(t.nums[1], 0);
        EXPECT_LE(t.nums[0] + w, 640);
        EXPECT_LE(t.nums[1] + h, 480);
      }
    }
  }
}

TEST_F(DemoDataTest, ScenarioUsesEveryCommandWithNumbersInsideItsLists) {
  const std::string text = Text("data/scenario/taikenban.html") + Text("data/scenario/gameover.html");
  ASSERT_FALSE(text.empty());
  std::map<std::string, std::vector<Tag>> used;
  for (const std::string& t : Tags(text)) {
    Tag tag = Parse(t);
    used[tag.key].push_back(tag);
  }
  // Every command the interpreter knows, from the tables it runs them by; a longer spelling
  // that runs as its prefix does (which the scenarios do not use) counts with it.
  struct Known {
    std::string keyword;
    const void* run;
  };
  std::vector<Known> known;
  for (const auto& c : CScenarioDraw::EngineCommands()) known.push_back({c.keyword, (const void*)c.run});
  for (const auto& c : CMyScenarioDraw::CourtCommands()) known.push_back({c.keyword, (const void*)c.run});
  ASSERT_FALSE(known.empty());
  for (const Known& k : known) {
    bool any = used.count(k.keyword) > 0;
    for (const Known& other : known) {
      if (other.run == k.run && k.keyword.rfind(other.keyword, 0) == 0 && used.count(other.keyword)) any = true;
    }
    EXPECT_TRUE(any) << k.keyword;
  }

  // The first number of these tags indexes a list.
  const std::map<std::string, std::string> lists = {
      {"BGCG", "bg"},   {"FGCG", "bg"},      {"StandCharaIn", "sc"}, {"SEPLAY", "se"},
      {"SESTOP", "se"}, {"BGMPLAY", "bgm"},  {"VOICEPLAY", "voice"}, {"AddItem", "data"},
      {"ThrustItem", "data"}, {"ProsecutorItemShow", "data"}};
  for (const auto& [key, list] : lists) {
    const size_t count = List("data/interface/" + list + "_define.txt").size();
    for (const Tag& t : used[key])
      if (!t.nums.empty()) EXPECT_LT((size_t)t.nums[0], count) << key << " " << t.nums[0];
  }
  for (const Tag& t : used["LayerCG"])
    if (t.nums.size() > 1) EXPECT_LT((size_t)t.nums[1], List("data/interface/bg_define.txt").size());
  for (const Tag& t : used["FaceMark"])
    if (t.nums.size() > 1) EXPECT_LT((size_t)t.nums[1], List("data/interface/face_define.txt").size());
  const size_t names = Lines(Text("data/interface/name_list.txt")).size();
  for (const Tag& t : used["NamePlate"])
    if (!t.nums.empty()) EXPECT_LT((size_t)t.nums[0], names);
  // Items the court record can add are in its first list (pictures 0 to 3).
  for (const Tag& t : used["AddItem"]) EXPECT_LT(t.nums.at(0), 4);

  // Every label that a jump names is there.
  std::set<std::string> labels;
  for (const Tag& t : used["JUMPLABEL"]) labels.insert(t.label);
  for (const char* key : {"Goto", "OrderCursorBackLabel"})
    for (const Tag& t : used[key]) EXPECT_TRUE(labels.count(t.label)) << key << " " << t.label;
}

// A layer that scrolls is a picture of its own, not a background the scenario shows (whose
// label it would slide across the screen): mostly its transparent colour (the top-left
// pixel), and as wide as the screen so that its two copies join.
TEST_F(DemoDataTest, ScrollingLayersAreKeyedPicturesOfTheirOwn) {
  const std::string text = Text("data/scenario/taikenban.html") + Text("data/scenario/gameover.html");
  const std::vector<std::string> bgs = List("data/interface/bg_define.txt");
  std::set<int> shown, scrolled;
  for (const std::string& t : Tags(text)) {
    const Tag tag = Parse(t);
    if ((tag.key == "BGCG" || tag.key == "FGCG") && !tag.nums.empty()) shown.insert(tag.nums[0]);
    if (tag.key == "LayerCG" && tag.nums.size() >= 6 && tag.nums[5] != 0) scrolled.insert(tag.nums[1]);
  }
  ASSERT_FALSE(scrolled.empty());
  for (int n : scrolled) {
    ASSERT_LT((size_t)n, bgs.size());
    SCOPED_TRACE(bgs[n]);
    EXPECT_FALSE(shown.count(n));
    CDIBPlane plane;
    ASSERT_EQ(0, plane.Load(bgs[n]));
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    EXPECT_EQ(640, w);
    DWORD* const* rows = plane.GetImpl()->GetLineTable();
    const DWORD key = rows[0][0] & 0xFFFFFF;
    int keyed = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) keyed += (rows[y][x] & 0xFFFFFF) == key;
    EXPECT_GT(keyed, w * h * 3 / 4);
  }
}

// The lobby comes in with the plain fade at the start and at the ending: transition 1 would
// show it mirrored until the fade is done.
TEST_F(DemoDataTest, TheLobbyFadesInPlainly) {
  const std::vector<std::string> bgs = List("data/interface/bg_define.txt");
  const auto lobby = std::find(bgs.begin(), bgs.end(), "data/images/bg/lobby.bmp");
  ASSERT_NE(bgs.end(), lobby);
  std::vector<int> transitions;
  for (const std::string& t : Tags(Text("data/scenario/taikenban.html"))) {
    const Tag tag = Parse(t);
    if (tag.key == "BGCG" && tag.nums.size() > 1 && tag.nums[0] == lobby - bgs.begin()) transitions.push_back(tag.nums[1]);
  }
  EXPECT_EQ((std::vector<int>{54, 54}), transitions);
}

// The appraisal report's detail page keeps as much room right of its text as left of it.
TEST_F(DemoDataTest, TheReportDetailKeepsItsTextOffTheRightEdge) {
  const std::vector<std::string> pages = List("data/interface/data_define.txt");
  ASSERT_EQ(14u, pages.size());
  CDIBPlane plane;
  ASSERT_EQ(0, plane.Load(pages[13]));
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  DWORD* const* rows = plane.GetImpl()->GetLineTable();
  const DWORD paper = rows[0][0] & 0xFFFFFF;
  int left = w, right = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((rows[y][x] & 0xFFFFFF) != paper) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left);
  EXPECT_GE(w - 1 - right, left);
}

TEST_F(DemoDataTest, TelopScriptNamesFilesAndNumbersThatExist) {
  const std::string text = Text("data/scenario/telop.ssf");
  ASSERT_FALSE(text.empty());
  for (const std::string& q : Quoted(text)) EXPECT_TRUE(Readable(q)) << q;
  const std::map<std::string, std::string> lists = {
      {"#se ", "se"}, {"#sound ", "sound"}, {"#bgm ", "bgm"}, {"#bgm_noloop ", "bgm"}};
  for (const std::string& line : Lines(text))
    for (const auto& [key, list] : lists)
      if (line.compare(0, key.size(), key) == 0)
        EXPECT_LT((size_t)std::atoi(line.c_str() + key.size()), List("data/interface/" + list + "_define.txt").size())
            << line;
}

TEST_F(DemoDataTest, ScenariosReadToTheEndWithoutMarkupErrors) {
  for (const char* name : {"data/scenario/taikenban.html", "data/scenario/gameover.html"}) {
    SCOPED_TRACE(name);
    CFileObject file;
    ASSERT_EQ(0, file.Read(name));
    const std::string text((const char*)file.GetMemory(), file.GetSize());
    MarkupReader reader;
    reader.m_Source.SetText(text.c_str());
    int pages = 0, commands = 0, r = 0;
    while ((r = reader.SkipPage()) == 0 && pages < 1000) {
      ++pages;
      commands += (int)reader.m_vCommands.size();
      reader.m_Source = reader.m_Work;
    }
    EXPECT_EQ(3, r);  // the end of the text; a broken tag would also end it, with a log line
    EXPECT_GT(pages, 1);
    EXPECT_GT(commands, pages);
  }
  EXPECT_EQ("", NewLog());
}
