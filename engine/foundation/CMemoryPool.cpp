#include "engine/foundation/CMemoryPool.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <cstdlib>
#include <cstring>

namespace {

// The pools alive now, so that a thread ending late never touches a pool that is gone.
// Taken before any pool's lock. Pools beyond the table work without thread caches.
struct LivePool {
  const CMemoryPool* pool;
  uint64_t serial;
};
constexpr int kLivePools = 64;
constinit std::mutex g_liveLock;
constinit LivePool g_live[kLivePools] = {};
constinit uint64_t g_nextSerial = 0;  // under g_liveLock

bool Register(const CMemoryPool* pool, uint64_t serial) {
  for (LivePool& e : g_live) {
    if (!e.pool) {
      e = {pool, serial};
      return true;
    }
  }
  return false;
}

}  // namespace

// The caches one thread holds, one per pool it has used (the program has one pool; tests
// and benchmarks make more). Handed back when the thread ends; the main thread's at exit.
struct ThreadCaches {
  struct Entry {
    CMemoryPool* pool = nullptr;
    uint64_t serial = 0;
    CMemoryPool::Cache* cache = nullptr;  // null: no cache was free, use the shared stack
  };
  static constexpr int kEntries = 4;
  Entry entries[kEntries];
  bool dead = false;

  ~ThreadCaches() {
    std::lock_guard<std::mutex> live(g_liveLock);
    for (Entry& e : entries) {
      if (e.pool && e.cache && CMemoryPool::IsLive(e.pool, e.serial)) e.pool->ReleaseCache(e.cache);
      e = Entry{};
    }
    // Allocations after this (destructors that run later at exit) take the shared stack.
    dead = true;
  }
};

namespace {
thread_local ThreadCaches t_caches;
}  // namespace

CMemoryPool::~CMemoryPool() {
  if (!m_setUp.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> live(g_liveLock);
  for (LivePool& e : g_live) {
    if (e.pool == this && e.serial == m_serial) e = LivePool{};
  }
}

bool CMemoryPool::IsLive(const CMemoryPool* pool, uint64_t serial) {
  for (const LivePool& e : g_live) {
    if (e.pool == pool && e.serial == serial) return true;
  }
  return false;
}

void CMemoryPool::SetUp() {
  std::lock_guard<std::mutex> live(g_liveLock);
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_setUp.load(std::memory_order_relaxed)) return;
  // Ascending indices, so block 4095 is handed out first.
  for (uint32_t i = 0; i < kBlockCount; ++i) m_stack[i] = uint16_t(i);
  m_count = kBlockCount;
  m_serial = ++g_nextSerial;
  // Unlikely as data of its own: the pool's address and serial, mixed.
  m_freeMark = (reinterpret_cast<uintptr_t>(this) ^ (m_serial << 48)) * 0x9E3779B97F4A7C15ull | 1;
  for (uint32_t i = 0; i < kBlockCount; ++i) Mark(i, m_freeMark);
  if (!Register(this, m_serial)) {
    // Not in the table: no thread may keep a cache it could not hand back safely.
    for (Cache& c : m_caches) c.taken.store(true, std::memory_order_relaxed);
  }
  m_setUp.store(true, std::memory_order_release);
}

CMemoryPool::Cache* CMemoryPool::ThreadCache() {
  for (const ThreadCaches::Entry& e : t_caches.entries) {
    if (e.pool == this && e.serial == m_serial) return e.cache;
  }
  return ClaimCache();
}

CMemoryPool::Cache* CMemoryPool::ClaimCache() {
  ThreadCaches& tc = t_caches;
  if (tc.dead) return nullptr;
  std::lock_guard<std::mutex> live(g_liveLock);
  // An entry for a pool that is gone may be reused.
  ThreadCaches::Entry* slot = nullptr;
  for (ThreadCaches::Entry& e : tc.entries) {
    if (!e.pool || !IsLive(e.pool, e.serial)) {
      slot = &e;
      break;
    }
  }
  if (!slot) return nullptr;
  Cache* mine = nullptr;
  for (Cache& c : m_caches) {
    bool expected = false;
    if (c.taken.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
      mine = &c;
      break;
    }
  }
  *slot = ThreadCaches::Entry{this, m_serial, mine};
  return mine;
}

// Half a cache from the shared stack, its top block ending on the cache's top.
uint32_t CMemoryPool::Refill(Cache* c) {
  std::lock_guard<std::mutex> lock(m_lock);
  const uint32_t n = m_count < kCacheSize / 2 ? m_count : kCacheSize / 2;
  m_count -= n;
  for (uint32_t k = 0; k < n; ++k) c->blocks[k] = m_stack[m_count + k];
  c->count.store(n, std::memory_order_relaxed);
  return n;
}

// Moves the cache's oldest blocks to the shared stack, keeping `keep` of its newest.
uint32_t CMemoryPool::Spill(Cache* c, uint32_t keep) {
  const uint32_t n = c->count.load(std::memory_order_relaxed);
  const uint32_t out = n - keep;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    for (uint32_t k = 0; k < out && m_count < kBlockCount; ++k) m_stack[m_count++] = c->blocks[k];
  }
  for (uint32_t k = 0; k < keep; ++k) c->blocks[k] = c->blocks[out + k];
  c->count.store(keep, std::memory_order_relaxed);
  return keep;
}

void CMemoryPool::ReleaseCache(Cache* c) {
  Spill(c, 0);
  c->taken.store(false, std::memory_order_release);
}

// A free block carries the pool's mark in its last eight bytes, written by the thread that
// frees it, so telling a double free costs no shared state (a shared table of flags would
// bounce between the cores of threads whose blocks lie side by side).
void CMemoryPool::Mark(uint32_t i, uint64_t mark) { std::memcpy(m_area + kBlockSize * i + 8, &mark, 8); }

bool CMemoryPool::IsMarkedFree(uint32_t i) const {
  uint64_t mark;
  std::memcpy(&mark, m_area + kBlockSize * i + 8, 8);
  return mark == m_freeMark;
}

bool CMemoryPool::Owns(const void* p) const {
  // Compared as integers: subtracting unrelated pointers is undefined.
  uintptr_t base = reinterpret_cast<uintptr_t>(m_area);
  uintptr_t q = reinterpret_cast<uintptr_t>(p);
  return q >= base && q - base < kAreaSize;
}

void* CMemoryPool::Allocate(size_t n) {
  if (n <= kBlockSize) {
    if (!m_setUp.load(std::memory_order_acquire)) SetUp();
    uint32_t i = kBlockCount;
    if (Cache* c = ThreadCache()) {
      uint32_t k = c->count.load(std::memory_order_relaxed);
      if (k == 0) k = Refill(c);
      if (k > 0) {
        i = c->blocks[--k];
        c->count.store(k, std::memory_order_relaxed);
      }
    } else {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_count > 0) i = m_stack[--m_count];
    }
    if (i < kBlockCount) {
      Mark(i, 0);
      return m_area + kBlockSize * i;
    }
  }
  return std::malloc(n ? n : 1);
}

void CMemoryPool::Free(void* p) {
  if (!Owns(p)) {
    std::free(p);
    return;
  }
  uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_area);
  uint32_t i = static_cast<uint32_t>(offset / kBlockSize);
  const bool bad = offset % kBlockSize != 0 || !m_setUp.load(std::memory_order_acquire) ||
                   IsMarkedFree(i);
  if (!bad) {
    Mark(i, m_freeMark);
    if (Cache* c = ThreadCache()) {
      uint32_t k = c->count.load(std::memory_order_relaxed);
      if (k == kCacheSize) k = Spill(c, kCacheSize / 2);
      c->blocks[k] = uint16_t(i);
      c->count.store(k + 1, std::memory_order_relaxed);
    } else {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_count < kBlockCount) m_stack[m_count++] = uint16_t(i);
    }
    return;
  }
  // Logged outside any lock: the log allocates.
  ErrorLog.Out(SJ("CMemoryPool::Freeで使われていないブロック%pを解放しようとした"), p);
}

uint32_t CMemoryPool::GetFreeCount() {
  if (!m_setUp.load(std::memory_order_acquire)) return kBlockCount;
  std::lock_guard<std::mutex> lock(m_lock);
  uint32_t n = m_count;
  for (const Cache& c : m_caches) n += c.count.load(std::memory_order_relaxed);
  return n;
}
