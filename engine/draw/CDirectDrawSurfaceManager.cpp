/*
 * Classifies a surface by reading its pixel format: the bit count picks a group, and the exact
 * red, green and blue masks pick the layout within it. For example, 16 bits with masks
 * 0xF800/0x07E0/0x001F is RGB565.
 */
#include "engine/draw/CDirectDrawSurfaceManager.h"

#include "engine/draw/SurfaceType.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/ddraw.h"
#include "platform/sjis.h"

#include <cstring>

int CDirectDrawSurfaceManager::GetSurfaceType(IDirectDrawSurface* surface) {
  if (!surface) return -1;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = 108;
  if (FAILED(surface->GetSurfaceDesc(&desc))) {
    ErrorLog.Out(SJ("CDirectDrawSurfaceManager::GetSurfaceTypeでGetSurfaceDescに失敗"));
    return eSurface_Unknown;
  }
  const DWORD bpp = desc.ddpfPixelFormat.dwRGBBitCount;
  const DWORD r = desc.ddpfPixelFormat.dwRBitMask;
  const DWORD g = desc.ddpfPixelFormat.dwGBitMask;
  const DWORD b = desc.ddpfPixelFormat.dwBBitMask;
  switch (bpp) {
    // Eight-bit surfaces count as palettised without any look at the masks.
    case 8:
      return eSurface_Palette8;
    case 16:
      if (r == 0xF800 && g == 0x07E0 && b == 0x001F) return eSurface_RGB565;
      if (r == 0x7C00 && g == 0x03E0 && b == 0x001F) return eSurface_RGB555;
      ErrorLog.Out(SJ("CDirectDrawSurfaceManager::16bppの不明ピクセルフォーマット検出"));
      break;
    case 24:
      if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return eSurface_RGB888;
      // The same masks as RGB888 with red and blue swapped.
      if (r == 0xFF && g == 0xFF00 && b == 0xFF0000) return eSurface_BGR888;
      ErrorLog.Out(SJ("CDirectDrawSurfaceManager::24bppの不明ピクセルフォーマット検出"));
      break;
    case 32:
      if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return eSurface_XRGB8888;
      if (r == 0xFF && g == 0xFF00 && b == 0xFF0000) return eSurface_XBGR8888;
      ErrorLog.Out(SJ("CDirectDrawSurfaceManager::32bppの不明ピクセルフォーマット検出"));
      break;
    default:
      ErrorLog.Out(SJ("CDirectDrawSurfaceManager::bpp不明のピクセルフォーマット検出"));
      ErrorLog.Out(SJ("nBpp=%d BMask=0x%x BMask=0x%x BMask=0x%x"), (int)bpp, r, g, b);
      return eSurface_Unknown;
  }
  // Reached only from the 16, 24 and 32-bit cases whose masks matched no layout; the default case
  // logs and returns on its own.
  ErrorLog.Out(SJ("BMask=0x%x BMask=0x%x BMask=0x%x"), r, g, b);
  return eSurface_Unknown;
}
