#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// Small-block allocator behind the global operator new/delete: requests of at most
// 16 bytes take a block of a fixed 4096-block area (last freed, first reused), larger
// ones and requests made while the area is full go to malloc.
//
// Threads do not queue on one lock: each thread that uses a pool takes one of its block
// caches for itself and pops and pushes there without any lock. Only a cache that runs
// empty or full goes to the shared stack, under the lock, and moves half a cache of
// blocks at once. A thread's cache goes back to the shared stack when the thread ends.
// So one thread sees exactly the rules of a single stack (last freed, first reused);
// between threads a block freed in one thread may wait in that thread's cache while
// another thread falls back to malloc.
//
// The object is constant-initialised and its lock needs no allocation, so it works from
// the very first operator new of static initialisation. The program's own pool is never
// torn down, so threads still running at exit keep working.
class CMemoryPool {
 public:
  static constexpr size_t kBlockSize = 16;
  static constexpr uint32_t kBlockCount = 4096;
  static constexpr size_t kAreaSize = kBlockSize * kBlockCount;
  // Blocks one thread keeps for itself, and how many threads get a cache; later threads
  // use the shared stack under the lock.
  static constexpr uint32_t kCacheSize = 64;
  static constexpr int kCacheCount = 64;

  constexpr CMemoryPool() = default;
  ~CMemoryPool();
  CMemoryPool(const CMemoryPool&) = delete;
  CMemoryPool& operator=(const CMemoryPool&) = delete;

  // A pool block when n <= 16 and one is free, else malloc(n) (at least one byte, so a
  // successful request is never null). Null only when malloc fails.
  void* Allocate(size_t n);
  // Pool blocks go back to the calling thread's cache; anything else (null included) goes
  // to free. A block that is not in use (a double free) or a pointer into the middle of a
  // block is logged and dropped, so no block is ever held twice.
  void Free(void* p);

  bool Owns(const void* p) const;
  // Blocks not in use: the shared stack and every thread's cache.
  uint32_t GetFreeCount();

 private:
  struct alignas(64) Cache {
    std::atomic<bool> taken{false};
    std::atomic<uint32_t> count{0};  // written by the owning thread only
    uint16_t blocks[kCacheSize] = {};
  };
  friend struct ThreadCaches;

  void SetUp();
  Cache* ThreadCache();
  Cache* ClaimCache();
  uint32_t Refill(Cache* c);
  uint32_t Spill(Cache* c, uint32_t keep);
  void ReleaseCache(Cache* c);
  static bool IsLive(const CMemoryPool* pool, uint64_t serial);
  void Mark(uint32_t i, uint64_t mark);
  bool IsMarkedFree(uint32_t i) const;

  alignas(16) unsigned char m_area[kAreaSize] = {};
  uint16_t m_stack[kBlockCount] = {};
  uint32_t m_count = 0;
  std::atomic<bool> m_setUp{false};
  uint64_t m_serial = 0;  // tells this pool from an earlier one at the same address
  uint64_t m_freeMark = 0;  // in the second half of every free block (see Free)
  std::mutex m_lock;
  Cache m_caches[kCacheCount] = {};
};
