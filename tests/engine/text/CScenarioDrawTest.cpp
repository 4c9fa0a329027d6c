#include "ScenarioDrawTestSupport.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf16.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/text/CMessageBackLogButton.h"
#include "engine/text/CMessageHideButton.h"
#include "engine/text/CMessageSkipButton.h"
#include "platform/sjis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

class ScenarioDrawTest : public ::testing::Test {
 protected:
  ScenarioDrawTest() : cwd(dir.path()) {
    text = new PageTextDraw;
    d.SetTextDraw(CRingPtr<CTextDraw>(text));
    bg = new FakePictureCache(8, 640, 480, 0);
    d.SetBGLoader(CRingPtr<CPlaneCacheBase>(bg));
    chara = new FakePictureCache(4, 300, 400, 100);
    d.SetStandCharaLoader(CRingPtr<CPlaneCacheBase>(chara));
    face = new FakePictureCache(2, 32, 32, 200);
    d.SetFaceLoader(CRingPtr<CPlaneCacheBase>(face));
    name = new FakePictureCache(2, 100, 20, 300);
    d.SetNamePlateLoader(CRingPtr<CPlaneCacheBase>(name));
    buttons = new Buttons(16);
    buttons->list.assign(16, LoadCacheEntry{"button", 0});
    buttons->list.push_back({nullptr, 0});
    buttons->SetList(buttons->list.data());
    d.SetButtonLoader(CRingPtr<CPlaneCacheBase>(buttons));
    mouse = new TestMouse;
    d.SetMouse(CRingPtr<CFrameMouse>(mouse));
    keys = new CVirtualKeyTable;
    keys->AddDevice(&keyboard);
    keys->AddKey(5, &keyboard, 28);
    keys->AddKey(6, &keyboard, 1);
    d.SetKeyInput(CRingPtr<CVirtualKeyTable>(keys));
  }

  // Writes a layout file and reads it.
  int Config(const std::string& lines) {
    dir.write("layout.txt", lines);
    return d.SetConfigFile("layout.txt");
  }
  // Loads a scenario whose pages are the given markup.
  int Load(const std::string& markup) {
    dir.write("s.html", markup);
    return d.LoadScenario("s.html");
  }
  // One frame as the game runs it: logic with its input, then drawing.
  int Frame(int mx = 0, int my = 0, int buttonsDown = 0) {
    mouse->Step(mx, my, buttonsDown);
    keys->Update();
    target.ops.clear();
    d.OnMove(&target);
    const int r = d.OnInput();
    d.OnDraw(&target);
    return r;
  }
  void PressKey(int code, bool down) { keyboard.next[code] = down; }

  TempDir dir;
  ScopedCwd cwd;
  CScenarioDraw d;
  PageTextDraw* text;
  FakePictureCache* bg;
  FakePictureCache* chara;
  FakePictureCache* face;
  FakePictureCache* name;
  struct Buttons : FakeButtonCache {
    explicit Buttons(int n) : FakeButtonCache(n) {}
    std::vector<LoadCacheEntry> list;
  };
  Buttons* buttons;
  TestMouse* mouse;
  FakeKeyDevice keyboard;
  CVirtualKeyTable* keys;
  DrawLogPlane target;
};

TEST_F(ScenarioDrawTest, LayoutLinesSetTheWindowAndStopAtTheFirstBadLine) {
  struct Row {
    std::string lines;
    int result;
    std::function<void(CScenarioDraw&)> check;
  };
  const Row rows[] = {
      {"#MES_XY 10,20\r\n", 0,
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.m_nMessageX, 10);
         EXPECT_EQ(d.m_nMessageY, 20);
       }},
      // A longer key is taken for the shorter one it begins with, then fails on its values.
      {"#mes_xyz 1 2\r\n", -1, [](CScenarioDraw& d) {}},
      {"//#mes_xy 1 2\r\n //#mes_xy 3 4\r\n\r\n", 0,
       [](CScenarioDraw& d) { EXPECT_EQ(d.m_nMessageX, 0); }},
      {"#mes_width 400\r\n#mes_fontsize 20\r\n#mes_space 3\r\n#mes_Height 5\r\n", 0,
       [](CScenarioDraw& d) {
         const CTextSource& s = *d.GetTextSource();
         EXPECT_EQ(s.m_nWidth, 400);
         EXPECT_EQ(s.m_nSize, 20);
         EXPECT_EQ(s.m_nCharSpace, 3);
         EXPECT_EQ(s.m_nLineSpace, 5);
       }},
      {"#mes_next 1 2 33\r\n", 0,
       [](CScenarioDraw& d) {
         EXPECT_TRUE(d.m_bNextMark);
         EXPECT_EQ(d.m_NextMarkCount.m_nEnd, 16);
         EXPECT_TRUE(d.m_NextMarkCount.m_bRoundTrip);
       }},
      {"#FaceMark 2 5 6\r\n", 0,
       [](CScenarioDraw& d) {
         EXPECT_TRUE(d.m_bFaceMark);
         EXPECT_EQ(d.m_anFaceMarkX[2], 5);
       }},
      // Only three face marks exist.
      {"#FaceMark 3 5 6\r\n", -1, [](CScenarioDraw& d) { EXPECT_FALSE(d.m_bFaceMark); }},
      {"#backlog_color \"#102030\"\r\n", 0,
       [](CScenarioDraw& d) { EXPECT_EQ(d.GetTextDraw()->m_dwBackLogColor, 0x302010u); }},
      {"#backlog_color 102030\r\n", -1, [](CScenarioDraw& d) {}},
      {"#mes_buttonP 600 400 3\r\n", 0,
       [](CScenarioDraw& d) {
         int x = 0, y = 0;
         d.GetSkipButton()->GetXY(&x, &y);
         EXPECT_EQ(x, 600);
         auto* b = dynamic_cast<CMessageSkipButton*>(d.GetSkipButton()->GetButton().get());
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(b->GetType(), 3);
         auto* hide = dynamic_cast<CGUIButton*>(d.GetHideButton()->GetButton().get());
         ASSERT_NE(hide, nullptr);
         EXPECT_EQ(hide->GetType(), 0);
       }},
      {"#mes_xy 1 1\r\n#mes_xy 2 2\r\n#mes_xy 3 3\r\n#mes_xy 4 4\r\n#mes_xy 5 5\r\n#mes_xy 6 6\r\n#NamePlate 7\r\n", -1,
       [](CScenarioDraw& d) { EXPECT_EQ(d.m_nMessageX, 6); }},
      {std::string("#mes_xy ") + std::string(300, '1') + "\r\n", 2, [](CScenarioDraw& d) {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lines);
    CScenarioDraw fresh;
    fresh.SetTextDraw(CRingPtr<CTextDraw>(new PageTextDraw));
    dir.write("layout.txt", row.lines);
    EXPECT_EQ(fresh.SetConfigFile("layout.txt"), row.result);
    row.check(fresh);
  }
}

TEST_F(ScenarioDrawTest, LayoutErrorIsLoggedWithFileAndLine) {
  EXPECT_EQ(Config("#mes_xy 1 2\r\n#NamePlate x\r\n"), -1);
  EXPECT_EQ(ErrorLog.GetLastMessage(), std::string(SJ("CScenarioDraw::SetConfigFileでlayout.txtの2行目でエラー")));
}

TEST_F(ScenarioDrawTest, SecondLayoutKeepsWhatItDoesNotName) {
  ASSERT_EQ(Config("#mes_xy 10 20\r\n#mes_parts 0 300 missing.bmp 0 0\r\n#mes_next 1 2 8\r\n"), 0);
  ASSERT_EQ(Config("#mes_width 300\r\n"), 0);
  EXPECT_EQ(d.m_nMessageX, 10);
  EXPECT_EQ(d.GetTextSource()->m_nWidth, 300);
  EXPECT_FALSE(d.m_bNextMark);
}

TEST_F(ScenarioDrawTest, UnreadableLayoutChangesNothingAndTheFrameStillDraws) {
  EXPECT_EQ(d.SetConfigFile("none.txt"), 1);
  EXPECT_EQ(Frame(), 0);
  ASSERT_FALSE(target.ops.empty());
  EXPECT_EQ(target.ops[0].kind, 'C');  // no background: the frame starts cleared
  EXPECT_EQ(target.Count('C'), 1);
}

// Each row: one page holding the tags, then what the drawer holds after reading it.
TEST_F(ScenarioDrawTest, EngineTagsSetThePresentation) {
  struct Row {
    const char* page;
    std::function<void(CScenarioDraw&)> check;
  };
  const Row rows[] = {
      {"<FGCG 2><BGCG 3>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.m_nBG, 3);
         EXPECT_EQ(d.m_BGFade.Get(), 256);
         EXPECT_EQ(d.m_nFG, -1);
       }},
      {"<BGCG 3 5>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.m_nBGEffect, 5);
         EXPECT_EQ(d.m_BGFade.Get(), 0);
         EXPECT_EQ(d.m_BGFade.m_nStep, 16);
       }},
      {"<BGCG 3 5 8>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.m_BGFade.m_nStep, 8); }},
      // A step of 0 would never finish the change.
      {"<BGCG 3 5 0>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.m_BGFade.m_nStep, 16); }},
      {"<EFFECTON 0 0 0 255><BGCG 1><BGCG 2 4>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.m_nBGPrev, 1); }},
      {"<BGCG 1><EFFECTON 0 0 0 255><BGCG 2 4>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.m_nBGPrev, -1); }},
      {"<AUTOPLAY 60 30>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.GetAutoPlay(), 30); }},
      {"<AUTOPLAY -1>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.GetAutoPlay(), 0); }},
      {"<DEMOPLAY 90>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.GetDemoPlay(), 90); }},
      {"<FaceMark 3 1><FaceMark 1 1><GAMEOPTION 16 4><GAMEOPTION 2 4>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.m_anFaceMark[1], 1);
         EXPECT_EQ(d.m_anGameOption[2], 4);
       }},
      {"<NamePlate 1>a<NamePlate>b<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.GetNamePlate(), -1); }},
      {"<LayerCG 2 1 3 10 20 1><LayerCG 2 4>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.m_anLayer[2], 4);
         EXPECT_EQ(d.m_anLayerPrev[2], 1);
         EXPECT_EQ(d.m_anLayerX[2], 10);
         EXPECT_EQ(d.m_anLayerScroll[2], 1);
         EXPECT_EQ(d.m_aLayerFade[2].Get(), 256);
       }},
      {"<LayerCG 16 1><LayerCG>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.m_anLayer[15], -1); }},
      {"<StandCharaIn 2 1 3 8>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.GetStandChara(1), 2);
         EXPECT_EQ(d.GetStandCharaEffect(1), 3);
         EXPECT_EQ(d.GetStandCharaFade(1), 0);
         EXPECT_FALSE(d.m_aStandCharaFade[1].m_bBackward);
       }},
      {"<StandCharaIn 2 1><StandCharaOut 1 4>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.GetStandChara(1), 2);
         EXPECT_EQ(d.GetStandCharaEffect(1), 4);
         EXPECT_TRUE(d.m_aStandCharaFade[1].m_bBackward);
       }},
      {"<StandCharaIn 2 0><StandCharaOut 0><StandCharaIn 1 3>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_EQ(d.GetStandChara(0), -1);
         EXPECT_EQ(d.GetStandCharaFade(0), 0);
       }},
      {"<TypeWriter 1>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_TRUE(d.m_bTypeWriter);
         EXPECT_EQ(d.m_nTypeWriterWait, 6);
       }},
      {"<SetReadPosition 2>a<HR>", [](CScenarioDraw& d) { EXPECT_EQ(d.m_TypeWriter.m_nStart, 2); }},
      {"<EFFECTON 3 9 10 20 2><EFFECTCHANGE 3 5 50><EFFECTON 16 1 1 1><EFFECTOFF 17>a<HR>",
       [](CScenarioDraw& d) {
         EXPECT_TRUE(d.m_aEffectSlot[3].m_bActive);
         EXPECT_EQ(d.m_aEffectSlot[3].m_nKind, 9);
         EXPECT_EQ(d.m_aEffectSlot[3].m_Level.Get(), 5);
         EXPECT_EQ(d.m_aEffectSlot[3].m_Level.m_nEnd, 50);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    d.ResetEffects();
    ASSERT_EQ(Load(row.page), 0);
    row.check(d);
  }
}

TEST_F(ScenarioDrawTest, SwitchedOffTagsAndSkipModeLeaveTheStateAlone) {
  d.m_bCGEnable = false;
  d.m_bStandCharaEnable = false;
  d.m_bBGMEnable = false;
  ASSERT_EQ(Load("<BGCG 1><StandCharaIn 1 0><BGMPLAY 0>a<HR><VOICEPLAY 3>b<HR>"), 0);
  EXPECT_EQ(d.GetBG(), -1);
  EXPECT_EQ(d.GetStandChara(0), -1);
  EXPECT_EQ(d.GetBGM(), -1);
  d.SetSkip(true);
  EXPECT_EQ(d.NextMessage(), 0);
  EXPECT_EQ(d.m_nVoice, -1);
}

TEST_F(ScenarioDrawTest, TypewriterRevealsOneItemPerFrameUntilThePageEnds) {
  ASSERT_EQ(Load("abc<HR>"), 0);
  for (int frame = 1; frame <= 2; ++frame) {
    Frame();
    EXPECT_EQ(d.GetTypeWriterPos(), frame);
    EXPECT_EQ(target.Count('A'), frame) << frame;  // the revealed items one by one
    EXPECT_FALSE(d.m_bPageEnd);
  }
  Frame();
  EXPECT_FALSE(d.m_bPageEnd);
  EXPECT_EQ(target.Count('A'), 1);  // every item shown: the whole text plane at once
  Frame();
  EXPECT_TRUE(d.m_bPageEnd);
}

TEST_F(ScenarioDrawTest, TypeWriterTagShowsAnItemEverySixFrames) {
  ASSERT_EQ(Load("<TypeWriter 0>ab<HR>c<HR>"), 0);
  std::vector<int> shownAt;
  for (int frame = 1; frame <= 13; ++frame) {
    const int before = d.GetTypeWriterPos();
    Frame();
    if (d.GetTypeWriterPos() != before) shownAt.push_back(frame);
  }
  ASSERT_GE(shownAt.size(), 2u);
  EXPECT_EQ(shownAt[0], 6);
  EXPECT_EQ(shownAt[1], 12);
  d.NextMessage();
  EXPECT_FALSE(d.m_bTypeWriter);
}

// A press on a page still typing shows it whole and never turns it, also in the frames before
// the typewriter's first letter, when the page before had ended: after a press turned it (a
// double tap) and after a turn no press made (a wait, a jump).
TEST_F(ScenarioDrawTest, APressBeforeAPagesFirstLetterShowsItWholeAndNeverTurnsIt) {
  ASSERT_EQ(Load("<TypeWriter 0>ab<HR><TypeWriter 0>cd<HR><TypeWriter 0>ef<HR>g<HR>"), 0);
  auto typeOut = [this]() {
    for (int i = 0; i < 30 && !d.m_bPageEnd; ++i) Frame();
    ASSERT_TRUE(d.m_bPageEnd);
  };
  auto pageHas = [this](const char* text) {
    const CTextDraw& td = *d.GetTextDraw();
    return std::string(td.m_Source.m_lpCur, td.m_Work.m_lpCur).find(text) != std::string::npos;
  };
  auto pressTwice = [&, this](const char* shown) {
    const char* page = d.GetTextDraw()->m_Source.m_lpCur;
    EXPECT_FALSE(d.m_bPageEnd);
    Frame(0, 0, 0);
    Frame(0, 0, 2);
    EXPECT_EQ(d.GetTextDraw()->m_Source.m_lpCur, page);
    EXPECT_TRUE(pageHas(shown)) << shown;
    EXPECT_EQ(d.GetTypeWriterPos(), 0x3FFFFFFF);
    Frame(0, 0, 0);
    EXPECT_TRUE(d.m_bPageEnd);
  };
  typeOut();
  Frame(0, 0, 2);
  pressTwice("cd");
  d.NextMessage();
  pressTwice("ef");
  Frame(0, 0, 2);
  EXPECT_TRUE(pageHas("g"));
}

// Its sound is checked as SEPLAY's is: a number outside the list is named for its tag, not
// for every letter it would have sounded with, nor again when the page is read again.
TEST_F(ScenarioDrawTest, ATypeWriterSoundOutsideTheListIsNamedOnceForItsTag) {
  static const LoadCacheEntry sounds[] = {{"none.wav", 0}, {nullptr, 0}};
  auto* se = new CSELoader;
  se->SetList(sounds);
  d.SetSELoader(CRingPtr<CSELoader>(se));
  LogTail log;
  ASSERT_EQ(Load("<TypeWriter 3>abcd<HR>\r\nef<HR>\r\n<TypeWriter 3>gh<HR>"), 0);
  for (int page = 0; page < 3; ++page) {
    for (int frame = 0; frame < 40; ++frame) Frame();
    EXPECT_TRUE(d.m_bPageEnd) << page;
    d.NextMessage();
  }
  d.SeekPosition(0);
  for (int frame = 0; frame < 40; ++frame) Frame();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のTypeWriterの番号3が範囲外",
                             "CScenarioDraw::ExecuteEngineCommandでs.htmlの3行目のTypeWriterの番号3が範囲外"}));
}

// A file whose tags show nothing has no page: the load names it, and the reader, which finds
// the text's end before any page, adds nothing.
TEST_F(ScenarioDrawTest, AFileOfTagsAloneIsNamedOnceAsHavingNoPage) {
  const std::string none = "CScenarioDraw::LoadScenarioでs.htmlにページがない";
  const struct {
    std::string markup;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {none}},
      {"<html><body></body></html>", {none}},
      {"<!-- only a note -->\r\n", {none}},
      {"<head><title>t</title></head>\r\n<BGCG 1>", {none}},
      {"<BGCG 1><HR>\r\n<if result == 1><BGCG 2><else><BGCG 3><endif><HR>\r\n<BGCG 4>", {none}},
      // A character anywhere is a page.
      {"<BGCG 1><HR>\r\n<if result == 1>a<endif><HR>", {}},
      {"<BGCG 1>&amp;<HR>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    LogTail log;
    Load(c.markup);
    for (int page = 0; page < 4; ++page) d.NextMessage();
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

TEST_F(ScenarioDrawTest, AutoPlayAndSkipShowThePageAtOnce) {
  ASSERT_EQ(Load("<AUTOPLAY 60>abc<HR>"), 0);
  Frame();
  EXPECT_TRUE(d.m_bPageEnd);
  ASSERT_EQ(Load("abc<HR>def<HR>"), 0);
  d.SetSkip(true);
  d.OnMove(&target);
  EXPECT_TRUE(d.m_bPageEnd);
}

TEST_F(ScenarioDrawTest, TextEndWaitsForRunningTransitions) {
  ASSERT_EQ(Load("a<HR>"), 0);
  EXPECT_EQ(d.NextMessage(), 2);
  ASSERT_EQ(Load("<BGCG 1 0>a<HR>"), 0);
  Frame();
  ASSERT_EQ(d.m_BGFade.Get(), 16);
  EXPECT_EQ(d.NextMessage(), 0);
  EXPECT_TRUE(d.m_bWaitFade);
  EXPECT_EQ(d.NextMessage(), 0);
  int frames = 1;
  while (Frame() == 0 && frames < 40) ++frames;
  EXPECT_EQ(frames, 15);  // fifteen more steps of 16 to phase 256
}

TEST_F(ScenarioDrawTest, PhaseOfAnElementWithoutPictureDoesNotHoldTheEnd) {
  ASSERT_EQ(Load("<BGCG 1 0>a<HR>"), 0);
  Frame();
  ASSERT_EQ(Load("a<HR>"), 0);  // the phase stays where the last file left it
  EXPECT_NE(d.m_BGFade.Get(), 256);
  EXPECT_TRUE(d.IsFadeEnd());
  EXPECT_EQ(d.NextMessage(), 2);
}

TEST_F(ScenarioDrawTest, FailedLoadLeavesNoTextToRead) {
  ASSERT_EQ(Load("<BGCG 1>a<HR>b<HR>"), 0);
  EXPECT_EQ(d.LoadScenario("missing.html"), 1);
  EXPECT_EQ(d.ReadNextPage(), 2);
  EXPECT_EQ(d.NextMessage(), 2);
  EXPECT_TRUE(d.GetTextDraw()->m_vCommands.empty());
  Frame();
  // Names from data stay inside the program's folder.
  EXPECT_EQ(d.LoadScenario("../outside.html"), 1);
  EXPECT_NE(ErrorLog.GetLastMessage().find(SJ("拒否")), std::string::npos);
  EXPECT_EQ(d.SetConfigFile("../outside.txt"), 1);
}

TEST_F(ScenarioDrawTest, JumpLabelFindsTheLabelledPage) {
  ASSERT_EQ(Load("a<HR><JUMPLABEL here>b<HR><JUMPLABEL \"two words\">c<HR>d<HR>"), 0);
  EXPECT_EQ(d.JumpLabel("two words"), 0);
  d.NextMessage();
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 1u);
  EXPECT_EQ(d.JumpLabel("here"), 1);
  ASSERT_EQ(Load("a<HR><JUMPLABEL here>b<HR>"), 0);
  EXPECT_EQ(d.JumpLabel("here"), 0);
}

TEST_F(ScenarioDrawTest, BacklogPagesAreShownAndLeftOnAdvance) {
  EXPECT_EQ(d.SeekPage(1), 1);
  ASSERT_EQ(Load("<BGCG 1>ab<HR><BGCG 2>c<HR>def<HR>"), 0);
  d.NextMessage();
  ASSERT_EQ(d.GetBackLog()->GetPageCount(), 2);
  EXPECT_EQ(d.SeekPage(1), 0);
  EXPECT_TRUE(d.GetBackLog()->IsBrowsing());
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 2u);
  EXPECT_EQ(d.GetBG(), 2);  // tags of a backlog page do not run again
  d.NextMessage();
  EXPECT_FALSE(d.GetBackLog()->IsBrowsing());
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 1u);  // back on the current page, shown whole
  EXPECT_EQ(d.GetTypeWriterPos(), 0x3FFFFFFF);
  d.NextMessage();
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 3u);
}

TEST_F(ScenarioDrawTest, RightButtonEndsSkipThenHidesTheScene) {
  ASSERT_EQ(Load("a<HR>b<HR>c<HR>d<HR>e<HR>"), 0);
  d.SetSkip(true);
  Frame(0, 0, 0);
  Frame(0, 0, 1);
  EXPECT_FALSE(d.IsSkip());
  EXPECT_TRUE(d.m_bShowScene);
  Frame(0, 0, 0);
  Frame(0, 0, 1);
  EXPECT_FALSE(d.m_bShowScene);
  Frame(0, 0, 0);
  EXPECT_EQ(target.Count('A'), 0);  // only the background
  PressKey(1, true);
  Frame();
  EXPECT_FALSE(d.m_bShowScene);  // key 6 does not return
  PressKey(1, false);
  Frame(0, 0, 2);
  EXPECT_TRUE(d.m_bShowScene);
}

TEST_F(ScenarioDrawTest, ClickCompletesThenAdvancesAndGuardHidesClicks) {
  ASSERT_EQ(Load("abcdef<HR>gh<HR>"), 0);
  mouse->SetGuardCount(3);
  Frame(0, 0, 2);
  Frame(0, 0, 0);
  EXPECT_LT(d.GetTypeWriterPos(), 6);
  Frame(0, 0, 0);
  Frame(0, 0, 2);  // completes the page
  EXPECT_EQ(d.GetTypeWriterPos(), 0x3FFFFFFF);
  Frame(0, 0, 0);
  Frame(0, 0, 2);  // advances
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 2u);
}

TEST_F(ScenarioDrawTest, AutoPlayAdvancesEverySetNumberOfFrames) {
  ASSERT_EQ(Load("<AUTOPLAY 60>a<HR>b<HR>c<HR>d<HR>"), 0);
  std::vector<int> advances;
  const char* page = d.GetTextDraw()->m_Source.m_lpCur;
  for (int frame = 1; frame <= 125; ++frame) {
    Frame();
    if (d.GetTextDraw()->m_Source.m_lpCur != page) {
      advances.push_back(frame);
      page = d.GetTextDraw()->m_Source.m_lpCur;
    }
  }
  EXPECT_EQ(advances, (std::vector<int>{60, 120}));
}

TEST_F(ScenarioDrawTest, DemoPlayAdvancesAndPausesWhileTheBacklogIsBrowsed) {
  ASSERT_EQ(Load("<DEMOPLAY 30>a<HR>b<HR>c<HR>d<HR>"), 0);
  std::vector<int> advances;
  const char* page = d.GetTextDraw()->m_Source.m_lpCur;
  for (int frame = 1; frame <= 65; ++frame) {
    if (frame == 40) d.GetBackLog()->SetBrowsing(true);
    if (frame == 45) d.GetBackLog()->SetBrowsing(false);
    Frame();
    if (d.GetTextDraw()->m_Source.m_lpCur != page) {
      advances.push_back(frame);
      page = d.GetTextDraw()->m_Source.m_lpCur;
    }
  }
  EXPECT_EQ(advances, (std::vector<int>{30, 65}));
}

TEST_F(ScenarioDrawTest, HoldingTheButtonRepeatsOnceTheNextMarkTurns) {
  ASSERT_EQ(Config("#mes_next 0 0 16\r\n"), 0);
  ASSERT_EQ(Load("a<HR>b<HR>c<HR>d<HR>"), 0);
  Frame(0, 0, 0);
  Frame(0, 0, 0);
  ASSERT_TRUE(d.m_bPageEnd);
  Frame(0, 0, 2);  // a click advances and arms the repeat
  int frames = 0;
  const char* page = d.GetTextDraw()->m_Source.m_lpCur;
  while (d.GetTextDraw()->m_Source.m_lpCur == page && frames < 30) {
    Frame(0, 0, 2);
    ++frames;
  }
  EXPECT_GT(frames, 2);
  EXPECT_LT(frames, 30);
}

TEST_F(ScenarioDrawTest, CtrlShowsEachPageWholeAndAdvances) {
  ASSERT_EQ(Load("abcdef<HR>g<HR>h<HR>i<HR>"), 0);
  PressKey(29, true);
  int pages = 0;
  const char* page = d.GetTextDraw()->m_Source.m_lpCur;
  for (int i = 0; i < 6; ++i) {
    Frame();
    if (d.GetTextDraw()->m_Source.m_lpCur != page) ++pages, page = d.GetTextDraw()->m_Source.m_lpCur;
  }
  EXPECT_EQ(pages, 3);
}

TEST_F(ScenarioDrawTest, ChoiceClickStoresTheResultAndAdvances) {
  ASSERT_EQ(Config("#mes_xy 100 300\r\n"), 0);
  ASSERT_EQ(Load("<Select 0>ab</Select 0><BR><Select 1>cd</Select 1><HR>next<HR>"), 0);
  ASSERT_TRUE(d.m_bSelect);
  d.SetSkip(true);
  const RECT second = d.GetTextDraw()->m_vItems[2];
  const int x = 100 + second.left + 1, y = 300 + second.top + 1;
  Frame(0, 0, 0);
  EXPECT_FALSE(d.IsSkip());  // a pending choice ends skip mode
  Frame(0, 0, 0);
  EXPECT_GE(d.GetTypeWriterPos(), 4);  // the page skip showed whole is not typed again
  for (int i = 0; i < 4; ++i) Frame(0, 0, 0);
  EXPECT_FALSE(d.m_bPageEnd);
  EXPECT_EQ(target.Count('F'), 1);  // the first choice is highlighted
  Frame(x, y, 0);
  EXPECT_EQ(d.m_nSelect, 1);
  Frame(x, y, 2);
  EXPECT_EQ(d.m_nSelectResult, 1);
  EXPECT_EQ(*d.GetTextDraw()->GetSelectList()[0], 1);
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 4u);  // "next"
}

TEST_F(ScenarioDrawTest, ChoiceWithoutItemsDoesNotHoldThePage) {
  ASSERT_EQ(Load("<Select 0>a<HR>b<HR>"), 0);
  EXPECT_FALSE(d.m_bSelect);
}

TEST_F(ScenarioDrawTest, PictureStackIsDrawnInOrder) {
  ASSERT_EQ(Config("#NamePlate 5 6\r\n#FaceMark 0 7 8\r\n"), 0);
  ASSERT_EQ(Load("<BGCG 1><LayerCG 0 2><StandCharaIn 1 1><FGCG 3><NamePlate 0><FaceMark 0 1>a<HR>"), 0);
  bg->planes[3]->h = 100;
  Frame();
  ASSERT_GE(target.ops.size(), 6u);
  EXPECT_EQ(target.ops[0].kind, 'O');
  EXPECT_EQ(target.ops[0].id, 1);
  EXPECT_EQ(target.ops[1].id, 2);  // layer 0
  EXPECT_EQ(target.ops[2].id, 101);
  EXPECT_EQ(target.ops[2].x, 170);  // a 300-wide character centred on 320
  EXPECT_EQ(target.ops[3].id, 3);
  EXPECT_EQ(target.ops[3].y, 380);  // the foreground stands on the bottom
  EXPECT_EQ(target.ops[4].id, 300);
  EXPECT_EQ(target.ops[4].x, 5);
  EXPECT_EQ(target.ops[5].kind, 'B');
  EXPECT_EQ(target.ops[5].id, 201);
}

TEST_F(ScenarioDrawTest, BackgroundChangeDrawsTheOldOneUnderTheTransition) {
  ASSERT_EQ(Load("<BGCG 1>a<HR><BGCG 2 0>b<HR>"), 0);
  d.NextMessage();
  d.m_bWindowOpen = false;
  int oldDrawn = 0;
  for (int i = 0; i < 20; ++i) {
    Frame();
    for (const auto& op : target.ops) oldDrawn += op.kind == 'O' && op.id == 1;
  }
  EXPECT_EQ(oldDrawn, 15);
  EXPECT_EQ(target.ops.back().id, 2);
}

TEST_F(ScenarioDrawTest, ScrollingLayerWrapsAfterTenFrames) {
  ASSERT_EQ(Load("<LayerCG 0 1 0 0 0 1>a<HR>"), 0);
  d.m_bWindowOpen = false;
  std::vector<int> xs;
  for (int i = 0; i < 11; ++i) {
    Frame();
    xs.push_back(target.ops[1].x);
  }
  EXPECT_EQ(xs[1], 64);
  EXPECT_EQ(xs[9], 576);
  EXPECT_EQ(xs[10], 0);
}

TEST_F(ScenarioDrawTest, LayerWithTransitionComesIn) {
  ASSERT_EQ(Load("<LayerCG 0 1 0>a<HR>"), 0);
  EXPECT_EQ(d.m_aLayerFade[0].Get(), 256);
  ASSERT_EQ(Load("<LayerCG 0 1 5>a<HR>"), 0);
  for (int i = 0; i < 16; ++i) Frame();
  EXPECT_EQ(d.m_aLayerFade[0].Get(), 256);
}

TEST_F(ScenarioDrawTest, NextMarkPicksItsPictureByTheButtonCount) {
  ASSERT_EQ(Config("#mes_next 10 20 32\r\n"), 0);
  ASSERT_EQ(Load("a<HR>b<HR>"), 0);
  std::vector<int> shown;
  for (int i = 0; i < 40; ++i) {
    Frame();
    for (const auto& op : target.ops) {
      if (op.x == 10 && op.y == 20) shown.push_back(op.id - 1000);
    }
  }
  ASSERT_FALSE(shown.empty());
  for (int e : {12, 13, 14, 15}) EXPECT_NE(std::find(shown.begin(), shown.end(), e), shown.end()) << e;
}

TEST_F(ScenarioDrawTest, EffectSlotsMoveTheirLevelWithOrWithoutAnEffect) {
  struct Effect : CScreenEffect {
    int OnDraw(CAbstractPlane*, int level) override { return drawn.push_back(level), 0; }
    int OnMove(CAbstractPlane*, int level) override { return moved.push_back(level), 0; }
    std::vector<int> drawn, moved;
  };
  struct Factory : CScreenEffectFactory {
    CScreenEffect* CreateEffect(int kind) override { return kind == 1 ? (last = new Effect) : nullptr; }
    Effect* last = nullptr;
  };
  auto* factory = new Factory;
  d.SetEffectFactory(CRingPtr<CScreenEffectFactory>(factory));
  ASSERT_EQ(Load("<EFFECTON 9 1 0 10 4><EFFECTON 2 7 0 3>a<HR>"), 0);
  ASSERT_NE(factory->last, nullptr);
  Frame();
  Frame();
  EXPECT_EQ(factory->last->moved, (std::vector<int>{0, 4}));
  EXPECT_EQ(factory->last->drawn, (std::vector<int>{4, 8}));
  EXPECT_EQ(d.m_aEffectSlot[2].m_Level.Get(), 2);  // no effect, yet the level moves
  d.ResetEffects();
  EXPECT_FALSE(d.m_aEffectSlot[9].m_bActive);
}

// EFFECTBG hands the effect its picture once; the frames do not hand it again (the
// cross-fade copies a whole screen each time it gets one).
TEST_F(ScenarioDrawTest, EffectGetsItsBackgroundPictureOnlyFromEffectBG) {
  struct Effect : CScreenEffect {
    int OnDraw(CAbstractPlane*, int) override { return 0; }
    int OnMove(CAbstractPlane*, int) override { return 0; }
    void SetSource(CAbstractPlane* plane) override { sources.push_back(plane); }
    std::vector<CAbstractPlane*> sources;
  };
  struct Factory : CScreenEffectFactory {
    CScreenEffect* CreateEffect(int) override { return last = new Effect; }
    Effect* last = nullptr;
  };
  auto* factory = new Factory;
  d.SetEffectFactory(CRingPtr<CScreenEffectFactory>(factory));
  ASSERT_EQ(Load("<EFFECTON 2 7 0 255 8><EFFECTBG 2 5>a<HR>"), 0);
  ASSERT_NE(factory->last, nullptr);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(factory->last->sources, (std::vector<CAbstractPlane*>{bg->planes[5].get()}));
  EXPECT_EQ(d.m_aEffectSlot[2].m_nPicture, 5);
}

// A background that cannot be fetched leaves the plane as it is; one fetched but not loaded
// clears it.
TEST_F(ScenarioDrawTest, MissingBackgroundsLeaveOrClearThePlane) {
  bg->planes[3].reset();
  bg->planes[4]->loaded = false;
  const struct {
    const char* page;
    int clears;
  } cases[] = {{"<BGCG 3>a<HR>", 0}, {"<BGCG 4>a<HR>", 1}, {"<BGCG 2>a<HR>", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_EQ(Load(c.page), 0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(target.Count('C'), c.clears);
  }
}

TEST_F(ScenarioDrawTest, CacheAgeingFollowsItsEightPhases) {
  for (int i = 0; i < 64; ++i) d.AgeCache();
  EXPECT_EQ(bg->ages, 1);
  EXPECT_EQ(chara->ages, 1);
  EXPECT_EQ(face->ages, 1);
  EXPECT_EQ(name->ages, 1);
  d.ReleaseCache();
  EXPECT_EQ(bg->releases, 1);
}

TEST_F(ScenarioDrawTest, MessageButtonsActOnTheDrawer) {
  CMessageSkipButton skip(&d);
  d.SetSkipEnable(false);
  skip.OnClick();
  EXPECT_FALSE(d.IsSkip());
  d.SetSkipEnable(true);
  skip.OnClick();
  EXPECT_TRUE(d.IsSkip());
  skip.GetPlane(false);
  EXPECT_TRUE(skip.IsOn());
  skip.OnClick();
  EXPECT_FALSE(d.IsSkip());

  CMessageHideButton hide(&d);
  hide.OnClick();
  EXPECT_FALSE(d.m_bShowScene);

  ASSERT_EQ(Load("ab<HR>c<HR>d<HR>"), 0);
  d.NextMessage();
  CMessageBackLogButton back(&d);
  back.GetPlane(false);
  EXPECT_FALSE(back.IsOn());
  back.OnClick();
  EXPECT_TRUE(d.GetBackLog()->IsBrowsing());
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 2u);
  back.GetPlane(false);
  EXPECT_TRUE(back.IsOn());
}

// The backlog button is drawn plainly only while a click on it shows a page; otherwise it
// is drawn faded, even under a press, and the click changes nothing.
TEST_F(ScenarioDrawTest, TheBacklogButtonIsFadedWhileThereIsNoOlderPage) {
  ASSERT_EQ(Config("#mes_buttonB 300 400 1\n"), 0);
  ASSERT_EQ(Load("ab<HR>c<HR>d<HR>"), 0);
  // How the button (pictures 4 to 7 of the list) was drawn in the last frame.
  auto drawn = [this]() {
    std::string kinds;
    for (const DrawLogPlane::Op& op : target.ops)
      if (op.id >= 1004 && op.id <= 1007 && op.x == 300 && op.y == 400) kinds += op.kind + std::to_string(op.id - 1000);
    return kinds;
  };
  // The game's frame: drawing (where the buttons take their clicks) before the logic.
  auto frame = [this](int mx, int my, int buttonsDown) {
    mouse->Step(mx, my, buttonsDown);
    keys->Update();
    target.ops.clear();
    d.OnDraw(&target);
    d.OnMove(&target);
    d.OnInput();
  };
  frame(0, 0, 0);
  EXPECT_EQ(drawn(), "B4") << "only the page on screen";
  // A press and release on it: nothing to show, nothing pressed, the page stays.
  frame(310, 410, 0);
  frame(310, 410, 2);
  EXPECT_EQ(drawn(), "B4");
  frame(310, 410, 0);
  EXPECT_FALSE(d.GetBackLog()->IsBrowsing());
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 2u);

  d.NextMessage();
  frame(0, 0, 0);
  EXPECT_EQ(drawn(), "A4") << "a page before the one on screen";
  frame(310, 410, 0);
  frame(310, 410, 2);
  EXPECT_EQ(drawn(), "A5");
  frame(310, 410, 0);
  EXPECT_TRUE(d.GetBackLog()->IsBrowsing());
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 2u);
  // At the oldest page the log stays open (its on picture) but cannot go further back.
  frame(0, 0, 0);
  EXPECT_EQ(drawn(), "B4");
}

// While a background comes in through a transition, the page's window, buttons and text
// wait: nothing is drawn over the picture, nothing is typed, and the decide key turns no page.
TEST_F(ScenarioDrawTest, TheWindowWaitsForTheBackgroundToComeIn) {
  ASSERT_EQ(Config("#mes_buttonX 300 400 1\n"), 0);
  struct Case {
    const char* what;
    const char* markup;
    bool skip;
    int held;  // frames without the window
  } cases[] = {
      {"a transition of step 16", "<BGCG 1 5>ab<HR>c<HR>", false, 15},
      {"a transition of step 64", "<BGCG 1 5 64>ab<HR>c<HR>", false, 3},
      {"a background after another", "<BGCG 2>x<HR><BGCG 1 5 64>ab<HR>c<HR>", false, 3},
      {"no transition", "<BGCG 1>ab<HR>c<HR>", false, 0},
      // A step back of -n moves one unit every n frames: the picture comes in slowly, and is
      // waited for up to kWindowHoldFrames, so that the lowest step holds no page for good.
      {"a step back of 1", "<BGCG 1 5 -1>ab<HR>c<HR>", false, 255},
      {"a step back of 2", "<BGCG 1 5 -2>ab<HR>c<HR>", false, CScenarioDraw::kWindowHoldFrames - 1},
      {"a step back of 3", "<BGCG 1 5 -3>ab<HR>c<HR>", false, CScenarioDraw::kWindowHoldFrames - 1},
      {"the lowest step", "<BGCG 1 5 -2147483648>ab<HR>c<HR>", false, CScenarioDraw::kWindowHoldFrames - 1},
      // The count starts with its own background, not with one before it still coming in.
      {"a step back after another", "<BGCG 2 5 -2147483648>x<HR><BGCG 1 5 -2147483648>ab<HR>c<HR>", false,
       CScenarioDraw::kWindowHoldFrames - 1},
      {"a picture past the list", "<BGCG 9 5>ab<HR>c<HR>", false, 0},
      {"no background", "ab<HR>c<HR>", false, 0},
      {"skip", "<BGCG 1 5>ab<HR>c<HR>", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Load(c.markup), 0);
    if (std::string(c.markup).rfind("<BGCG 2", 0) == 0) {
      // The first background may still be coming in when the second page is read.
      for (int i = 0; i < CScenarioDraw::kWindowHoldFrames + 10; ++i) Frame();
      d.NextMessage();
    }
    d.SetSkip(c.skip);
    int held = 0;
    for (int frame = 0; frame < CScenarioDraw::kWindowHoldFrames + 40; ++frame) {
      // The decide key tapped every other frame.
      PressKey(28, frame % 2 == 0);
      Frame();
      bool window = false;
      for (const DrawLogPlane::Op& op : target.ops) window |= op.id == 900 || op.id == 1000;
      if (window) break;
      ++held;
      EXPECT_TRUE(d.IsWindowHeld());
      EXPECT_EQ(d.GetTypeWriterPos(), 0);
      EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 2u);
    }
    PressKey(28, false);
    EXPECT_EQ(held, c.held);
    EXPECT_FALSE(d.IsWindowHeld());
    if (!c.skip) EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 2u) << "the page waited for is still on screen";
  }
}

TEST_F(ScenarioDrawTest, DebugLabelsOnlyForMissingPictures) {
  ASSERT_EQ(Load("<BGCG 1><StandCharaIn 9 2><NamePlate 1>a<HR>"), 0);
  target.ops.clear();
  d.DrawDebugInfo(&target);
  int labels = 0;
  for (const auto& op : target.ops) labels += op.kind == 'A' ? 1 : 0;
  EXPECT_LE(labels, 1);  // only the character numbered past its list, when a font draws
  for (const auto& op : target.ops) EXPECT_EQ(op.y, 96);
}

TEST_F(ScenarioDrawTest, SoundNumbersOutsideTheListsPlayNothing) {
  d.BGMPlay(5, false);  // no music list: nothing plays, the number is kept
  EXPECT_EQ(d.GetBGM(), 5);
  EXPECT_FALSE(d.IsBGMLoop());
  d.BGMStop();
  EXPECT_EQ(d.GetBGM(), -1);
  d.VoicePlay(3);
  EXPECT_FALSE(d.IsVoicePlay(3));
  d.SEPlay(-4, 0, 0);
  d.SEStop(7);
}

}  // namespace

namespace {

// Lays pages out with the real fonts into a text plane of the page's own size.
class SizedTextDraw : public ReaderTextDraw {
 public:
  CFastPlane* GetPlane() override { return plane.get(); }
  int CreatePlane(int w, int h) override {
    plane = std::make_unique<PicturePlane>(900, w, h);
    return 0;
  }
  std::unique_ptr<PicturePlane> plane;
};

TEST_F(ScenarioDrawTest, APageTallerThanItsWindowIsLoggedOnceWithItsFirstLine) {
  d.SetTextDraw(CRingPtr<CTextDraw>(new SizedTextDraw));
  // Lines 36 pixels apart from y = 372, in a window part whose bottom is 448.
  struct Case {
    const char* layout;  // more layout lines
    const char* markup;
    const char* log;  // "" none
  };
  const Case cases[] = {
      {"", "a<BR>b<HR>", ""},
      {"", "\r\na<BR>b<BR>c<HR>", "CScenarioDraw::OnDrawでs.htmlの2行目からのページがメッセージウィンドウに入りきらない(下に24ピクセル)"},
      // A button below the text and under its columns leaves only the room above it.
      {"#mes_buttonX 44 420 1\r\n", "a<BR>b<HR>", "CScenarioDraw::OnDrawでs.htmlの1行目からのページがメッセージウィンドウに入りきらない(下に16ピクセル)"},
      // One beside the text takes nothing from it.
      {"#mes_buttonX 600 420 1\r\n", "a<BR>b<HR>", ""},
      // Each line against what is below it: a short last line beside the button the long
      // line above passes over fits; a long last line under it does not.
      {"#mes_buttonX 300 420 1\r\n", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<BR>b<HR>", ""},
      {"#mes_buttonX 300 420 1\r\n", "b<BR>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<HR>",
       "CScenarioDraw::OnDrawでs.htmlの1行目からのページがメッセージウィンドウに入りきらない(下に16ピクセル)"},
      // The first page starts where its text does, past the head and comments.
      {"", "<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<!-- c -->\r\na<BR>b<BR>c<HR>",
       "CScenarioDraw::OnDrawでs.htmlの7行目からのページがメッセージウィンドウに入りきらない(下に24ピクセル)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    ASSERT_EQ(Config(std::string("#mes_xy 44 372\r\n#mes_fontsize 20\r\n#mes_Height 8\r\n#mes_width 540\r\n") +
                     c.layout),
              0);
    d.m_vMesParts.push_back(CRingPtr<CAbstractPlane>(new PicturePlane(1, 608, 100)));
    d.m_vMesPartsX.push_back(16);
    d.m_vMesPartsY.push_back(348);
    std::remove("ErrorLog.txt");
    Load(c.markup);
    for (int i = 0; i < 3; ++i) Frame();
    const std::string log = dir.read("ErrorLog.txt");
    if (*c.log == '\0') {
      EXPECT_EQ(log, "");
    } else {
      const std::string line = SJ(c.log);
      EXPECT_NE(log.find(line), std::string::npos) << SjisToUtf8(log);
      EXPECT_EQ(log.find(line), log.rfind(line)) << "logged more than once";
    }
  }
}

// A page too large for a character plane is one mistake: the layout that cuts it names it,
// with the line its text starts on, and the window it overflows adds nothing; nor does the
// page laid out again or read back in the backlog.
TEST_F(ScenarioDrawTest, APageTheLayoutCutsIsOneLineWithTheLineItsTextStartsOn) {
  d.SetTextDraw(CRingPtr<CTextDraw>(new SizedTextDraw));
  ASSERT_EQ(Config("#mes_xy 44 372\r\n#mes_fontsize 20\r\n#mes_Height 8\r\n"), 0);
  std::string tall = "a<HR>\r\n\r\n";
  for (int i = 0; i < 200; ++i) tall += "a<BR>";
  Load(tall + "<HR>b<HR>");
  LogTail log;
  d.NextMessage();
  for (int i = 0; i < 3; ++i) Frame();
  d.SeekPosition(0);
  d.NextMessage();
  Frame();
  d.NextMessage();
  Frame();
  d.SeekPage(1);
  Frame();
  EXPECT_THAT(log.Lines(), ::testing::ElementsAre(::testing::StartsWith(
                               "CTextDraw::LayoutPageでs.htmlの3行目からのページが大きすぎるので")));
}

// What the file leaves open at its end is named when it is loaded, with its line, once
// however its pages are read: an "<if " whichever branch runs (the reader adds nothing when a
// false branch reaches the end), "<FONT" tags once a line of the file.
TEST_F(ScenarioDrawTest, WhatTheFileLeavesOpenIsNamedOnceALineWhicheverBranchRuns) {
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "<FONT color=\"#ff0000\">";
  struct Case {
    std::string markup;
    std::vector<std::string> lines;
  };
  const std::string unclosed = "CScenarioDraw::LoadScenarioでs.htmlの2行目の条件に<endif>がない";
  const Case cases[] = {
      // The condition holds, and does not.
      {"a<HR>\r\n<if result != 1>b<HR>c<HR>", {unclosed}},
      {"a<HR>\r\n<if result == 1>b<HR>c<HR>", {unclosed}},
      // A true branch whose "<else>" then skips to the end.
      {"a<HR>\r\n<if 1>b<else>c<HR>d<HR>", {unclosed}},
      // The outer one is open; the inner one is closed.
      {"a<HR>\r\n<if result != 1>b<if result == 1>c<endif><HR>d<HR>", {unclosed}},
      // Two left open are two mistakes, the inner one false.
      {"a<HR>\r\n<if result != 1>b\r\n<if result == 1>c<HR>d<HR>",
       {unclosed, "CScenarioDraw::LoadScenarioでs.htmlの3行目の条件に<endif>がない"}},
      // Closed, or only in a comment.
      {"a<HR>\r\n<if result == 1>b<else>c<endif><HR>d<HR>", {}},
      {"a<HR>\r\n<!-- <if 1> -->b<HR>", {}},
      {"a<HR>\r\n" + fifty + "b<HR>c<HR>",
       {"CScenarioDraw::LoadScenarioでs.htmlの2行目の<FONT>がファイルの終わりまで閉じられていない"}},
      {"a<HR>\r\n" + fifty + "\r\n" + fifty + "b<HR>c<HR>",
       {"CScenarioDraw::LoadScenarioでs.htmlの2行目の<FONT>がファイルの終わりまで閉じられていない",
        "CScenarioDraw::LoadScenarioでs.htmlの3行目の<FONT>がファイルの終わりまで閉じられていない"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    LogTail log;
    Load(c.markup);
    // Every page, then every page again from the start.
    for (int pass = 0; pass < 2; ++pass) {
      for (int page = 0; page < 4; ++page) d.NextMessage();
      d.SeekPosition(0);
    }
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

// A list argument that is no number is named by its own place in the tag, not by the place
// of the last number before it.
TEST_F(ScenarioDrawTest, AListArgumentThatIsNoNumberIsNamedByItsPlace) {
  const struct {
    const char* tag;
    int place;
  } cases[] = {{"AUTOPLAY x", 1}, {"AUTOPLAY 5,x", 2}, {"AUTOPLAY 5,6,x", 3}, {"DEMOPLAY 5 6 x 7", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    LogTail log;
    Load(std::string("<") + c.tag + ">a<HR>");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"CScenarioDraw::ReadNextPageでs.htmlの1行目の<" + std::string(c.tag) +
                                                    ">の" + std::to_string(c.place) + "番目が数でない"});
  }
}

// A tag may be closed on a later line: it runs, and its arguments are read over the line end.
TEST_F(ScenarioDrawTest, ATagClosedOnALaterLineRunsAndIsNoMistake) {
  std::remove("ErrorLog.txt");
  Load("<StandCharaIn 2\r\n 1>a<HR>");
  EXPECT_EQ(d.GetStandChara(1), 2);
  EXPECT_EQ(dir.read("ErrorLog.txt"), "");
}

// The lines of the error log, without their time, in UTF-8.
std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> out;
  for (size_t p = 0, e; p < log.size(); p = e + 1) {
    e = std::min(log.find('\n', p), log.size());
    std::string line = log.substr(p, e - p);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t at = line.find(" : ");
    if (!line.empty()) out.push_back(SjisToUtf8(at == std::string::npos ? line : line.substr(at + 3)));
  }
  return out;
}

// A number past the int range is named once, as written, where the tag's check reads it,
// on whatever line of the tag it stands; the int it was held at is then no number of its
// own to complain of. Another bad number of the tag, or the same int written in another
// tag, still is.
TEST_F(ScenarioDrawTest, ANumberPastTheIntRangeIsNamedOnceOnWhateverLineOfItsTagItStands) {
  const std::string past = "CScenarioDraw::ReadNextPageでs.htmlの";
  const std::string bad = "CScenarioDraw::ExecuteEngineCommandでs.htmlの";
  struct Case {
    const char* markup;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"<NamePlate 99999999999>a<HR>", {past + "1行目のNamePlateの1番目の数99999999999がintの範囲外"}},
      {"<NamePlate\r\n99999999999>a<HR>", {past + "1行目のNamePlateの1番目の数99999999999がintの範囲外"}},
      {"\r\n<StandCharaIn 2\r\n\r\n -99999999999>a<HR>",
       {past + "2行目のStandCharaInの2番目の数-99999999999がintの範囲外"}},
      {"<LayerCG 99\r\n4294967296>a<HR>",
       {past + "1行目のLayerCGの2番目の数4294967296がintの範囲外", bad + "1行目のLayerCGの番号99が範囲外"}},
      {"<NamePlate\r\n99999999999><LayerCG 2147483647 1>a<HR>",
       {past + "1行目のNamePlateの1番目の数99999999999がintの範囲外", bad + "2行目のLayerCGの番号2147483647が範囲外"}},
      // Read again from its page's start, the page adds nothing.
      {"<FaceMark 0\r\n-2147483649>a<HR>", {past + "1行目のFaceMarkの2番目の数-2147483649がintの範囲外"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    std::remove("ErrorLog.txt");
    Load(c.markup);
    d.SeekPosition(0);
    EXPECT_EQ(LogLines(dir.read("ErrorLog.txt")), c.log);
  }
}

// A second "<else>" of one "<if ": whichever branch runs, the text behind it up to the
// "<endif>" is skipped, so the reader, which never reaches it after a true branch, cannot
// name it. The load names it, with its own line, once however the pages are read again.
TEST_F(ScenarioDrawTest, ASecondElseOfOneIfIsNamedAtLoadOnceWhicheverBranchRuns) {
  const std::string second = "CScenarioDraw::LoadScenarioでs.htmlの3行目の<else>は同じ<if>の二つ目の<else>で、<endif>まで読まれない";
  struct Case {
    std::string markup;
    size_t items;  // on the second page
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // The condition holds ("b"), and does not ("c"): "d" is read in neither.
      {"a<HR>\r\n<if result != 1>b<else>c\r\n<else>d<endif>e<HR>f<HR>", 2, {second}},
      {"a<HR>\r\n<if result == 1>b<else>c\r\n<else>d<endif>e<HR>f<HR>", 2, {second}},
      // A third is the same mistake.
      {"a<HR>\r\n<if result == 1>b<else>c\r\n<else>d<else>x<endif>e<HR>f<HR>", 2, {second}},
      // Two mistakes: an "<if " never closed has its own line.
      {"a<HR>\r\n<if 1>b<else>c\r\n<else>d<HR>f<HR>", 1,
       {second, "CScenarioDraw::LoadScenarioでs.htmlの2行目の条件に<endif>がない"}},
      // One "<else>" to each "<if ", nested either way; one in a comment.
      {"a<HR>\r\n<if 1>b<if result == 1>c<else>d<endif><else>x<endif>e<HR>f<HR>", 3, {}},
      {"a<HR>\r\n<if result == 1>b<else>c<if 1>d<else>x<endif><endif>e<HR>f<HR>", 3, {}},
      {"a<HR>\r\n<if result == 1>b<else>c<!-- <else> -->d<endif>e<HR>f<HR>", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    LogTail log;
    Load(c.markup);
    d.NextMessage();
    EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), c.items);
    // Every page, again from the start, and back in the backlog.
    for (int page = 0; page < 3; ++page) d.NextMessage();
    d.SeekPosition(0);
    d.NextMessage();
    d.SeekPage(1);
    d.GetBackLog()->SetBrowsing(false);
    d.GetBackLog()->Clear();
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

// A choice whose tags do not pair is no choice: its text shows as plain text. The page names
// it once, with its line, however often it is laid out or read back; a choice closed by
// another number is one mistake. Correct choices work as ever and say nothing.
TEST_F(ScenarioDrawTest, AChoiceWhoseTagsDoNotPairIsNamedOnceWithItsLine) {
  ASSERT_EQ(Config("#mes_xy 100 300\r\n"), 0);
  const std::string layout = "CTextDraw::LayoutPageでs.htmlの";
  struct Case {
    std::string markup;
    bool select;  // the first page holds a choice
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"<Select 1>ab</Select 2><HR>c<HR>", false, {layout + "1行目の<Select 1>が</Select 2>で閉じられている"}},
      {"\r\n<Select 0>ab\r\n</Select 1><HR>c<HR>", false, {layout + "2行目の<Select 0>が3行目の</Select 1>で閉じられている"}},
      {"x\r\n<Select 0>ab<HR>c<HR>", false, {layout + "2行目の<Select 0>がページの終わりまで</Select 0>で閉じられていない"}},
      {"ab\r\n</Select 0><HR>c<HR>", false, {layout + "2行目の</Select 0>に対応する<Select 0>がない"}},
      {"a</Select 0>b<Select 0>c<HR>d<HR>", false, {layout + "1行目の</Select 0>が<Select 0>より前にある"}},
      // The second choice closed by the first one's number; the first still works.
      {"<Select 0>ab</Select 0><BR><Select 1>cd</Select 0><HR>c<HR>", true,
       {layout + "1行目の<Select 1>がページの終わりまで</Select 1>で閉じられていない"}},
      // On a later page, its own line.
      {"a<HR>\r\n<Select 1>ab</Select 2><HR>c<HR>", false, {layout + "2行目の<Select 1>が</Select 2>で閉じられている"}},
      // Correct menus.
      {"<Select 0>ab</Select 0><BR><Select 1>cd</Select 1><HR>next<HR>", true, {}},
      {"<Select 1>ab</Select 1><BR><Select 0>cd</Select 0><HR>next<HR>", true, {}},
      {"<if result == 1><Select 0>ab</Select 0><else><Select 0>cd</Select 0><endif><HR>next<HR>", true, {}},
      // A page the end of the file cuts off is never shown: that is its one line.
      {"a<HR>\r\n<Select 0>b", false, {"CScenarioDraw::ReadNextPageでs.htmlが2行目からのページの途中で終わっている"}},
      // A close the reader cannot read ends the text: its number is the one line.
      {"<Select 0>a</Select 99999999999><HR>b<HR>", false,
       {"CTextDraw::GetCharでs.htmlの1行目の/Selectの1番目の数99999999999がintの範囲外"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    LogTail log;
    Load(c.markup);
    EXPECT_EQ(d.m_bSelect, c.select);
    // Laid out again, read on, read back in the backlog.
    d.SeekPosition(0);
    for (int page = 0; page < 3; ++page) d.NextMessage();
    d.SeekPage(1);
    d.SeekPage(2);
    d.GetBackLog()->SetBrowsing(false);
    d.GetBackLog()->Clear();
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

// A FONT size past the int range is held at the end of the range, and the size it gives is
// kept: the page that size makes too large for a character plane or for the window is that
// one mistake, named where the number was read, on its page or a later one it runs on into.
// A page made too large by ordinary numbers is still the layout's or the window's line.
TEST_F(ScenarioDrawTest, AFontSizePastTheIntRangeIsItsOneLineHoweverLargeItMakesThePage) {
  d.SetTextDraw(CRingPtr<CTextDraw>(new SizedTextDraw));
  ASSERT_EQ(Config("#mes_xy 44 372\r\n#mes_fontsize 20\r\n#mes_Height 8\r\n"), 0);
  const std::string past = "CTextDraw::GetCharでs.htmlの2行目のFONT sizeの1番目の数99999999999がintの範囲外";
  const std::string cut = "CTextDraw::LayoutPageでs.htmlの2行目からのページが大きすぎるので";
  const std::string window = "CScenarioDraw::OnDrawでs.htmlの2行目からのページがメッセージウィンドウに入りきらない";
  // Thirty characters of the largest size: two a line, far taller than a character plane.
  const std::string many = "abcdefghijabcdefghijabcdefghij";
  struct Case {
    std::string markup;
    std::vector<std::string> lines;  // the start of each
  };
  const Case cases[] = {
      // Cut by the layout, too tall for the window, on the page after the tag.
      {"a<HR>\r\n<FONT size=\"99999999999\">" + many + "</FONT><HR>b<HR>", {past}},
      {"a<HR>\r\n<FONT size=\"99999999999\">a</FONT><HR>b<HR>", {past}},
      {"a<HR>\r\n<FONT size=\"99999999999\">a<HR>" + many + "</FONT><HR>c<HR>", {past}},
      // Kept through a nested tag that leaves the size alone.
      {"a<HR>\r\n<FONT size=\"99999999999\"><FONT color=\"#ff0000\">ab</FONT>" + many + "</FONT><HR>b<HR>", {past}},
      // Ordinary numbers: the layout's line, or the window's.
      {"a<HR>\r\n<FONT size=\"100\">" + many + "</FONT><HR>b<HR>", {cut}},
      {"a<HR>\r\n<FONT size=\"2147483647\">" + many + "</FONT><HR>b<HR>", {cut}},
      {"a<HR>\r\n<FONT size=\"100\">a</FONT><HR>b<HR>", {window}},
      // Closed, the held size gives way to the ordinary one before it, on the next page.
      {"a<HR>\r\n<FONT size=\"100\"><FONT size=\"99999999999\">a</FONT><HR>\r\na</FONT><HR>b<HR>",
       {past, "CScenarioDraw::OnDrawでs.htmlの3行目からのページがメッセージウィンドウに入りきらない"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    LogTail log;
    Load(c.markup);
    for (int page = 0; page < 4; ++page) {
      Frame();
      Frame();
      d.NextMessage();
    }
    d.SeekPosition(0);
    Frame();
    d.SeekPage(1);
    Frame();
    d.GetBackLog()->SetBrowsing(false);
    d.GetBackLog()->Clear();
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), c.lines.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
  }
}

// A file in UTF-16, little- or big-endian, with its byte-order mark or without, is that one
// mistake: not the NUL its ASCII holds, nor the tag it breaks, nor the page it cuts off. A
// Shift-JIS file with a stray NUL is named as ever.
TEST_F(ScenarioDrawTest, AFileInUtf16IsNamedAsSuchAndNothingElse) {
  const std::string markup = "<html>\r\n<body>\r\n<BGCG 1>あいう<BR>えお<HR>\r\n<Select 0>か</Select 0><HR>\r\n"
                             "<if result == 1>き<endif><HR>\r\n</body>\r\n</html>\r\n";
  const std::string utf16 = "CScenarioDraw::LoadScenarioでs.htmlがShift-JISでなくUTF-16で書かれている";
  for (bool big : {false, true}) {
    for (bool mark : {true, false}) {
      for (const std::string& text : {markup, std::string("a<HR>b<HR>")}) {
        SCOPED_TRACE(std::string(big ? "big" : "little") + (mark ? " with mark: " : ": ") + text);
        LogTail log;
        Load(Utf8ToUtf16(text, big, mark));
        for (int page = 0; page < 4; ++page) {
          Frame();
          d.NextMessage();
        }
        d.SeekPosition(0);
        d.SeekPage(1);
        d.GetBackLog()->SetBrowsing(false);
        d.GetBackLog()->Clear();
        EXPECT_EQ(log.Lines(), std::vector<std::string>{utf16});
      }
    }
  }
  struct Case {
    std::string markup;
    const char* line;
  };
  const Case shiftJis[] = {
      {std::string("a<HR>\r\nb\0c<HR>d<HR>", 19),
       "CScenarioDraw::LoadScenarioでs.htmlの2行目にNUL文字があり、その後ろの10バイトは読まれない"},
      {SJ("<html>\r\nあいう<HR>\r\n") + std::string("\0", 1) + "<HR>",
       "CScenarioDraw::LoadScenarioでs.htmlの3行目にNUL文字があり、その後ろの4バイトは読まれない"},
      {std::string("<HR>\0", 5), "CScenarioDraw::LoadScenarioでs.htmlの1行目にNUL文字があり、その後ろの0バイトは読まれない"},
  };
  for (const Case& c : shiftJis) {
    SCOPED_TRACE(SjisToUtf8(c.markup));
    LogTail log;
    Load(c.markup);
    for (int page = 0; page < 3; ++page) d.NextMessage();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
}

}  // namespace
