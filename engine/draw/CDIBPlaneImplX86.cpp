/*
 * Out-of-line defaulted destructor of the plain integer plane implementation.
 */
#include "engine/draw/CDIBPlaneImplX86.h"

CDIBPlaneImplX86::~CDIBPlaneImplX86() = default;
