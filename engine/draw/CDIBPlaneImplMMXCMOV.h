// The implementation for processors with MMX and CMOV: exactly the MMX members.
#pragma once

#include "engine/draw/CDIBPlaneImplMMX.h"

class CDIBPlaneImplMMXCMOV final : public CDIBPlaneImplMMX {
 public:
  CDIBPlaneImplMMXCMOV() = default;
  ~CDIBPlaneImplMMXCMOV() override;
};
