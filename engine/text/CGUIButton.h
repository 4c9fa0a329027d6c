#pragma once

#include "engine/draw/CPlaneCacheBase.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CStepCounter.h"
#include "engine/text/CGUIButtonEventHandler.h"
#include "engine/text/CGUIButtonLinkObject.h"

class CFastPlane;

// Type flags of a button.
enum CGUIButtonType {
  eGUIButton_Off = 0,          // no hit, no click, not drawn
  eGUIButton_Normal = 0x01,
  eGUIButton_OnOff = 0x02,     // while on, the pictures start two numbers further
  eGUIButton_PressClick = 0x08,  // clicks at the left press instead of the release
  eGUIButton_Blink = 0x10,     // blinks between its first two pictures; never clicks
  eGUIButton_Image1 = 0x20,    // always picture base + explicit index
  eGUIButton_Image2 = 0x40,
};

// A clickable picture: its pictures are entries of a numbered plane cache (base normal,
// base + 1 pressed, base + 2 on, base + 3 on and pressed).
class CGUIButton : public CGUIButtonEventHandler {
 public:
  CGUIButton();
  ~CGUIButton() override;

  void ResetClick() override;
  void OnRButtonClick() override;
  void OnLButtonClick() override;
  void OnRButtonDown() override;
  void OnLButtonDown() override;
  void OnRButtonUp() override;
  void OnLButtonUp() override;
  // Only where the normal picture is not transparent.
  bool IsHit(int x, int y) override;
  int OnDraw(CAbstractPlane* plane, int x, int y, bool pressed, bool hover) override;
  bool IsLClick() override { return m_bLClick; }
  bool IsRClick() override { return m_bRClick; }

  virtual void SetPlaneLoader(CRingPtr<CPlaneCacheBase> loader, int base);
  virtual void SetLinkObject(CRingPtr<CGUIButtonLinkObject> object);
  virtual CRingPtr<CGUIButtonLinkObject> GetLinkObject() { return m_lpLinkObject; }
  virtual void SetType(int type);
  virtual int GetType() { return m_nType; }
  virtual void SetOn(bool on) { m_bOn = on; }
  virtual bool IsOn() { return m_bOn; }
  // The blink's half period in frames.
  virtual void SetAnimationEnd(int n) { m_AnimCount.SetEnd(n); }
  virtual void SetImageIndex(int n) { m_nImageIndex = n; }
  virtual int GetImageIndex() { return m_nImageIndex; }
  // The picture for the state; null when there is none.
  virtual CFastPlane* GetPlane(bool pressed);
  virtual void OnClick() {}
  virtual void OnRClick() {}

  CRingPtr<CGUIButtonLinkObject> m_lpLinkObject;
  bool m_bLinkObject;
  CRingPtr<CPlaneCacheBase> m_lpPlaneLoader;
  int m_nImageBase;
  int m_nType;
  bool m_bOn;
  bool m_bLClick;
  bool m_bRClick;
  CStepCounter m_AnimCount;
  int m_nImageIndex;

 private:
  CFastPlane* Picture(int n);
};
