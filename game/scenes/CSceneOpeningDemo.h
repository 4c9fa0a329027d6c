// Scene 1: a text rises over the demo background while the demo's sound plays; the title
// follows 15 frames after the text has stood a while, or 15 frames after a click.
#pragma once

#include "engine/draw/CFastPlane.h"
#include "game/scenes/CScene.h"

class CSceneOpeningDemo : public CScene {
 public:
  static constexpr int kEndCount = 1216;
  static constexpr int kLeaveFrames = 15;

  CSceneOpeningDemo();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

  int GetCount() const { return m_nCount; }
  int GetLeaveCount() const { return m_nLeaveCount; }
  // Where the text stands in this frame.
  int GetTextY() const;

 private:
  CFastPlane m_BGPlane;
  CFastPlane m_TextPlane;
  int m_nCount;
  int m_nLeaveCount;
};
