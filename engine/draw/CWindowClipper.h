// The clipper that keeps window-mode presents inside the window.
#pragma once

#include "platform/win32types.h"

struct IDirectDrawClipper;
class CFastPlane;

class CWindowClipper {
 public:
  CWindowClipper();
  virtual ~CWindowClipper();
  CWindowClipper(const CWindowClipper&) = delete;
  CWindowClipper& operator=(const CWindowClipper&) = delete;

  // 0 success, 1 no DirectDraw object, 2 no clipper, 3 window not set, 4 not attached.
  int Clip(CFastPlane* primary, HWND hwnd);
  void Release();
  IDirectDrawClipper* Get() const { return m_lpClipper; }

 private:
  IDirectDrawClipper* m_lpClipper = nullptr;
};
