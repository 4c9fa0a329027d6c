/*
 * Makes a new plane: an installed factory comes first, otherwise the screen's plane kind chooses
 * the class, and any other kind gives null.
 */
#include "engine/draw/IPlaneFactory.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlane.h"
#include "engine/foundation/CAppManager.h"

CRingPtr<IPlaneFactory> s_PlaneFactory(nullptr, false);

CAbstractPlane* CreatePlane() {
  if (IPlaneFactory* factory = s_PlaneFactory.get()) return factory->CreatePlane();
  switch (CAppManager::GetScreenPlaneKind()) {
    case ePlaneKind_Fast:
      return new CFastPlane();
    case ePlaneKind_DirectDraw:
      return new CPlane();
    default:
      // Kind 2 (the DIB screen) is never registered here.
      return nullptr;
  }
}
