/*
 * Out-of-line defaulted destructor of the MMX-form plane implementation.
 */
#include "engine/draw/CDIBPlaneImplMMX.h"

CDIBPlaneImplMMX::~CDIBPlaneImplMMX() = default;
