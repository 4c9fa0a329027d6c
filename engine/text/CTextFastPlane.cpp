/*
 * Renders m_Font's text into a screen-format plane through a temporary CTextPlane given the same
 * font and position, and records in m_nMode which render succeeded so that OnRestore can repeat
 * it.
 */
#include "engine/text/CTextFastPlane.h"

#include "engine/text/CTextPlane.h"

CTextFastPlane::CTextFastPlane() : m_nX(0), m_nY(0), m_bVertical(false), m_nMode(0) {}

CTextFastPlane::~CTextFastPlane() = default;

int CTextFastPlane::UpdateText() { return Render(false); }

int CTextFastPlane::UpdateTextAA() { return Render(true); }

int CTextFastPlane::Render(bool antialiased) {
  // Only an unmade surface takes the text's size (1x1 when empty); later renders keep that first
  // size.
  if (!IsLoaded()) {
    int w = 0, h = 0;
    m_Font.GetSize(&w, &h);
    if (w <= 0 || h <= 0) w = h = 1;
    if (CreateSurface(w, h, antialiased) != 0) return 1;
  }
  CTextPlane picture;
  picture.m_Font = m_Font;
  picture.m_nX = m_nX;
  picture.m_nY = m_nY;
  picture.m_bVertical = m_bVertical;
  const int r = antialiased ? picture.UpdateAA2() : picture.Update();
  if (r != 0) return 1;
  BltFromDIB32(&picture, 0, 0);
  m_nMode = antialiased ? 2 : 1;
  return 0;
}

int CTextFastPlane::OnRestore() {
  switch (m_nMode) {
    case 1:
      return UpdateText();
    case 2:
      return UpdateTextAA();
    default:
      return 0;
  }
}
