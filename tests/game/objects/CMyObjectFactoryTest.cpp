/*
 * Exercises CMyObjectFactory, which turns an object number into an object through a table of maker
 * functions. Numbers without a class, numbers whose maker is missing, and makers that return null
 * are each logged with the same failure line and refused. Each object it makes already has its
 * type and application when OnInit runs, gets the next ID, and stays in eState_None, so loops do
 * not move or draw it. Other tests reach the factory through CAppMain and through a parent object,
 * and check an object that carries a second interface.
 */
#include "game/objects/CMyObjectFactory.h"

#include "ObjectTestSupport.h"
#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CMoveObject.h"
#include "game/objects/IObjectShake.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records what it had been given when its set-up ran.
class Recorder : public CountingMover {
 public:
  void OnInit() override {
    CountingMover::OnInit();
    // Recording here shows the factory set m_nType and m_lpAppMain before OnInit ran.
    typeAtInit = m_nType;
    appAtInit = m_lpAppMain;
  }
  int typeAtInit = -1;
  CAppMain* appAtInit = nullptr;
};

CGameObject* MakeRecorder() { return new Recorder; }
CGameObject* MakeNothing() { return nullptr; }

// Every number that has a class in the game gets a recorder; 6 fails to allocate.
struct TestMakers {
  ObjectMaker table[OBJECT_MAX];
  TestMakers() {
    for (int i = 0; i < OBJECT_MAX; ++i) table[i] = (i == 5 || i == 15) ? nullptr : MakeRecorder;
    table[5] = MakeRecorder;  // numbers without a class stay refused whatever the table holds
    // A maker that returns null makes number 6 fail, so the factory has to log and refuse it.
    table[6] = MakeNothing;
  }
};

class TestFactory : public CMyObjectFactory {
 public:
  TestFactory(CAppMain* app, const ObjectMaker* makers) : CMyObjectFactory(app, makers) {}
};

std::string FailureText(int n) {
  return std::string(SJ("CMyObjectFactory::CreateObjectでOBJECT(")) + std::to_string(n) + SJ(")の作成に失敗");
}

using FactoryTest = ObjectSetTest;

TEST_F(FactoryTest, NumbersWithoutAClassAreLoggedAndRefused) {
  CMyObjectFactory factory(nullptr);
  for (int n : {-1, 5, 15, 28, INT_MIN, INT_MAX}) {
    // A different line is written first, so the next check can only pass if CreateObject itself
    // logged the failure.
    ErrorLog.Out("marker");
    EXPECT_EQ(factory.CreateObject(n), nullptr) << n;
    EXPECT_EQ(ErrorLog.GetLastMessage(), FailureText(n));
  }
  // None of the refused numbers leaves an object registered.
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
}

TEST_F(FactoryTest, EveryServedNumberGivesASetUpObjectThatWaitsForItsStart) {
  static const TestMakers makers;
  CAppMain app;
  TestFactory factory(&app, makers.table);
  int lastID = 0;
  for (int n = 0; n < OBJECT_MAX; ++n) {
    SCOPED_TRACE(n);
    CGameObject* o = factory.CreateObject(n);
    if (n == 5 || n == 15 || n == 6) {
      EXPECT_EQ(o, nullptr);
      EXPECT_EQ(ErrorLog.GetLastMessage(), FailureText(n));
      continue;
    }
    auto* r = dynamic_cast<Recorder*>(o);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nType, n);
    EXPECT_EQ(r->typeAtInit, n);
    EXPECT_EQ(r->appAtInit, &app);
    EXPECT_EQ(r->inits, 1);
    EXPECT_EQ(r->m_nState, CGameObject::eState_None);
    // IDs run on one by one among the objects made, so the refused numbers take no ID.
    if (lastID) EXPECT_EQ(r->m_nID, lastID + 1);
    lastID = r->m_nID;
  }
  // Nothing made is moved or drawn before its creator starts it.
  for (int frame = 0; frame < 2; ++frame) {
    // Two full frames of state updates, moves and draws run without any start request.
    CGameObject::UpdateStates();
    CGameObject::MoveAll();
    CGameObject::DrawAll(2);
  }
  for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p)) {
    auto* r = dynamic_cast<Recorder*>(p);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->moves + r->draws + r->starts, 0);
  }
}

TEST_F(FactoryTest, ObjectsAskTheirApplicationWhichAsksItsFactory) {
  static const TestMakers makers;
  CAppMain app;
  CRingPtr<CMyObjectFactory> factory(new TestFactory(&app, makers.table));
  app.m_lpObjectFactory = &factory;
  auto* parent = dynamic_cast<Recorder*>(app.CreateObject(OBJECT_COURT));
  ASSERT_NE(parent, nullptr);
  // The child is made through the parent, which asks its application, and so it gets the same
  // application.
  CGameObject* child = parent->CreateObject(OBJECT_CUTIN);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->m_nType, OBJECT_CUTIN);
  EXPECT_EQ(child->m_lpAppMain, &app);
  // OBJECT_MAX is one past the table and is refused and logged like any other number without a
  // class.
  EXPECT_EQ(parent->CreateObject(OBJECT_MAX), nullptr);
  EXPECT_EQ(ErrorLog.GetLastMessage(), FailureText(OBJECT_MAX));
  // Cleared because factory is destroyed before app, which would otherwise still point at it.
  app.m_lpObjectFactory = nullptr;
}

// A window object with a second interface, as the interface objects are built.
class TestButton : public CMoveObject, public IObjectShake {
 public:
  void OnDraw() override { ++draws; }
  void OnMove() override { ++moves; }
  void SetVisible(bool b) override { CMoveObject::SetVisible(b); }
  bool IsVisible() override { return CMoveObject::IsVisible(); }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool IsShown() override { return shown; }
  int draws = 0, moves = 0;
  bool shown = false;
};

CGameObject* MakeButton() { return new TestButton; }

TEST_F(FactoryTest, SecondInterfaceReachesTheSameObject) {
  ObjectMaker table[OBJECT_MAX] = {};
  table[OBJECT_SHAKE] = MakeButton;
  TestFactory factory(nullptr, table);
  auto* button = dynamic_cast<TestButton*>(factory.CreateObject(OBJECT_SHAKE));
  ASSERT_NE(button, nullptr);
  IObjectShake* shake = button;
  shake->OnDraw();
  shake->OnMove();
  EXPECT_EQ(button->draws, 1);
  EXPECT_EQ(button->moves, 1);
  shake->SetVisible(false);
  EXPECT_FALSE(static_cast<CGameObject*>(button)->IsVisible());
  // The interpreter's non-owning pointer never deletes the object.
  {
    CRingPtr<IObjectShake> held(shake, false);
    held->Show();
  }
  EXPECT_TRUE(button->IsShown());
  // Releasing the non-owning holder leaves the button registered as the one object.
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
  // Numbers the table leaves empty are refused.
  EXPECT_EQ(factory.CreateObject(OBJECT_THRUST), nullptr);
  EXPECT_EQ(ErrorLog.GetLastMessage(), FailureText(OBJECT_THRUST));
}

}  // namespace
