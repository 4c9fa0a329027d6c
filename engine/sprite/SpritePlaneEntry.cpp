/*
 * Moving an entry passes ownership of its plane. Free empties the entry before it deletes the
 * plane.
 */
#include "engine/sprite/SpritePlaneEntry.h"

#include "engine/draw/CAbstractPlane.h"

SpritePlaneEntry::SpritePlaneEntry(SpritePlaneEntry&& src) noexcept
    : bOwner(src.bOwner), lpPlane(src.lpPlane) {
  src.bOwner = 0;
}

SpritePlaneEntry& SpritePlaneEntry::operator=(SpritePlaneEntry&& src) noexcept {
  if (this != &src) {
    Free();
    bOwner = src.bOwner;
    lpPlane = src.lpPlane;
    src.bOwner = 0;
  }
  return *this;
}

SpritePlaneEntry::~SpritePlaneEntry() { Free(); }

void SpritePlaneEntry::Free() {
  // The fields are cleared before the delete, so the entry is already empty while the plane's
  // destructor runs.
  CAbstractPlane* doomed = bOwner ? lpPlane : nullptr;
  bOwner = 0;
  lpPlane = nullptr;
  delete doomed;
}
