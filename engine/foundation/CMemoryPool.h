#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

// Small-block allocator behind the global operator new/delete: requests of at most
// 16 bytes take a block of a fixed 4096-block area (last freed, first reused), larger
// ones and requests made while the area is full go to malloc.
//
// The object is constant-initialised and its lock needs no allocation, so it works from
// the very first operator new of static initialisation, and it is never torn down, so
// threads still running at exit keep a working lock.
class CMemoryPool {
 public:
  static constexpr size_t kBlockSize = 16;
  static constexpr uint32_t kBlockCount = 4096;
  static constexpr size_t kAreaSize = kBlockSize * kBlockCount;

  constexpr CMemoryPool() = default;
  CMemoryPool(const CMemoryPool&) = delete;
  CMemoryPool& operator=(const CMemoryPool&) = delete;

  // A pool block when n <= 16 and one is free, else malloc(n) (at least one byte, so a
  // successful request is never null). Null only when malloc fails.
  void* Allocate(size_t n);
  // Pool blocks go back on the free stack; anything else (null included) goes to free.
  // A block that is not in use (a double free) or a pointer into the middle of a block
  // is logged and dropped, so the stack never holds an index twice.
  void Free(void* p);

  bool Owns(const void* p) const;
  uint32_t GetFreeCount();

 private:
  void SetUp();  // under the lock
  bool IsUsed(uint32_t i) const { return (m_used[i >> 6] >> (i & 63)) & 1; }
  void MarkUsed(uint32_t i, bool used);

  alignas(16) unsigned char m_area[kAreaSize] = {};
  uint32_t m_stack[kBlockCount] = {};
  uint64_t m_used[kBlockCount / 64] = {};
  uint32_t m_count = 0;
  bool m_setUp = false;
  std::mutex m_lock;
};
