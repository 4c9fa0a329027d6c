#include "engine/draw/IPlaneFactory.h"

#include "engine/draw/CFastPlane.h"
#include "engine/foundation/CAppManager.h"

CRingPtr<IPlaneFactory> s_PlaneFactory(nullptr, false);

CAbstractPlane* CreatePlane() {
  if (IPlaneFactory* factory = s_PlaneFactory.get()) return factory->CreatePlane();
  switch (CAppManager::GetScreenPlaneKind()) {
    case ePlaneKind_Fast:
      return new CFastPlane();
    default:
      // Kinds 1 and 2 (the hardware-blit and the DIB screens) are never registered here.
      return nullptr;
  }
}
