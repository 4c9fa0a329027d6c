// The plane factory: makes the kind of plane that suits the calling thread's screen.
#pragma once

#include "engine/foundation/CRingPtr.h"

class CAbstractPlane;

class IPlaneFactory {
 public:
  virtual ~IPlaneFactory() = default;
  virtual CAbstractPlane* CreatePlane() = 0;
};

// An installed factory overrides the screen's choice; empty unless someone installs one.
extern CRingPtr<IPlaneFactory> s_PlaneFactory;

// A new empty plane owned by the caller: the installed factory's, else a CFastPlane for the
// CFastDraw screen or a CPlane for a plane screen; null when the thread has no screen (or one
// whose plane kind this build does not make).
CAbstractPlane* CreatePlane();
