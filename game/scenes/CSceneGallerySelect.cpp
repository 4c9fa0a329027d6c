/*
 * Shows the six gallery pages as a 3 by 2 grid of face sprites, with the choice kept in
 * s_nGallerySelect so it survives the scene being rebuilt. Pointer hover and keys move the choice.
 * Confirming stores it in m_nGalleryNo and calls the gallery scene; cancelling jumps to the title.
 */
#include "game/scenes/CSceneGallerySelect.h"

#include "engine/draw/CFastPlane.h"
#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "engine/sprite/CSpriteLoader.h"
#include "platform/sjis.h"

using namespace scene_support;

int s_nGallerySelect = 0;

CSceneGallerySelect::CSceneGallerySelect()
    : m_lpPlane(new CFastPlane), m_nGridX(36), m_nGridY(56), m_nCellW(140), m_nCellH(168), m_nStepX(212), m_nStepY(200) {}

void CSceneGallerySelect::OnInit() {
  CAppMain* app = m_lpAppMain;
  SetFrameRate(app, 30);
  LoadPicture(m_lpPlane.get(), "data/images/gallery/gallery_bg.bmp", "CSceneGallerySelect");
  CSpriteMotion* sprite = app->GetSpriteLoader() ? app->GetSpriteLoader()->GetSprite(99) : nullptr;
  if (!sprite) ErrorLog.Out(SJ("CSceneGallerySelect::OnInitでSPRITE_G_FACEのロードに失敗"));
  // Face i gets motion i. Without the sprite the faces stay unset.
  for (int i = 0; i < 2 * kPages && sprite; ++i) {
    m_Face[i].SetChara(sprite);
    m_Face[i].SetMotion(i);
  }
  if (s_nGallerySelect < 0 || s_nGallerySelect >= kPages) s_nGallerySelect = 0;
  DisableKeys(app);
}

int CSceneGallerySelect::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  if (m_lpPlane->IsLoaded()) plane->BltOpaque(m_lpPlane.get(), 0, 0);
  for (int i = 0; i < kPages; ++i) {
    const bool sel = i == s_nGallerySelect;
    const int d = sel ? 2 : 0;
    // Cell i sits at column i % 3 and row i / 3: page 4 draws at (36 + 212, 56 + 200) = (248,
    // 256), and two pixels further when chosen.
    m_Face[sel ? 2 * i : 2 * i + 1].Draw(plane, m_nGridX + m_nStepX * (i % 3) + d, m_nGridY + m_nStepY * (i / 3) + d);
  }
  return 0;
}

void CSceneGallerySelect::Select(int i, bool movePointer) {
  s_nGallerySelect = i;
  if (CAudioManager* audio = m_lpAppMain->GetAudioManager()) audio->SEReplay(0);
  if (movePointer)
    SetMouseXY(m_lpAppMain, m_nGridX + m_nStepX * (i % 3) + 70, m_nGridY + m_nStepY * (i / 3) + 84);
}

int CSceneGallerySelect::OnMove(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  // Unlike the gallery page, the guard here blocks navigation as well as confirm and cancel.
  if (IsInGuard(app)) return 0;
  int mx = 0, my = 0;
  GetMouseXY(app, &mx, &my);
  for (int i = 0; i < kPages; ++i) {
    const int x = m_nGridX + m_nStepX * (i % 3), y = m_nGridY + m_nStepY * (i / 3);
    if (mx > x && mx < x + m_nCellW && my > y && my < y + m_nCellH && i != s_nGallerySelect) Select(i, false);
  }
  const int s = s_nGallerySelect;
  // Inputs 3 and 4 step through the pages in order; inputs 1 and 2 switch rows.
  if (IsJustPressed(app, 3) && s > 0) Select(s - 1, true);
  else if (IsJustPressed(app, 4) && s < kPages - 1) Select(s + 1, true);
  else if (IsJustPressed(app, 1) && s >= 3) Select(s - 3, true);
  else if (IsJustPressed(app, 2) && s < 3) Select(s + 3, true);
  bool left = false, right = false;
  GetPushed(app, &left, &right);
  CAudioManager* audio = app->GetAudioManager();
  if (left || IsJustPressed(app, 5)) {
    app->m_nGalleryNo = s_nGallerySelect;
    if (audio) audio->SEReplay(1);
    SetGuard(app, 15);
    StartChange(this, plane, 21);
    m_lpSceneControl->CallScene(eScene_Gallery);
  } else if (right || IsJustPressed(app, 6) || IsJustPressed(app, 7) || IsJustPressed(app, 8)) {
    if (audio) audio->SEReplay(2);
    SetGuard(app, 15);
    StartChange(this, plane, 21);
    m_lpSceneControl->JumpScene(eScene_Title);
  }
  return 0;
}
