#pragma once

#include "engine/foundation/RingLinks.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// Shared-owner array of plain data: co-owners are linked in a ring and the last one
// frees the array. Elements have no destructor.
class CRingArrayBase {
 public:
  virtual ~CRingArrayBase() = default;
};

template <class T>
class CRingArray : public CRingArrayBase {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "CRingArray holds plain data only");

 public:
  CRingArray() = default;
  CRingArray(const CRingArray& src) { Join(src); }
  CRingArray& operator=(CRingArray src) {
    if (this != &src) {
      Unlink();
      Join(src);
    }
    return *this;
  }
  ~CRingArray() override { Unlink(); }

  // A new zero-filled array of n elements as a ring of one, after letting the old one
  // go. False (and empty) when the size does not fit or the memory is not there.
  bool Alloc(uint32_t n) {
    Unlink();
    const uint64_t bytes = uint64_t(n) * sizeof(T);
    if (n == 0) return true;
    void* p = bytes <= SIZE_MAX / 2 ? ::operator new(size_t(bytes), std::nothrow) : nullptr;
    if (!p) {
      ErrorLog.Out(SJ("CRingArray::Allocで%u個の確保に失敗"), n);
      return false;
    }
    std::memset(p, 0, size_t(bytes));
    m_p = static_cast<T*>(p);
    m_nSize = sizeof(T);
    m_nCount = n;
    m_next = m_prev = this;
    return true;
  }

  void Unlink() {
    void* doomed = nullptr;
    if (RingLeave(this)) doomed = m_p;
    m_p = nullptr;
    m_nCount = 0;
    ::operator delete(doomed);
  }

  T* get() const { return m_p; }
  T& operator[](uint32_t i) const { return m_p[i]; }
  uint32_t GetCount() const { return m_nCount; }
  uint32_t GetElementSize() const { return m_nSize; }
  bool IsOwner() const { return m_next != nullptr; }

 private:
  template <class Node>
  friend void RingJoinBefore(Node*, const Node&);
  template <class Node>
  friend bool RingLeave(Node*);

  void Join(const CRingArray& src) {
    m_p = src.m_p;
    m_nSize = src.m_nSize;
    m_nCount = src.m_nCount;
    RingJoinBefore(this, src);
  }

  T* m_p = nullptr;
  uint32_t m_nSize = sizeof(T);
  uint32_t m_nCount = 0;
  CRingArray* m_next = nullptr;
  CRingArray* m_prev = nullptr;
};
