/*
 * Puts each plane layer on the current fast-draw screen's layer list for its lifetime, whenever
 * such a screen exists.
 */
#include "engine/draw/CPlaneLayer.h"

#include "engine/draw/CFastDraw.h"
#include "engine/foundation/CAppManager.h"

CPlaneLayer::CPlaneLayer() {
  if (CFastDraw* draw = CAppManager::GetFastDraw()) draw->GetPlaneLayerList()->Add(this);
}

CPlaneLayer::~CPlaneLayer() {
  if (CFastDraw* draw = CAppManager::GetFastDraw()) draw->GetPlaneLayerList()->Remove(this);
}
