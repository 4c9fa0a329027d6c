/*
 * Keeps a bounded list of dirty rectangles with each one's area cached beside it. AddRect stores a
 * rectangle and, once the limit is reached, merges the pair whose bounding box wastes the least
 * area. Optimize first folds together pairs that merge at no cost. It then subtracts every
 * occluder from every piece and refills the list with what remains.
 */
#include "engine/draw/CDirtyRectList.h"

#include <algorithm>
#include <cstdint>

namespace {

// Computed in 64 bits so that width times height cannot overflow before it is compared.
int64_t Area(const RECT& r) { return int64_t(r.right - r.left) * int64_t(r.bottom - r.top); }

RECT Bound(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The parts of r outside o, in the order the presenter expects them.
void Cut(const RECT& r, const RECT& o, std::vector<RECT>& out) {
  if (o.bottom <= r.top || r.bottom <= o.top || o.right <= r.left || r.right <= o.left) {
    out.push_back(r);
    return;
  }
  // o covers r entirely, so nothing of r remains.
  if (o.left <= r.left && o.top <= r.top && r.right <= o.right && r.bottom <= o.bottom) return;
  // o starts below r's top and reaches its bottom. E.g. r=(0,0,10,10), o=(2,4,6,12) gives
  // (0,0,10,4), then (6,4,10,10), then (0,4,2,10).
  if (o.top > r.top && r.bottom <= o.bottom) {
    out.push_back({r.left, r.top, r.right, o.top});
    if (o.right < r.right) out.push_back({o.right, o.top, r.right, r.bottom});
    if (r.left < o.left) out.push_back({r.left, o.top, o.left, r.bottom});
  } else if (o.top > r.top) {
    out.push_back({r.left, r.top, r.right, o.top});
    if (r.left < o.left) out.push_back({r.left, o.top, o.left, o.bottom});
    if (o.right < r.right) out.push_back({o.right, o.top, r.right, o.bottom});
    out.push_back({r.left, o.bottom, r.right, r.bottom});
  } else if (r.bottom > o.bottom) {
    if (r.left < o.left) out.push_back({r.left, r.top, o.left, o.bottom});
    if (o.right < r.right) out.push_back({o.right, r.top, r.right, o.bottom});
    out.push_back({r.left, o.bottom, r.right, r.bottom});
  } else {
    if (r.left < o.left) out.push_back({r.left, r.top, o.left, r.bottom});
    if (o.right < r.right) out.push_back({o.right, r.top, r.right, r.bottom});
  }
}

}  // namespace

// At least one slot, so AddRect's clamp to 1..capacity always has a valid range.
CDirtyRectList::CDirtyRectList(int capacity) { Allocate(std::max(capacity, 1)); }

CDirtyRectList::~CDirtyRectList() = default;

void CDirtyRectList::Allocate(int capacity) {
  m_Rects.Alloc(uint32_t(capacity) + 1);
  m_Areas.Alloc(uint32_t(capacity) + 1);
  m_nCapacity = capacity;
  m_nCount = 0;
}

void CDirtyRectList::Reset() {
  m_nCount = 0;
  m_Occluders.clear();
}

void CDirtyRectList::AddRect(int left, int top, int right, int bottom, int limit) {
  // A limit above the capacity would write past the arrays.
  limit = std::clamp(limit, 1, m_nCapacity);
  const RECT r = {left, top, right, bottom};
  // Written before the limit test: on a full list it lands in the spare slot at index count, which
  // the merge below uses up.
  m_Rects[m_nCount] = r;
  m_Areas[m_nCount] = int(Area(r));
  if (m_nCount < limit) {
    ++m_nCount;
    return;
  }
  // Full: count + 1 rectangles are present; merge the cheapest pair.
  int bi = 0, bj = 1;
  // The cost is the box area minus both areas and is negative for overlapping pairs, so the first
  // pair seeds best instead of 0.
  int64_t best = 0;
  bool found = false;
  for (int i = 0; i < m_nCount; ++i)
    for (int j = i + 1; j <= m_nCount; ++j) {
      const int64_t cost = Area(Bound(m_Rects[i], m_Rects[j])) - m_Areas[i] - m_Areas[j];
      if (!found || cost < best) {
        best = cost;
        bi = i;
        bj = j;
        found = true;
      }
    }
  const RECT b = Bound(m_Rects[bi], m_Rects[bj]);
  m_Rects[bi] = b;
  m_Areas[bi] = int(Area(b));
  // The box replaces bi, and the last rectangle (possibly the newcomer) moves into bj, so the
  // count stays at the limit.
  if (bj != m_nCount) {
    m_Rects[bj] = m_Rects[m_nCount];
    m_Areas[bj] = m_Areas[m_nCount];
  }
}

void CDirtyRectList::AddOccluder(int left, int top, int right, int bottom) {
  m_Occluders.emplace_back(new RECT{left, top, right, bottom});
}

void CDirtyRectList::Optimize() {
  for (int i = 0; i < m_nCount - 1; ++i) {
    int j = i + 1;
    while (j < m_nCount) {
      const RECT b = Bound(m_Rects[i], m_Rects[j]);
      // Merged when the union adds no area, e.g. two halves of one square; j does not advance,
      // because the rectangle moved in from the end must still be tested against i.
      if (Area(b) - m_Areas[j] - m_Areas[i] <= 0) {
        m_Rects[i] = b;
        m_Areas[i] = int(Area(b));
        if (j != m_nCount - 1) {
          m_Rects[j] = m_Rects[m_nCount - 1];
          m_Areas[j] = m_Areas[m_nCount - 1];
        }
        --m_nCount;
      } else {
        ++j;
      }
    }
  }
  if (m_Occluders.empty()) return;

  std::vector<RECT> pieces(m_Rects.get(), m_Rects.get() + m_nCount);
  std::vector<RECT> next;
  for (const auto& o : m_Occluders) {
    next.clear();
    for (const RECT& r : pieces) Cut(r, *o.get(), next);
    pieces.swap(next);
  }
  m_Occluders.clear();
  const int n = int(pieces.size());
  // Cutting can give more pieces than the capacity. The arrays grow to fit, and n is passed as the
  // limit, so nothing is merged while refilling.
  if (n > m_nCapacity) Allocate(n);
  m_nCount = 0;
  for (const RECT& r : pieces) AddRect(r.left, r.top, r.right, r.bottom, n);
}
