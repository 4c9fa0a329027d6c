// A draw layer that draws with GDI on the back plane's device context. It joins the DC-layer
// list of the thread's screen when made (when the thread has one) and leaves it when destroyed.
#pragma once

#include "engine/draw/CDrawLayer.h"

class CDCLayer : public CDrawLayer {
 public:
  CDCLayer();
  ~CDCLayer() override;
};
