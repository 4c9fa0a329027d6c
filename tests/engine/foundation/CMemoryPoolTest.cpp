#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMemoryPool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

class CMemoryPoolTest : public ::testing::Test {
 protected:
  std::unique_ptr<CMemoryPool> pool = std::make_unique<CMemoryPool>();
};

}  // namespace

TEST_F(CMemoryPoolTest, SixteenBytesIsTheCutOff) {
  struct Case {
    size_t n;
    bool pooled;
  };
  for (Case c : {Case{0, true}, Case{1, true}, Case{16, true}, Case{17, false}, Case{4096, false}}) {
    void* p = pool->Allocate(c.n);
    ASSERT_NE(p, nullptr) << c.n;
    EXPECT_EQ(pool->Owns(p), c.pooled) << c.n;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << c.n;
    std::memset(p, 0xAB, c.n);
    pool->Free(p);
  }
  EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount);
}

TEST_F(CMemoryPoolTest, HandsOutTheLastBlockFirstAndReusesLastFreedFirst) {
  auto* a = static_cast<unsigned char*>(pool->Allocate(16));
  auto* b = static_cast<unsigned char*>(pool->Allocate(8));
  auto* c = static_cast<unsigned char*>(pool->Allocate(1));
  // Descending addresses: block 4095, 4094, 4093.
  EXPECT_EQ(b, a - 16);
  EXPECT_EQ(c, b - 16);
  EXPECT_TRUE(pool->Owns(a + 15));
  EXPECT_FALSE(pool->Owns(a + 16));

  pool->Free(a);
  pool->Free(c);
  EXPECT_EQ(pool->Allocate(4), c);
  EXPECT_EQ(pool->Allocate(4), a);
  EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount - 3);
  for (void* p : {a, b, c}) pool->Free(p);
}

TEST_F(CMemoryPoolTest, FallsBackToTheHeapWhenFull) {
  std::vector<void*> blocks;
  std::set<void*> distinct;
  for (uint32_t i = 0; i < CMemoryPool::kBlockCount; ++i) {
    void* p = pool->Allocate(16);
    ASSERT_TRUE(pool->Owns(p));
    blocks.push_back(p);
    distinct.insert(p);
  }
  EXPECT_EQ(distinct.size(), CMemoryPool::kBlockCount);
  EXPECT_EQ(pool->GetFreeCount(), 0u);

  void* spill = pool->Allocate(16);
  ASSERT_NE(spill, nullptr);
  EXPECT_FALSE(pool->Owns(spill));
  std::memset(spill, 1, 16);
  pool->Free(spill);  // goes to free(); the sanitizer would report a mismatch

  pool->Free(blocks.back());
  EXPECT_EQ(pool->Allocate(16), blocks.back());
  for (void* p : blocks) pool->Free(p);
  EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount);
  pool->Free(nullptr);
}

TEST_F(CMemoryPoolTest, DoubleFreeIsLoggedAndNotPushedTwice) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  auto* p = static_cast<unsigned char*>(pool->Allocate(16));
  auto* q = static_cast<unsigned char*>(pool->Allocate(16));
  pool->Free(p);
  uint32_t freeAfterOne = pool->GetFreeCount();

  struct Case {
    const char* what;
    void* ptr;
  };
  for (Case c : {Case{"double free", p}, Case{"inside a block", q + 4},
                 Case{"never handed out", p - 160}}) {
    ErrorLog.Out("marker");
    pool->Free(c.ptr);
    EXPECT_EQ(pool->GetFreeCount(), freeAfterOne) << c.what;
    EXPECT_NE(ErrorLog.GetLastMessage().find("CMemoryPool::Free"), std::string::npos) << c.what;
  }
  // The freed block comes back once only.
  void* again = pool->Allocate(16);
  void* next = pool->Allocate(16);
  EXPECT_EQ(again, p);
  EXPECT_NE(next, p);
  EXPECT_NE(dir.read("ErrorLog.txt").find("CMemoryPool::Free"), std::string::npos);
  for (void* r : {again, next, static_cast<void*>(q)}) pool->Free(r);
}

TEST_F(CMemoryPoolTest, ThreadsNeverShareABlock) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 5000;
  std::atomic<int> clashes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        auto* p = static_cast<int*>(pool->Allocate(sizeof(int) * 4));
        for (int k = 0; k < 4; ++k) p[k] = t;
        std::this_thread::yield();
        for (int k = 0; k < 4; ++k) {
          if (p[k] != t) ++clashes;
        }
        pool->Free(p);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(clashes.load(), 0);
  EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount);
}

// Blocks change threads: made in one, freed in another, where they serve that thread next; a
// thread's blocks all come back when it ends.
TEST_F(CMemoryPoolTest, BlocksFreedInAnotherThreadAreServedAgain) {
  constexpr int kCount = 1000;
  std::vector<void*> made;
  for (int i = 0; i < kCount; ++i) made.push_back(pool->Allocate(16));
  std::thread freer([&] {
    for (void* p : made) pool->Free(p);
    // Last freed, first reused, in the freeing thread too.
    EXPECT_EQ(pool->Allocate(8), made.back());
    pool->Free(made.back());
  });
  freer.join();
  EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount);
  // Double frees across threads are still caught.
  TempDir dir;
  ScopedCwd cwd(dir.path());
  std::thread twice([&] { pool->Free(made.front()); });
  twice.join();
  EXPECT_NE(ErrorLog.GetLastMessage().find("CMemoryPool::Free"), std::string::npos);
  EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount);
}

// A thread's cache goes back when the thread ends: after many threads (more than there are
// caches) each ended holding blocks in theirs, one thread still gets every block of the area.
TEST_F(CMemoryPoolTest, EndedThreadsHandTheirBlocksBack) {
  for (int t = 0; t < CMemoryPool::kCacheCount + 16; ++t) {
    std::thread user([&] {
      std::vector<void*> blocks;
      for (int i = 0; i < 40; ++i) blocks.push_back(pool->Allocate(16));
      for (void* p : blocks) pool->Free(p);
    });
    user.join();
  }
  std::vector<void*> all;
  for (uint32_t i = 0; i < CMemoryPool::kBlockCount; ++i) {
    all.push_back(pool->Allocate(16));
    ASSERT_TRUE(pool->Owns(all.back())) << i;
  }
  EXPECT_EQ(pool->GetFreeCount(), 0u);
  for (void* p : all) pool->Free(p);
  EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount);
}

// A pool made after another one at the same place starts afresh in a thread that used both.
TEST(CMemoryPoolLifetime, ANewPoolAtAnOldAddressStartsFull) {
  alignas(CMemoryPool) static unsigned char place[sizeof(CMemoryPool)];
  for (int round = 0; round < 3; ++round) {
    auto* pool = new (place) CMemoryPool;
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(pool->Allocate(16));
    EXPECT_EQ(pool->GetFreeCount(), CMemoryPool::kBlockCount - 100) << round;
    EXPECT_EQ(blocks.front(), static_cast<void*>(place + CMemoryPool::kAreaSize - 16)) << round;
    for (void* p : blocks) pool->Free(p);
    pool->~CMemoryPool();
  }
}

#ifdef LUNO_MEMORY_POOL
// The program-wide operators under threads that make and free small objects at once, some of
// them freed by the next thread.
TEST(GlobalNewDelete, ThreadsShareThePoolWithoutClashes) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 20000;
  std::vector<std::vector<int*>> handOver(kThreads);
  std::atomic<int> clashes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::vector<int*> mine;
      for (int i = 0; i < kRounds; ++i) {
        int* p = new int[3]{t, i, t};
        mine.push_back(p);
        if (mine.size() == 64) {
          for (int* q : mine) {
            if (q[0] != t || q[2] != t) ++clashes;
            delete[] q;
          }
          mine.clear();
        }
      }
      handOver[t] = std::move(mine);
    });
  }
  for (auto& th : threads) th.join();
  std::thread last([&] {
    for (auto& v : handOver)
      for (int* q : v) delete[] q;
  });
  last.join();
  EXPECT_EQ(clashes.load(), 0);
}

// Only with the pool in place: the sanitizers' own operators abort on huge requests.
TEST(GlobalNewDelete, NeverReturnsNullFromTheThrowingForm) {
  const size_t huge = SIZE_MAX / 4;
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
  EXPECT_THROW(::operator delete(::operator new(huge)), std::bad_alloc);
  void* zero = ::operator new(0);
  EXPECT_NE(zero, nullptr);
  ::operator delete(zero);
}
#endif
