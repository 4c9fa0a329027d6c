/*
 * Lets the effects reach their target through checked casts by plane kind. It also provides a
 * one-time screen-format copy of a software picture, a grey add or subtract on either plane kind,
 * and an error report written once per flag.
 */
#include "game/effects/ScreenEffectTarget.h"

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/CErrorLog.h"

namespace ScreenEffectTarget {

CDIBPlane* AsDIB(CAbstractPlane* plane) {
  if (!plane || plane->GetPlaneKind() != ePlaneKind_DIB) return nullptr;
  CDIBPlane* dib = static_cast<CDIBPlane*>(plane);
  // A software plane without pixel memory counts as unusable.
  if (!dib->GetImpl() || !dib->GetImpl()->GetBits()) return nullptr;
  return dib;
}

CFastPlane* AsFast(CAbstractPlane* plane) {
  if (!plane || plane->GetPlaneKind() != ePlaneKind_Fast) return nullptr;
  return static_cast<CFastPlane*>(plane);
}

CFastPlane* ScreenCopyOf(CDIBPlane& picture, CFastPlane* target, CFastPlane& copy, bool* made) {
  // The flag is set before any failure, so a failed copy is not retried each frame; later calls
  // only report whether a surface exists.
  if (!*made) {
    *made = true;
    int w = 0, h = 0;
    picture.GetSize(&w, &h);
    if (!picture.IsLoaded() || w <= 0 || h <= 0 || !target) return nullptr;
    // Without a screen (tests, early start-up) a memory plane of the target's type serves.
    if (copy.CreateSurface(w, h, false) != 0 && copy.CreateMemorySurface(w, h, target->GetSurfaceType()) != 0)
      return nullptr;
    if (copy.BltFromDIB32(&picture, 0, 0) != 0) {
      copy.Release();
      return nullptr;
    }
    // The picture's top-left pixel becomes the transparent key.
    copy.SetColorKeyPos(0, 0);
  }
  return copy.GetSurfaceType() != eSurface_None ? &copy : nullptr;
}

int GreyColorBlt(CAbstractPlane* target, int level, bool add) {
  // Level 300 clamps to 255, giving 0xFFFFFF; level -5 gives 0.
  const int g = level < 0 ? 0 : (level > 255 ? 255 : level);
  const DWORD colour = (DWORD)g * 0x010101u;
  if (CFastPlane* fast = AsFast(target))
    return add ? fast->AddColorBlt(colour, nullptr) : fast->SubColorBlt(colour, nullptr);
  if (CDIBPlane* dib = AsDIB(target))
    return add ? dib->GetImpl()->AddColorBlt(colour, nullptr) : dib->GetImpl()->SubColorBlt(colour, nullptr);
  // For neither plane kind the result is 1, which the brighten and darken effects ignore.
  return 1;
}

void ReportUnsupported(const char* effect, bool* reported) {
  if (*reported) return;
  *reported = true;
  ErrorLog.Out("%s: this plane kind is not supported; nothing is drawn", effect);
}

}  // namespace ScreenEffectTarget
