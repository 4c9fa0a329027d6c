// The 32-bit software plane's blitters in their MMX form (pixel pairs, saturating lanes).
// Where the two forms differ in a result, the difference is this form's own.
#pragma once

#include "engine/draw/CDIBPlaneImpl.h"

class CDIBPlaneImplMMX : public CDIBPlaneImpl {
 public:
  CDIBPlaneImplMMX() = default;
  ~CDIBPlaneImplMMX() override;
};
