/*
 * Tests the global object registry: an object joins on construction and leaves on delete.
 * ExecuteAll walks live objects in rising address order. KillAll marks objects by priority and
 * DeleteDead frees the killed ones. Probe records each Execute into a shared log, flags its own
 * deletion and can run a hook inside Execute or its destructor.
 */
#include "game/objects/CRegisteredObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Records what the walks do to it; an optional action runs inside Execute.
class Probe : public CRegisteredObject {
 public:
  explicit Probe(std::vector<const Probe*>* log = nullptr, int priority = 0, bool* deleted = nullptr)
      : m_log(log), m_priority(priority), m_deleted(deleted) {}
  // The flag is set before the hook, so a hook that deletes another Probe runs after this one is
  // marked gone.
  ~Probe() override {
    if (m_deleted) *m_deleted = true;
    if (m_onDelete) m_onDelete();
  }
  void Execute() override {
    if (m_log) m_log->push_back(this);
    if (m_onExecute) m_onExecute();
  }
  int GetPriority() override { return m_priority; }

  std::vector<const Probe*>* m_log;
  int m_priority;
  bool* m_deleted;
  std::function<void()> m_onExecute;
  std::function<void()> m_onDelete;
};

class RegisteredObjectTest : public testing::Test {
 protected:
  // KillAll kills priorities at or below its bound, so the largest int catches every object;
  // DeleteDead then must leave the registry empty for the next test.
  void TearDown() override {
    CRegisteredObject::KillAll(0x7fffffff);
    CRegisteredObject::DeleteDead();
    EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
  }
};

TEST_F(RegisteredObjectTest, NewObjectIsAliveAtOriginAndRegisteredUntilDeleted) {
  auto* p = new Probe;
  EXPECT_TRUE(p->m_bAlive);
  int x = -1, y = -1;
  p->GetPos(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(p->m_nID, 0);
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
  delete p;
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
}

// Six probes with the third killed: five visits, each at a higher address than the last.
TEST_F(RegisteredObjectTest, WalksVisitAliveObjectsInAddressOrder) {
  std::vector<const Probe*> log;
  std::vector<Probe*> made;
  for (int i = 0; i < 6; ++i) made.push_back(new Probe(&log));
  made[2]->Kill();
  CRegisteredObject::ExecuteAll();
  ASSERT_EQ(log.size(), 5u);
  for (size_t i = 1; i < log.size(); ++i) EXPECT_LT(log[i - 1], log[i]);
  for (const Probe* p : log) EXPECT_NE(p, made[2]);
}

// Bound -2 kills none of -1, 0 and 1. Bound 0 kills -1 and 0 but leaves 1 alive, and only
// DeleteDead frees them.
TEST_F(RegisteredObjectTest, KillAllComparesPriorityWithBoundAndDeleteDeadFreesTheKilled) {
  bool lowDeleted = false, zeroDeleted = false, highDeleted = false;
  new Probe(nullptr, -1, &lowDeleted);
  new Probe(nullptr, 0, &zeroDeleted);
  Probe* high = new Probe(nullptr, 1, &highDeleted);

  CRegisteredObject::KillAll(-2);
  CRegisteredObject::DeleteDead();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 3);

  CRegisteredObject::KillAll(0);
  EXPECT_TRUE(high->m_bAlive);
  CRegisteredObject::DeleteDead();
  EXPECT_TRUE(lowDeleted);
  EXPECT_TRUE(zeroDeleted);
  EXPECT_FALSE(highDeleted);
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
}

// The walk goes up through addresses, so a child allocated below its maker is passed over in this
// walk.
TEST_F(RegisteredObjectTest, ObjectMadeDuringWalkIsVisitedOnlyWhenItsAddressComesLater) {
  std::vector<const Probe*> log;
  Probe* maker = new Probe(&log);
  Probe* child = nullptr;
  maker->m_onExecute = [&] {
    if (!child) child = new Probe(&log);
  };
  CRegisteredObject::ExecuteAll();
  ASSERT_NE(child, nullptr);
  const bool childVisited = log.size() == 2 && log[1] == child;
  EXPECT_EQ(childVisited, child > maker);
}

// After sorting, made[0] deletes made[1] and made[2] deletes made[3], while made[4] has no hook.
// All five are killed, so DeleteDead meets objects already freed by another destructor and must
// still leave only keep.
TEST_F(RegisteredObjectTest, DeleteDeadSurvivesDestructorsThatReleaseOtherDeadObjects) {
  // Each destructor deletes the next-higher dead object itself.
  std::vector<Probe*> made;
  for (int i = 0; i < 5; ++i) made.push_back(new Probe);
  std::sort(made.begin(), made.end());
  auto* keep = new Probe;
  // Steps by two, so i is 0 and 2: the pairs (0,1) and (2,3).
  for (size_t i = 0; i + 1 < made.size(); i += 2) {
    Probe* victim = made[i + 1];
    made[i]->m_onDelete = [victim] { delete victim; };
  }
  for (Probe* p : made) p->Kill();
  CRegisteredObject::DeleteDead();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
  EXPECT_EQ(CRegisteredObject::First(), keep);
}

}  // namespace
