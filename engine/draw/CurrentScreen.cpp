/*
 * Keeps one screen link per thread in thread-local storage; the getters read only the calling
 * thread's copy.
 */
#include "engine/draw/CurrentScreen.h"

#include "engine/draw/CFastPlane.h"

namespace {
thread_local bool t_registered = false;
thread_local ScreenLink t_link = {};
}  // namespace

void SetCurrentScreen(const ScreenLink* link) {
  t_registered = link != nullptr;
  // Unregistering resets the link to nulls and zero size, so the getters then return null and 0.
  t_link = link ? *link : ScreenLink{};
}

bool HasCurrentScreen() { return t_registered; }
IDirectDraw* GetCurrentDirectDraw() { return t_link.pDirectDraw; }
CFastPlane* GetCurrentPrimary() { return t_link.pPrimary; }

int GetCurrentScreenType() {
  return t_link.pPrimary ? t_link.pPrimary->GetSurfaceType() : 0;
}

void GetCurrentScreenSize(int* width, int* height) {
  if (width) *width = t_link.nWidth;
  if (height) *height = t_link.nHeight;
}
