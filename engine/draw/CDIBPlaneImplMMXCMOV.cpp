/*
 * Out-of-line defaulted destructor of the MMX-and-CMOV plane implementation.
 */
#include "engine/draw/CDIBPlaneImplMMXCMOV.h"

CDIBPlaneImplMMXCMOV::~CDIBPlaneImplMMXCMOV() = default;
