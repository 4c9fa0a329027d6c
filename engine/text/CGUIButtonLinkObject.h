#pragma once

// An object a button can follow: its position replaces the listener's stored one.
class CGUIButtonLinkObject {
 public:
  virtual void GetXY(int* x, int* y) = 0;
  virtual ~CGUIButtonLinkObject() = default;
};
