#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectMessageWindow.h"

class CFastPlane;
class CTextDraw;

// A speech window of 32-pixel frame tiles around the interpreter's current page, typed
// character by character and cached once the page is complete. Windows 0, 1 and 2 stand
// over the three speaker positions; type 3 is a small mark instead of a window.
class CObjectMessageWindow : public CObjectWindow, public IObjectMessageWindow {
 public:
  static constexpr int kGroupSize = 11;
  static constexpr int kGroupCount = 3;
  // The frame tiles and tails take the 22 motions of sprite set 1 after those of the marks,
  // plates, panels and buttons (0 to 26): 27 to 35 the tiles of types 0 and 2, 36 to 44
  // those of type 1, 45 and 46 the tails of types 0 and 1, 47 and 48 those of type 2.
  static constexpr int kTileMotion = 27;
  // The tallest page a window holds on the 480-pixel screen: it grows with its page by 32
  // pixels of frame on each side and keeps 32 pixels from the screen's edges.
  static constexpr int kMaxTextHeight = 480 - 2 * 32 - 2 * 32;

  CObjectMessageWindow();
  ~CObjectMessageWindow() override;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  void SetTextObject(CRingPtr<CTextDraw> lpTextDraw) override;
  void SetScenario(IScenarioInterpreter* lpScenario) override;
  void Lock(bool bLock) override;
  void SetType(int nType) override;
  void SetMode(int nMode) override;
  void SetPos(int x, int y) override;
  void SetVisible(bool bVisible) override;
  bool IsVisible() override;

  // The tiles the current type draws for the current size (0, 0 for no frame type).
  void GetTileCount(int* columns, int* rows) const;
  // The piece of the type's group drawn in row r, column c of a columns x rows frame.
  int GetTilePiece(int r, int c, int columns, int rows) const;

  int m_nWidth = 256;
  int m_nHeight = 128;
  int m_nType = -1;
  CGameSpriteAnimation m_FrameParts[kGroupSize * kGroupCount];
  CGameSpriteAnimation m_MarkFront;
  CGameSpriteAnimation m_MarkBack;
  int m_nIndex = -1;
  int m_nTextWidth = 0;
  int m_nTextHeight = 0;
  int m_nShowDelay = 0;
  CRingPtr<CTextDraw> m_lpTextDraw;
  CRingPtr<CFastPlane> m_lpTextCache;
  bool m_bTextCached = false;
  bool m_bLocked = false;

 private:
  bool IsCurrent();
  void ForgetFit();
  void DrawText(int columns, int rows);
};
