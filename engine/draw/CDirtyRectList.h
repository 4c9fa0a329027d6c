// A short list of screen rectangles to present, merged to a small count and cut around the
// rectangles of windows that lie over the screen.
#pragma once

#include "engine/foundation/CRingArray.h"
#include "engine/foundation/CRingPtr.h"
#include "platform/win32types.h"

#include <vector>

class CDirtyRectList {
 public:
  explicit CDirtyRectList(int capacity);
  ~CDirtyRectList();
  CDirtyRectList(const CDirtyRectList&) = delete;
  CDirtyRectList& operator=(const CDirtyRectList&) = delete;

  // Adds a rectangle; when `limit` rectangles are already held, the pair whose bounding box
  // adds the least area is merged. limit is cut to the capacity.
  void AddRect(int left, int top, int right, int bottom, int limit);
  // A rectangle that Optimize cuts out of the list.
  void AddOccluder(int left, int top, int right, int bottom);
  // Merges rectangles whose union costs no extra area, then cuts the occluders out; the
  // result stays in the list and the occluders are gone.
  void Optimize();

  // Count 0 and no occluders, before the list is refilled.
  void Reset();

  int GetCount() const { return m_nCount; }
  int GetCapacity() const { return m_nCapacity; }
  const RECT& GetRect(int i) const { return m_Rects[uint32_t(i)]; }
  const RECT* GetRects() const { return m_Rects.get(); }

 private:
  void Allocate(int capacity);

  CRingArray<RECT> m_Rects;  // capacity + 1: the extra one takes a rectangle added to a full list
  CRingArray<int> m_Areas;   // area of each rectangle, kept with it
  int m_nCount = 0;
  int m_nCapacity = 0;
  std::vector<CRingPtr<RECT>> m_Occluders;
};
