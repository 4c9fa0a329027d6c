// How the screen effects reach the plane they draw on: the game's screen planes are
// CFastPlanes, the software planes CDIBPlanes; an effect works only on the kinds it knows.
#pragma once

class CAbstractPlane;
class CDIBPlane;
class CFastPlane;

namespace ScreenEffectTarget {

// The plane as a CDIBPlane with pixels, else null.
CDIBPlane* AsDIB(CAbstractPlane* plane);
// The plane as a CFastPlane, else null.
CFastPlane* AsFast(CAbstractPlane* plane);
// A copy of a software picture in the screen plane's format, keyed by its top-left pixel as
// the picture is, so that the particle effects also draw on the game's screen planes. Made
// once into `copy`; null when the picture is empty or no such plane can be made.
CFastPlane* ScreenCopyOf(CDIBPlane& picture, CFastPlane* target, CFastPlane& copy, bool* made);
// Adds (add true) or subtracts a grey value, clamped to 0..255, on either plane kind.
int GreyColorBlt(CAbstractPlane* target, int level, bool add);
// Writes one error-log line for an effect handed a plane it cannot draw on, once per flag.
void ReportUnsupported(const char* effect, bool* reported);

}  // namespace ScreenEffectTarget
