/*
 * Each layer adds itself to the thread's CFastDraw DC-layer list when made and removes itself when
 * destroyed, if a CFastDraw exists.
 */
#include "engine/draw/CDCLayer.h"

#include "engine/draw/CFastDraw.h"
#include "engine/foundation/CAppManager.h"

CDCLayer::CDCLayer() {
  if (CFastDraw* draw = CAppManager::GetFastDraw()) draw->GetDCLayerList()->Add(this);
}

CDCLayer::~CDCLayer() {
  if (CFastDraw* draw = CAppManager::GetFastDraw()) draw->GetDCLayerList()->Remove(this);
}
