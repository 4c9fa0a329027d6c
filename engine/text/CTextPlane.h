// A 32-bit software plane that renders the text of its font into itself: plainly through GDI
// (Update), or with 2 x 2 (UpdateAA2) or 4 x 4 (UpdateAA4) supersampling into an alpha channel
// with the font's shadow composited under the text. Pixels are 0xAARRGGBB.
#pragma once

#include "engine/draw/CDIBPlane.h"
#include "engine/text/CTextFont.h"

class CTextPlane : public CDIBPlane {
 public:
  CTextPlane();
  ~CTextPlane() override;

  void SetVertical(bool vertical) { m_bVertical = vertical; }
  // Where the text is drawn inside the plane.
  void SetPos(int x, int y) {
    m_nX = x;
    m_nY = y;
  }
  CTextFont* GetFont() { return &m_Font; }

  // 0 done, 1 the surface cannot be made.
  int Update();
  // 0 done, 1 the surface cannot be made, 2 the supersampling picture cannot be made.
  int UpdateAA2();
  int UpdateAA4();

  // Alpha of one output pixel: the blue bytes of a factor x factor block of the supersampled
  // picture (rows `pitch` pixels apart) summed and divided by factor squared, rounded down.
  static int SampleAlpha(const DWORD* block, int pitch, int factor);
  // Text pixel over shadow pixel (both 0xAARRGGBB, straight alpha).
  static DWORD CompositeOverShadow(DWORD text, DWORD shadow);

  CTextFont m_Font;
  int m_nX;
  int m_nY;
  bool m_bVertical;

 private:
  int UpdateAA(int factor);
};
