// Scene 11: shows a gallery picture with its voice; the decide input goes on to the next
// picture and voice while some are left, cancel returns to the page.
#pragma once

#include "game/scenes/CScene.h"

class CSceneVoice : public CScene {
 public:
  static constexpr int kVoices = 33;

  CSceneVoice();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

  CAbstractPlane* GetPicture() const { return m_lpPicture; }

 private:
  void StopVoice();

  CAbstractPlane* m_lpPicture;
};

extern const int s_VoiceTable[CSceneVoice::kVoices];
