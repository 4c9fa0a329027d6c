#pragma once

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <cstdint>
#include <new>

// Array holder with an owner flag: it frees the array only when it owns it, and
// assignment moves the array's ownership (the source keeps the pointer, not the duty).
template <class T>
class COwnedArray {
 public:
  COwnedArray() = default;
  COwnedArray(const COwnedArray&) = delete;
  virtual ~COwnedArray() { Free(); }

  COwnedArray& operator=(COwnedArray& src) {
    if (this == &src) return *this;
    Free();
    m_p = src.m_p;
    m_bOwner = src.m_bOwner;
    src.m_bOwner = false;
    return *this;
  }

  // The new array is made first, then the old one goes. Elements are value-initialised.
  // False (the old array kept) when the memory is not there.
  bool Alloc(uint32_t n) {
    T* p = new (std::nothrow) T[n]();
    if (!p) {
      ErrorLog.Out(SJ("COwnedArray::Allocで%u個の確保に失敗"), n);
      return false;
    }
    Free();
    m_p = p;
    m_bOwner = true;
    return true;
  }

  void Free() {
    T* doomed = m_bOwner ? m_p : nullptr;
    m_p = nullptr;
    m_bOwner = false;
    delete[] doomed;
  }

  T* get() const { return m_p; }
  T& operator[](uint32_t i) const { return m_p[i]; }
  bool IsOwner() const { return m_bOwner; }

 private:
  T* m_p = nullptr;
  bool m_bOwner = false;
};
