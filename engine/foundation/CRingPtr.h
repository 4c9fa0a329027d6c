#pragma once

#include "engine/foundation/RingLinks.h"

// Shared-owner pointer: the co-owners of one pointee are linked in a ring and the last
// one to let go deletes it. A non-owning pointer (not in any ring) never deletes.
// Co-owners of one pointee are used from one thread; there is no lock.

class CRingPtrBase {
 public:
  virtual ~CRingPtrBase() = default;
};

template <class T>
class CRingPtr : public CRingPtrBase {
 public:
  explicit CRingPtr(T* p = nullptr, bool bOwner = true) : m_p(p) {
    if (bOwner) m_next = m_prev = this;
  }

  CRingPtr(const CRingPtr& src) { Join(src); }

  // By value, so that a pointer assigned from a member of its own ring stays valid.
  CRingPtr& operator=(CRingPtr src) {
    if (this != &src) {
      Release();
      Join(src);
    }
    return *this;
  }

  ~CRingPtr() override { CRingPtr::Release(); }

  virtual void Release() {
    // Deleting an incomplete type skips its destructor: where a holder is destroyed, the
    // pointee's class must be known.
    static_assert(sizeof(T) > 0, "CRingPtr<T> is destroyed where T is an incomplete type");
    T* doomed = nullptr;
    if (RingLeave(this)) doomed = m_p;
    m_p = nullptr;
    // Deleted after this holder is cleared, so that the pointee's destructor sees no
    // half-released owner.
    delete doomed;
  }

  // Owns a new default-constructed object (or one of a derived class) as a ring of one.
  template <class U = T>
  void Create() {
    Reset(new U);
  }

  void Reset(T* p = nullptr, bool bOwner = true) {
    Release();
    m_p = p;
    if (bOwner) m_next = m_prev = this;
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  bool IsOwner() const { return m_next != nullptr; }

 private:
  template <class Node>
  friend void RingJoinBefore(Node*, const Node&);
  template <class Node>
  friend bool RingLeave(Node*);

  // Takes src's pointee; when src owns, links in directly before it.
  void Join(const CRingPtr& src) {
    m_p = src.m_p;
    RingJoinBefore(this, src);
  }

  T* m_p = nullptr;
  CRingPtr* m_next = nullptr;
  CRingPtr* m_prev = nullptr;
};
