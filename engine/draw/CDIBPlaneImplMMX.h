// The 32-bit software plane's blitters in their MMX form (pixel pairs, saturating lanes).
// Where the two forms differ in a result, the difference is this form's own.
#pragma once

#include "engine/draw/CDIBPlaneImplBlitters.h"

class CDIBPlaneImplMMX : public CDIBPlaneImplBlitters<DIBMMXForm> {
 public:
  CDIBPlaneImplMMX() = default;
  ~CDIBPlaneImplMMX() override;
};
