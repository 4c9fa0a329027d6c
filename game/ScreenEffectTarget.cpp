/*
 * Shared helpers for the screen effects. They narrow an abstract plane to a DIB or fast plane by
 * its kind tag, add or subtract a grey across a whole plane, and log an unsupported plane only
 * once per effect.
 */
#include "game/ScreenEffectTarget.h"

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/foundation/CErrorLog.h"

namespace ScreenEffectTarget {

CDIBPlane* AsDIB(CAbstractPlane* plane) {
  if (!plane || plane->GetPlaneKind() != ePlaneKind_DIB) return nullptr;
  CDIBPlane* dib = static_cast<CDIBPlane*>(plane);
  // A DIB without an implementation or pixel memory counts as unusable, so callers may write
  // straight into its bits.
  if (!dib->GetImpl() || !dib->GetImpl()->GetBits()) return nullptr;
  return dib;
}

CFastPlane* AsFast(CAbstractPlane* plane) {
  if (!plane || plane->GetPlaneKind() != ePlaneKind_Fast) return nullptr;
  return static_cast<CFastPlane*>(plane);
}

int GreyColorBlt(CAbstractPlane* target, int level, bool add) {
  // The level is clamped to 0..255 and copied into all three colour bytes. For example, 128
  // becomes 0x808080, and 300 becomes 0xFFFFFF.
  const int g = level < 0 ? 0 : (level > 255 ? 255 : level);
  const DWORD colour = (DWORD)g * 0x010101u;
  if (CFastPlane* fast = AsFast(target))
    return add ? fast->AddColorBlt(colour, nullptr) : fast->SubColorBlt(colour, nullptr);
  if (CDIBPlane* dib = AsDIB(target))
    return add ? dib->GetImpl()->AddColorBlt(colour, nullptr) : dib->GetImpl()->SubColorBlt(colour, nullptr);
  // Returns 1 when the target is neither a fast plane nor a usable DIB, in which case nothing is
  // drawn.
  return 1;
}

void ReportUnsupported(const char* effect, bool* reported) {
  // Each effect passes its own flag, so every effect logs its first failure and stays silent after
  // that.
  if (*reported) return;
  *reported = true;
  ErrorLog.Out("%s: this plane kind is not supported; nothing is drawn", effect);
}

}  // namespace ScreenEffectTarget
