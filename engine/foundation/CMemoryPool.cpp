#include "engine/foundation/CMemoryPool.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <cstdlib>

void CMemoryPool::SetUp() {
  // Ascending indices, so block 4095 is handed out first.
  for (uint32_t i = 0; i < kBlockCount; ++i) m_stack[i] = i;
  m_count = kBlockCount;
  m_setUp = true;
}

void CMemoryPool::MarkUsed(uint32_t i, bool used) {
  uint64_t bit = uint64_t(1) << (i & 63);
  if (used) {
    m_used[i >> 6] |= bit;
  } else {
    m_used[i >> 6] &= ~bit;
  }
}

bool CMemoryPool::Owns(const void* p) const {
  // Compared as integers: subtracting unrelated pointers is undefined.
  uintptr_t base = reinterpret_cast<uintptr_t>(m_area);
  uintptr_t q = reinterpret_cast<uintptr_t>(p);
  return q >= base && q - base < kAreaSize;
}

void* CMemoryPool::Allocate(size_t n) {
  if (n <= kBlockSize) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_setUp) SetUp();
    if (m_count > 0) {
      uint32_t i = m_stack[--m_count];
      MarkUsed(i, true);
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
  bool bad;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    bad = offset % kBlockSize != 0 || !m_setUp || !IsUsed(i) || m_count >= kBlockCount;
    if (!bad) {
      MarkUsed(i, false);
      m_stack[m_count++] = i;
    }
  }
  // Logged outside the lock: the log allocates.
  if (bad) ErrorLog.Out(SJ("CMemoryPool::Freeで使われていないブロック%pを解放しようとした"), p);
}

uint32_t CMemoryPool::GetFreeCount() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_setUp ? m_count : kBlockCount;
}
