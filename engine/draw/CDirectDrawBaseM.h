// The screen's DirectDraw object.
#pragma once

#include "platform/win32types.h"

struct IDirectDraw;

class CDirectDrawBaseM {
 public:
  // Starts COM and calls Initialize; a failure shows only as a null Get().
  explicit CDirectDrawBaseM(bool bEmulationOnly);
  virtual ~CDirectDrawBaseM();
  CDirectDrawBaseM(const CDirectDrawBaseM&) = delete;
  CDirectDrawBaseM& operator=(const CDirectDrawBaseM&) = delete;

  // 0 success, 1 failure (the interface is then null).
  int Initialize(bool bEmulationOnly);
  // Always 0; afterwards the interface is null, and a second call does nothing.
  int Release();
  IDirectDraw* Get() const { return m_lpDirectDraw; }
  bool IsEmulationOnly() const { return m_bEmulationOnly != 0; }

 private:
  IDirectDraw* m_lpDirectDraw = nullptr;
  // Initialize clears it when emulation was asked for but refused, so it tells which layer is in
  // use.
  BYTE m_bEmulationOnly = 0;
  BYTE m_bComStarted = 0;
};
