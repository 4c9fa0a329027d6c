#include "engine/foundation/COwnedArray.h"
#include "engine/foundation/COwnedPtr.h"
#include "engine/foundation/CRingArray.h"
#include "engine/foundation/CRingPtr.h"
#include "platform/win32types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Counts deletions of the most derived object.
struct Base {
  virtual ~Base() = default;
};
struct Counted : Base {
  explicit Counted(int* deaths) : deaths(deaths) {}
  ~Counted() override { ++*deaths; }
  int* deaths;
};

}  // namespace

TEST(CRingPtr, LastOfThreeOwnersDeletesOnceInAnyOrder) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    int deaths = 0;
    std::array<std::optional<CRingPtr<Base>>, 3> owners;
    owners[0].emplace(new Counted(&deaths));
    owners[1].emplace(*owners[0]);
    owners[2].emplace(*owners[1]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(deaths, 0);
      owners[order[i]].reset();
    }
    EXPECT_EQ(deaths, 1);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(CRingPtr, AssignmentLeavesOldRingAndJoinsNewOne) {
  int deathsA = 0, deathsB = 0;
  CRingPtr<Base> a(new Counted(&deathsA));
  CRingPtr<Base> b(new Counted(&deathsB));
  {
    CRingPtr<Base> b2(b);
    a = b2;  // a was the only owner of its pointee
    EXPECT_EQ(deathsA, 1);
    EXPECT_EQ(a.get(), b.get());
  }
  b.Release();
  b.Release();  // a second release does nothing
  EXPECT_EQ(deathsB, 0);
  EXPECT_EQ(b.get(), nullptr);

  a = a;  // self-assignment keeps the pointee
  EXPECT_EQ(deathsB, 0);
  CRingPtr<Base> c(a);
  c = a;  // assignment within one ring
  a.Release();
  EXPECT_EQ(deathsB, 0);
  c.Release();
  EXPECT_EQ(deathsB, 1);
}

TEST(CRingPtr, NonOwningCopiesNeverDelete) {
  int deaths = 0;
  auto* raw = new Counted(&deaths);
  {
    CRingPtr<Base> weak(raw, false);
    CRingPtr<Base> copy(weak);
    CRingPtr<Base> assigned;
    assigned = copy;
    EXPECT_FALSE(copy.IsOwner());
    EXPECT_FALSE(assigned.IsOwner());
    EXPECT_EQ(assigned.get(), raw);
  }
  EXPECT_EQ(deaths, 0);
  delete raw;
}

TEST(CRingPtr, NullRingAndCreateAndReset) {
  { CRingPtr<std::string> empty; }  // ring of one with nothing to delete
  CRingPtr<std::string> s;
  s.Create();
  EXPECT_TRUE(s.IsOwner());
  *s = std::string(100, 'x');  // heap-held text: a leak would be reported
  CRingPtr<std::string> t(s);
  s.Reset(new std::string("y"));
  EXPECT_EQ(*t, std::string(100, 'x'));
  EXPECT_EQ(*s, "y");

  int deaths = 0;
  CRingPtr<std::vector<std::string>> list(new std::vector<std::string>(3, std::string(40, 'z')));
  CRingPtr<Base> derived;
  derived.Reset(new Counted(&deaths));
  derived.Create<Base>();
  EXPECT_EQ(deaths, 1);
}

TEST(CRingArray, LastOwnerFreesAndCopiesShareCountAndSize) {
  CRingArray<RECT> rects;
  ASSERT_TRUE(rects.Alloc(5));
  EXPECT_EQ(rects.GetCount(), 5u);
  EXPECT_EQ(rects.GetElementSize(), 16u);
  EXPECT_EQ(rects[4].right, 0);  // zero-filled
  rects[4].right = 7;
  {
    CRingArray<RECT> copy(rects);
    CRingArray<RECT> assigned;
    assigned = copy;
    rects.Unlink();
    EXPECT_EQ(rects.get(), nullptr);
    EXPECT_EQ(rects.GetCount(), 0u);
    EXPECT_EQ(assigned[4].right, 7);
    EXPECT_EQ(assigned.GetCount(), 5u);
    ASSERT_TRUE(copy.Alloc(2));  // leaves the shared array to its other owner
    EXPECT_EQ(assigned[4].right, 7);
  }
  CRingArray<BYTE> bytes;
  ASSERT_TRUE(bytes.Alloc(0));
  EXPECT_EQ(bytes.get(), nullptr);
  EXPECT_FALSE(bytes.IsOwner());
}

TEST(COwnedArray, AssignmentMovesOwnership) {
  COwnedArray<std::string> a;
  ASSERT_TRUE(a.Alloc(3));
  a[2] = std::string(50, 'q');
  {
    COwnedArray<std::string> b;
    ASSERT_TRUE(b.Alloc(1));
    b = a;  // frees b's own array, takes a's
    EXPECT_TRUE(b.IsOwner());
    EXPECT_FALSE(a.IsOwner());
    EXPECT_EQ(a.get(), b.get());
    b = b;
    EXPECT_TRUE(b.IsOwner());
    a.Free();  // a no longer owns: frees nothing, drops the pointer
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b[2], std::string(50, 'q'));
  }  // b frees the strings one by one, then the storage
  COwnedArray<int> ints;
  ASSERT_TRUE(ints.Alloc(4));
  ASSERT_TRUE(ints.Alloc(8));  // the old array goes; a leak would be reported
  EXPECT_EQ(ints[7], 0);
}

TEST(COwnedPtr, DeletesOnlyWhatItOwns) {
  int deaths = 0;
  {
    COwnedPtr<Base> owner(new Counted(&deaths));
    owner.Reset(new Counted(&deaths));
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 2);
  Counted kept(&deaths);
  {
    COwnedPtr<Base> borrower(&kept, false);
    borrower.Reset();
  }
  EXPECT_EQ(deaths, 2);
  COwnedPtr<Base> detach(new Counted(&deaths));
  std::unique_ptr<Base> taken(detach.Detach());
  detach.Reset();
  EXPECT_EQ(deaths, 2);
}
