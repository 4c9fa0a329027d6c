/*
 * Turns the mouse state polled on each call into button events. OnMove compares the buttons with
 * those of the previous call to find presses and releases. It hit-tests the pointer relative to
 * the button's position and sends press and release events, and clicks once a press has latched.
 * OnDraw passes the latch and hover state to the button's drawing. The position comes from the
 * button's link object when it has one.
 */
#include "engine/text/CGUIMouseListener.h"

#include "engine/text/CGUIButton.h"

namespace {
// Bit masks within the mouse's button word.
constexpr int kRight = 1;
constexpr int kLeft = 2;
}  // namespace

// Starts with a do-nothing handler, so OnMove and OnDraw work before any button is set; by default
// only the left button latches.
CGUIMouseListener::CGUIMouseListener()
    : m_lpButton(new CGUIButtonEventHandler),
      m_bLatch(false),
      m_nPrevButtons(0),
      m_bHover(false),
      m_bLatchLeft(true),
      m_bLatchRight(false) {}

CGUIMouseListener::~CGUIMouseListener() = default;

void CGUIMouseListener::Reset() {
  m_bLatch = false;
  m_nPrevButtons = 0;
  m_bHover = false;
}

void CGUIMouseListener::SetButton(CRingPtr<CGUIButtonEventHandler> button) {
  // Cleared so the new button inherits no latch, hover or edge state.
  Reset();
  m_lpButton = button;
}

void CGUIMouseListener::GetXY(int* x, int* y) {
  if (auto* button = dynamic_cast<CGUIButton*>(m_lpButton.get())) {
    if (button->m_bLinkObject && button->m_lpLinkObject) {
      button->m_lpLinkObject->GetXY(x, y);
      return;
    }
  }
  CGUIMouseListenerBase::GetXY(x, y);
}

int CGUIMouseListener::OnMove(CAbstractPlane*) {
  if (!m_lpButton || !m_lpMouse) return -1;
  CGUIButtonEventHandler& button = *m_lpButton;
  // Click flags last for a single call, so they are cleared before any event is sent.
  button.ResetClick();

  int mx = 0, my = 0, buttons = 0;
  m_lpMouse->GetInfo(&mx, &my, &buttons);
  const bool leftDown = (buttons & kLeft) && !(m_nPrevButtons & kLeft);
  const bool leftUp = !(buttons & kLeft) && (m_nPrevButtons & kLeft);
  const bool rightDown = (buttons & kRight) && !(m_nPrevButtons & kRight);
  const bool rightUp = !(buttons & kRight) && (m_nPrevButtons & kRight);

  int x = 0, y = 0;
  GetXY(&x, &y);
  const bool hit = button.IsHit(mx - x, my - y);
  // Inside the mouse's guard no events are sent, but the latch and hover state still update.
  const bool guard = m_lpMouse->IsInGuard();

  if (hit && !guard) {
    if (rightDown) button.OnRButtonDown();
    if (leftDown) button.OnLButtonDown();
    if (rightUp) button.OnRButtonUp();
    if (leftUp) button.OnLButtonUp();
  }
  // The pointer must already rest over the button when the press comes.
  if (m_bLatchLeft && m_bHover && hit && leftDown) m_bLatch = true;
  if (m_bLatchRight && m_bHover && hit && rightDown) m_bLatch = true;
  if (hit && m_bLatch && !guard) {
    if (leftUp) button.OnLButtonClick();
    if (rightUp) button.OnRButtonClick();
  }
  // The latch ends once both buttons are up, after the release has had its chance to click.
  if (m_bLatch && (buttons & (kLeft | kRight)) == 0) m_bLatch = false;
  m_bHover = hit;
  m_nPrevButtons = buttons;
  // Clears the mouse's pushed state while the pointer is over the button or a press is latched.
  if (hit || m_bLatch) m_lpMouse->ResetButtonPushed();
  return 0;
}

int CGUIMouseListener::OnDraw(CAbstractPlane* plane) {
  if (!m_lpButton) return 0;
  int x = 0, y = 0;
  GetXY(&x, &y);
  // The latch is drawn as pressed, so a press that began away from the button never shows the
  // pressed picture.
  return m_lpButton->OnDraw(plane, x + m_nOffsetX, y + m_nOffsetY, m_bLatch, m_bHover);
}
