/*
 * Caches the screen depth in one global that holds -1 until first measured. GetScreenBpp measures
 * it lazily, and UpdateScreenBpp measures it again on demand.
 */
#include "engine/draw/ScreenBpp.h"

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {
int g_nScreenBpp = -1;

int MeasureScreenBpp(HDC dc) { return GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL); }
}  // namespace

int GetScreenBpp() {
  if (g_nScreenBpp == -1) UpdateScreenBpp();
  return g_nScreenBpp;
}

void UpdateScreenBpp() {
  HDC dc = GetDC(nullptr);
  g_nScreenBpp = MeasureScreenBpp(dc);
  if (g_nScreenBpp == 0) {
    Sleep(1000);
    g_nScreenBpp = MeasureScreenBpp(dc);
  }
  ReleaseDC(nullptr, dc);
}
