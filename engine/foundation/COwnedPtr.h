#pragma once

// Single-object holder: when it owns its pointee, destroying or resetting it deletes the
// pointee (through its virtual destructor where the class has one).
template <class T>
class COwnedPtr {
 public:
  explicit COwnedPtr(T* p = nullptr, bool bOwner = true) : m_bOwner(bOwner), m_p(p) {}
  COwnedPtr(const COwnedPtr&) = delete;
  COwnedPtr& operator=(const COwnedPtr&) = delete;
  ~COwnedPtr() { Reset(); }

  void Reset(T* p = nullptr, bool bOwner = true) {
    T* doomed = m_bOwner ? m_p : nullptr;
    m_p = p;
    m_bOwner = bOwner;
    if (doomed != p) delete doomed;
  }

  // Gives the pointee up without deleting it.
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    m_bOwner = false;
    return p;
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  bool IsOwner() const { return m_bOwner; }

 private:
  bool m_bOwner;
  T* m_p;
};
