// The sprite every game object shows: one sprite character of the sprite cache, an animation
// over its motions, the size of the current frame, a 16.16 scale, an alpha with a per-frame
// step, a visible flag and a solid-colour flag, and the draw calls the objects use.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "engine/sprite/CSpriteChara.h"
#include "engine/sprite/CSpriteMotion.h"
#include "engine/sprite/ISpriteDrawable.h"
#include "platform/win32types.h"

#include <cstdint>

// Draw calls: nothing at all while hidden; a call with a ratio or level draws nothing when
// its low byte is 0. "Advance" steps the animation when auto-advance is on, whether or not
// anything was drawn; the "Once" calls advance only after a draw and stop on the last frame.
// While the solid flag is set the sprite's shape is drawn in white instead of its pixels.
class CSpriteDrawable : public ISpriteDrawable {
 public:
  CSpriteDrawable() = default;
  virtual ~CSpriteDrawable();
  CSpriteDrawable(const CSpriteDrawable&) = delete;
  CSpriteDrawable& operator=(const CSpriteDrawable&) = delete;

  void GetSize(int* width, int* height) override;
  void GetDrawSize(int* width, int* height) override;
  void SetScale(int scale) override;
  void GetScale(int* scale) override;
  void SetAlpha(int alpha) override;
  int GetAlpha() override;
  void SetAlphaSpeed(int speed) override;
  int GetAlphaSpeed() override;
  void SetVisible(bool bVisible) override;
  bool IsVisible() override;
  void SetSolid(bool bSolid) override;

  // Attaches a sprite character (motion 0, frame 0); size and scale stay. Null parts are
  // logged and attached all the same.
  void SetSprite(int nSpriteLoader, CSpriteMotion* lpSpriteBase, CRingPtr<CSpriteChara> lpSpriteChara);
  // Selects a motion of the attached character and takes its frame's size (the scale returns
  // to 1.0). Logged and ignored without a character or for a number outside it.
  void SetSpriteNo(int nSpriteNo);

  void Draw(int x, int y, const int* dstSize = nullptr);
  void DrawOnce(int x, int y, const int* dstSize = nullptr);
  void DrawBlend(int x, int y, int ratio, const int* dstSize = nullptr);
  void DrawBlendOnce(int x, int y, int ratio, const int* dstSize = nullptr);
  void DrawAdd(int x, int y, int ratio, const int* dstSize = nullptr);
  void DrawAddOnce(int x, int y, int ratio, const int* dstSize = nullptr);
  // colour is a pixel value of the draw target; no advance.
  void DrawSolidBlend(int x, int y, DWORD colour, int level, const int* dstSize = nullptr);
  // Rotation, zoom, add and sheet swap through DrawSprite; advances when bAdvance is set.
  void DrawEx(int x, int y, bool bAdd, int alpha, int angle, int zoom, bool bAdvance, bool bSwap);

  bool IsSolid() const { return m_bSolid != 0; }
  int GetSpriteLoader() const { return m_nSpriteLoader; }
  CSpriteMotion* GetSpriteBase() const { return m_lpSpriteBase; }
  CSpriteChara* GetSpriteChara() const { return m_lpSpriteChara.get(); }
  int GetSpriteNo() const { return m_nSpriteNo; }
  CGameSpriteAnimation& GetAnim() { return m_Anim; }
  bool IsAutoAdvance() const { return m_bAutoAdvance != 0; }
  void SetAutoAdvance(bool b) { m_bAutoAdvance = b ? 1 : 0; }

 protected:
  void Advance();
  void AdvanceOnce();

  int32_t m_nSpriteWidth = 0;
  int32_t m_nSpriteHeight = 0;
  int32_t m_nScaleX = 0x10000;
  int32_t m_nScaleY = 0x10000;
  int32_t m_nDrawWidth = 0;
  int32_t m_nDrawHeight = 0;
  int32_t m_nAlpha = 255;
  int32_t m_nAlphaSpeed = 0;
  BYTE m_bVisible = 1;
  BYTE m_bSolid = 0;
  int32_t m_nSpriteLoader = 0;
  CSpriteMotion* m_lpSpriteBase = nullptr;
  CRingPtr<CSpriteChara> m_lpSpriteChara;
  int32_t m_nSpriteNo = 0;
  CGameSpriteAnimation m_Anim;
  BYTE m_bAutoAdvance = 1;
};
