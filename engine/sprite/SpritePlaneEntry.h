// One sheet of a sprite character: the plane and whether the entry deletes it.
#pragma once

#include "platform/win32types.h"

class CAbstractPlane;

// Handing an entry on hands its plane on: the entry moved from keeps the pointer but no
// longer deletes it, so a plane is deleted exactly once whatever the list does.
struct SpritePlaneEntry {
  BYTE bOwner = 0;
  CAbstractPlane* lpPlane = nullptr;

  SpritePlaneEntry() = default;
  SpritePlaneEntry(CAbstractPlane* plane, bool owner) : bOwner(owner ? 1 : 0), lpPlane(plane) {}
  SpritePlaneEntry(SpritePlaneEntry&& src) noexcept;
  SpritePlaneEntry& operator=(SpritePlaneEntry&& src) noexcept;
  SpritePlaneEntry(const SpritePlaneEntry&) = delete;
  SpritePlaneEntry& operator=(const SpritePlaneEntry&) = delete;
  ~SpritePlaneEntry();

  // Deletes the plane when owned; the entry is empty afterwards.
  void Free();
};
