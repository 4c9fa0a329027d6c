// A draw layer that draws on the screen's back plane through the plane interface. It joins
// the plane-layer list of the thread's screen when made (when the thread has one) and leaves
// it when destroyed.
#pragma once

#include "engine/draw/CDrawLayer.h"

class CPlaneLayer : public CDrawLayer {
 public:
  CPlaneLayer();
  ~CPlaneLayer() override;
};
