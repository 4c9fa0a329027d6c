// The play head over the motions of one sprite character: the current motion and frame,
// drawn and stepped one frame per call.
#pragma once

#include "engine/sprite/CSpriteMotion.h"
#include "engine/sprite/SpriteFrame.h"
#include "platform/win32types.h"

#include <cstdint>

class CAbstractPlane;

// The animation does not own the motion table; the sprite cache keeps it loaded while used.
// With no table, an unknown motion or a motion without frames there is no current frame:
// nothing is drawn and GetFrame answers null.
class CSpriteAnimation {
 public:
  CSpriteAnimation() = default;
  virtual ~CSpriteAnimation() = default;

  // Attaches a motion table (its motion 0); motion 0, frame 0.
  void SetChara(CSpriteMotion* lpMotionTable);
  // Selects motion n; the frame restarts at 0 only when the motion changes. A number outside
  // a table of known size is logged and leaves no current motion.
  void SetMotion(int n);
  // Steps to the next frame, wrapping to 0; returns the motion's frame count.
  int Next();
  // The current frame, null when there is none.
  SpriteFrame* GetFrame();
  void GetOffset(int* x, int* y) const;
  // Draws the current frame with its top-left at (x, y) plus the offsets: every pixel for
  // an opaque frame, else keyed (or by alpha for an alpha picture).
  void DrawNoNext(CAbstractPlane* lpDst, int x, int y, const RECT* clip = nullptr);
  // DrawNoNext, then Next; Next's result.
  int Draw(CAbstractPlane* lpDst, int x, int y, const RECT* clip = nullptr);

  CSpriteMotion* GetMotionTable() const { return m_lpMotionTable; }
  CSpriteMotion* GetMotion() const { return m_lpMotion; }
  int GetMotionNo() const { return m_nMotionNo; }
  int GetFrameNo() const { return m_nFrame; }
  // Puts the play head on frame n of the current motion (0 when n is not one of its frames).
  void SetFrameNo(int n);
  bool IsVisible() const { return m_bVisible != 0; }
  void SetVisible(bool bVisible) { m_bVisible = bVisible ? 1 : 0; }

 protected:
  CSpriteMotion* m_lpMotionTable = nullptr;
  int32_t m_nMotionNo = 0;
  CSpriteMotion* m_lpMotion = nullptr;
  int32_t m_nFrame = 0;
  int32_t m_nOffsetX = 0;
  int32_t m_nOffsetY = 0;
  BYTE m_bVisible = 1;
};
