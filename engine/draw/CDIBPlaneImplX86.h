// The 32-bit software plane's blitters in plain integer code (processors without MMX).
#pragma once

#include "engine/draw/CDIBPlaneImplBlitters.h"

class CDIBPlaneImplX86 : public CDIBPlaneImplBlitters<DIBPlainForm> {
 public:
  CDIBPlaneImplX86() = default;
  ~CDIBPlaneImplX86() override;
};
