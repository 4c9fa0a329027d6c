#pragma once

#include "engine/foundation/CKeyInput.h"
#include "engine/foundation/IJoyStick.h"

#include <memory>

// The joystick as a polled key device: keys 0 up, 1 down, 2 left, 3 right, 4 on the
// buttons. The implementation is chosen by the type code and made on the first poll.
class CJoyStick : public CKeyInput {
 public:
  CJoyStick();
  ~CJoyStick() override;

  // 0 success; -1 when no implementation could be made; else the implementation's result.
  int GetKeyState() override;
  int IsPressed(int key) override;
  int IsJustPressed(int key) override;
  BYTE* GetKeyBuffer() override;
  virtual void ClearKeyState();
  virtual void SetButtonCount(int count);
  virtual int GetButtonCount();
  virtual int SetType(int type);

  int GetType() const { return m_nType; }
  IJoyStick* GetImpl() const { return m_pImpl.get(); }

 private:
  // 0 ready; 1 unknown type (no implementation); 2 none or not ready.
  int CreateImpl();
  void ReleaseImpl();

  int m_nButton;
  int m_nType;
  std::unique_ptr<IJoyStick> m_pImpl;
  // The type whose failure was logged: an unknown type would log every frame otherwise.
  int m_nLoggedType;
};
