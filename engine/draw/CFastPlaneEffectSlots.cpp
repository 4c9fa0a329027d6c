// Effect slots whose bodies come with the blend, geometry and add/subtract/fade families.
// Until those land, each answers "not served"; the fade leaves the plane as it is.
#include "engine/draw/CFastPlane.h"



int CFastPlane::PolygonBlt(CFastPlane*, const POINT*, const POINT*, const RECT*, BYTE, int) {
  return eBlt_Unsupported;
}
int CFastPlane::RotateBlt(CFastPlane*, int, int, int, int, int, const RECT*, const RECT*) {
  return eBlt_Unsupported;
}
