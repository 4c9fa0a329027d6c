/*
 * Tests the name plate window, created through the object factory with a name list written into
 * the test environment before each creation, because the names are checked straight after Make
 * returns. Each plate gets a shared NameTextDraw, which draws no glyphs but counts every plane it
 * is asked to create. The tests use that count to see how often a name is laid out. Driving frames
 * with SetName shows which name is shown and what text it becomes.
 */
#include "game/objects/CObjectNamePlate.h"

#include "ObjectTestSupport.h"
#include "tests/engine/sprite/SpriteTestSupport.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/text/CTextDraw.h"
#include "engine/text/CTextSource.h"
#include "game/objects/CMyObjectFactory.h"
#include "game/objects/ObjectType.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Counts the pages laid out into it.
class NameTextDraw : public CTextDraw {
 public:
  CFastPlane* GetPlane() override { return &plane; }
  // Glyphs are never drawn, so only plane creation is observed.
  void RenderChar(const CTextSource&, int, RECT*) override {}
  // Each call is taken as one layout of the plate's text; a zero width or height still gets a
  // 1-by-1 surface.
  int CreatePlane(int width, int height) override {
    ++layouts;
    return plane.CreateSurface(std::max(width, 1), std::max(height, 1));
  }
  CFastPlane plane;
  int layouts = 0;
};

class NamePlateTest : public ObjectSetTest {
 protected:
  // Planes take the surface types of an emulated 16-bit screen.
  text_test::Screen screen{16};
  // A null list writes no file, so the plate finds no list. State Start makes the next Frame run
  // the plate.
  CObjectNamePlate* Make(const char* list) {
    if (list) env.Write("data/interface/name_list.txt", list);
    auto* plate = static_cast<CObjectNamePlate*>(factory.CreateObject(OBJECT_NAMEPLATE));
    EXPECT_NE(plate, nullptr);
    plate->SetTextObject(textHolder);
    plate->SetTextSource(CRingPtr<CTextSource>(new CTextSource));
    plate->m_nState = CGameObject::eState_Start;
    return plate;
  }
  static std::vector<std::string> Names(CObjectNamePlate* plate) {
    std::vector<std::string> names;
    for (auto& n : plate->m_NameList) names.push_back(*n);
    return names;
  }

  SpriteTestEnv env;
  CMyObjectFactory factory{nullptr};
  // Kept as a raw pointer so tests can read layouts; textHolder is what every plate is given.
  NameTextDraw* text = new NameTextDraw;
  CRingPtr<CTextDraw> textHolder{text};
};

// Lines end at CRLF and blank lines stay as empty names; markup is kept and '#' starts no comment.
// A 300-character line ends the list, so "Three" after it is lost, while 255 characters still fit.
// A last line without CRLF is read, and an empty file gives no names.
TEST_F(NamePlateTest, NameListTable) {
  const std::string longLine(300, 'x');
  const std::string fits(255, 'y');
  struct Case {
    std::string file;
    std::vector<std::string> names;
  } cases[] = {
      {"Naruhodo\r\n\r\n<font color=red>Chihiro</font>\r\n", {"Naruhodo", "", "<font color=red>Chihiro</font>"}},
      {"One\r\n" + longLine + "\r\nThree\r\n", {"One"}},
      {fits + "\r\nTwo", {fits, "Two"}},
      {"# not a comment \r\n", {"# not a comment "}},
      {"", {}},
  };
  for (const Case& c : cases) {
    CObjectNamePlate* plate = Make(c.file.c_str());
    // Only the first 20 characters of the file label a failure, so the 300-character case stays
    // readable.
    EXPECT_EQ(Names(plate), c.names) << c.file.substr(0, 20);
    // Destroyed so the plate does not linger into the next case's frames.
    plate->m_nState = CGameObject::eState_Destroy;
  }
}

TEST_F(NamePlateTest, MissingListAndSpriteSetLeaveAWorkingPlate) {
  LogTail log;
  CObjectNamePlate* plate = Make(nullptr);
  EXPECT_TRUE(plate->m_NameList.empty());
  const auto lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CObjectNamePlate::OnInitでSPRITE_FIXWINDOWのロードに失敗"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "CObjectNamePlate::ReadNameListでdata/interface/name_list.txtを読めない"),
            lines.end());
  // A list without a name is as useless, and said so too.
  LogTail empty;
  Make("")->m_nState = CGameObject::eState_Destroy;
  const auto emptyLines = empty.Lines();
  EXPECT_NE(std::find(emptyLines.begin(), emptyLines.end(),
                      "CObjectNamePlate::ReadNameListでdata/interface/name_list.txtに名前がない"),
            emptyLines.end());
  // With no names, index 3 still becomes the shown name and its text is only the trailing "<hr>",
  // and the plate draws without its sprite set.
  plate->SetName(3);
  Frame();
  EXPECT_EQ(plate->m_nShownName, 3);
  EXPECT_EQ(plate->m_szText, "<hr>");
  plate->SetVisible(true);
  DrawOnScratch(*plate);
}

// Nothing is laid out until a name is set. Setting the same name again lays out nothing new, and
// -1 clears the shown name without a layout.
TEST_F(NamePlateTest, ANewNameIsLaidOutOnce) {
  CObjectNamePlate* plate = Make("Naruhodo\r\nMayoi\r\n");
  EXPECT_FALSE(plate->IsVisible());
  EXPECT_EQ(plate->m_nName, -1);
  Frame();
  EXPECT_EQ(text->layouts, 0);
  plate->SetName(1);
  Frame();
  EXPECT_EQ(plate->m_szText, "Mayoi<hr>");
  EXPECT_EQ(text->layouts, 1);
  plate->SetName(1);
  Frame();
  Frame();
  EXPECT_EQ(text->layouts, 1);
  plate->SetName(0);
  Frame();
  EXPECT_EQ(plate->m_szText, "Naruhodo<hr>");
  EXPECT_EQ(text->layouts, 2);
  plate->SetName(-1);
  Frame();
  EXPECT_EQ(plate->m_nShownName, -1);
  EXPECT_EQ(text->layouts, 2);
  plate->SetPos(40, 300);
  EXPECT_EQ(plate->m_ptPos.x, 40);
}

}  // namespace
