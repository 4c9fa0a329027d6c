#pragma once

// The co-owner ring shared by CRingPtr and CRingArray: a node has m_next and m_prev; a
// non-owning node has both null, the only owner points at itself.

// Joins src's ring directly before src when src owns; otherwise the node owns nothing.
template <class Node>
void RingJoinBefore(Node* self, const Node& src) {
  if (!src.m_next) {
    self->m_next = self->m_prev = nullptr;
    return;
  }
  Node& s = const_cast<Node&>(src);
  self->m_next = &s;
  self->m_prev = s.m_prev;
  s.m_prev->m_next = self;
  s.m_prev = self;
}

// Leaves the ring; true when the node was its last owner (the caller then frees the pointee).
template <class Node>
bool RingLeave(Node* self) {
  bool last = false;
  if (self->m_next) {
    if (self->m_next == self) {
      last = true;
    } else {
      self->m_next->m_prev = self->m_prev;
      self->m_prev->m_next = self->m_next;
    }
  }
  self->m_next = self->m_prev = nullptr;
  return last;
}
