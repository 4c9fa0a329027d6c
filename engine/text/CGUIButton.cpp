/*
 * Holds a button's state and picks its picture. Mouse events set the click flags and call OnClick
 * or OnRClick. GetPlane maps the type, the press and the on state to a number in the plane cache.
 * OnDraw chooses which state to show according to the type, and a blinking button steps its
 * counter on each draw. IsHit tests the alpha of the normal picture.
 */
#include "engine/text/CGUIButton.h"

#include "engine/draw/CFastPlane.h"

namespace {
// Either image flag selects the picture base plus the explicit index, overriding both the press
// and the on state.
constexpr int kExplicitImage = eGUIButton_Image1 | eGUIButton_Image2;
}

CGUIButton::CGUIButton()
    : m_bLinkObject(false),
      m_nImageBase(0),
      m_nType(eGUIButton_Normal),
      m_bOn(false),
      m_bLClick(false),
      m_bRClick(false),
      m_nImageIndex(0) {
  // Round trip, so the counter's direction changes over time; OnDraw uses that direction to
  // alternate the blink pictures.
  m_AnimCount.m_bRoundTrip = true;
  m_AnimCount.Set(0, 6, 1);
  m_AnimCount.Reset();
}

CGUIButton::~CGUIButton() = default;

void CGUIButton::ResetClick() { m_bLClick = m_bRClick = false; }

void CGUIButton::OnLButtonClick() {
  // Release clicks are ignored for press-click buttons, which already clicked at the press, and
  // for blink buttons.
  if (m_nType == eGUIButton_Off || (m_nType & (eGUIButton_PressClick | eGUIButton_Blink))) return;
  m_bLClick = true;
  OnClick();
}

void CGUIButton::OnRButtonClick() {
  if (m_nType == eGUIButton_Off || (m_nType & (eGUIButton_PressClick | eGUIButton_Blink))) return;
  m_bRClick = true;
  OnRClick();
}

void CGUIButton::OnLButtonDown() {
  // Only press-click buttons click on the press, and a blink button never does.
  if (!(m_nType & eGUIButton_PressClick) || (m_nType & eGUIButton_Blink)) return;
  m_bLClick = true;
  OnClick();
}

void CGUIButton::OnRButtonDown() {}
void CGUIButton::OnRButtonUp() {}
void CGUIButton::OnLButtonUp() {}

CFastPlane* CGUIButton::Picture(int n) {
  if (!m_lpPlaneLoader) return nullptr;
  return m_lpPlaneLoader->GetPlane(n);
}

CFastPlane* CGUIButton::GetPlane(bool pressed) {
  if (m_nType & kExplicitImage) return Picture(m_nImageBase + m_nImageIndex);
  // For example, base 10, pressed and on gives 10 + 1 + 2 = 13.
  int n = m_nImageBase + (pressed ? 1 : 0);
  if ((m_nType & eGUIButton_OnOff) && m_bOn) n += 2;
  return Picture(n);
}

bool CGUIButton::IsHit(int x, int y) {
  if (m_nType == eGUIButton_Off) return false;
  CFastPlane* plane = GetPlane(false);
  if (!plane) return false;
  // Transparent pixels (alpha 0) never hit; the on state and any explicit image still decide which
  // picture is tested.
  return plane->GetPixelAlpha(x, y) != 0;
}

int CGUIButton::OnDraw(CAbstractPlane* plane, int x, int y, bool pressed, bool hover) {
  if (m_nType == eGUIButton_Off) return 0;
  CFastPlane* picture;
  if (m_nType & kExplicitImage) {
    picture = Picture(m_nImageBase + m_nImageIndex);
  } else if (m_nType & eGUIButton_Blink) {
    // The pressed picture shows while the counter runs forward, and the normal one on its way
    // back.
    picture = GetPlane(!m_AnimCount.m_bBackward);
    m_AnimCount.Inc();
  } else if (m_nType & eGUIButton_PressClick) {
    // Press-click buttons show the pressed picture whenever the pointer is over them.
    picture = GetPlane(hover);
  } else {
    // Other buttons show the pressed picture only while they are both pressed and hovered.
    picture = GetPlane(pressed && hover);
  }
  // A button list shorter than the button's numbers gives no picture: nothing to draw.
  if (!plane || !picture) return 0;
  return plane->BltAuto(picture, x, y);
}

void CGUIButton::SetPlaneLoader(CRingPtr<CPlaneCacheBase> loader, int base) {
  m_lpPlaneLoader = loader;
  m_nImageBase = base;
}

void CGUIButton::SetLinkObject(CRingPtr<CGUIButtonLinkObject> object) {
  m_lpLinkObject = object;
  // The flag follows whether an object was given, so an empty pointer turns following off.
  m_bLinkObject = (bool)object;
}

void CGUIButton::SetType(int type) {
  m_nType = type;
  // Switching to blink restarts the counter.
  if (type & eGUIButton_Blink) m_AnimCount.Reset();
}
