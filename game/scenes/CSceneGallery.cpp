/*
 * Shows the thumbnails of the gallery page chosen by the game object's m_nGalleryNo. The selection
 * is kept in s_nGalleryItem, outside the scene, so it survives the scene being dropped by
 * CallScene and rebuilt on return. Confirming a seen picture stores its voice data in m_nVoiceSeq
 * and calls the voice scene; cancelling jumps to the page selection.
 */
#include "game/scenes/CSceneGallery.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneCache.h"
#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "platform/sjis.h"

using namespace scene_support;

// Items per page; entries past that count in each row of s_GalleryEntry are zero-filled.
const int s_GalleryCount[CSceneGallery::kPages] = {3, 5, 6, 5, 3, 3};
const GalleryEntry s_GalleryEntry[CSceneGallery::kPages][CSceneGallery::kMaxItems] = {
    {{0, 13, 2, 0}, {2, 15, 2, 2}, {4, 17, 1, 4}},
    {{6, 18, 1, 5}, {8, 19, 1, 6}, {10, 20, 1, 7}, {12, 21, 1, 8}, {14, 22, 1, 9}},
    {{16, 23, 1, 10}, {18, 24, 1, 11}, {20, 25, 2, 12}, {22, 27, 2, 14}, {24, 29, 1, 16}, {26, 30, 1, 17}},
    {{28, 31, 1, 18}, {30, 32, 1, 19}, {32, 33, 1, 20}, {34, 34, 1, 21}, {36, 35, 1, 22}},
    {{38, 36, 2, 23}, {40, 38, 1, 25}, {42, 39, 2, 26}},
    {{44, 41, 2, 28}, {46, 43, 2, 30}, {48, 45, 1, 32}},
};
int s_nGalleryItem = 0;

namespace {
// Top-left corners per layout, picked by ItemPos from the page's item count. In the five-item
// layout, item 1 sits alone in the middle, with items 3 and 4 below items 0 and 2.
const POINT kLayout3[3] = {{6, 145}, {220, 145}, {430, 145}};
const POINT kLayout5[5] = {{6, 48}, {220, 145}, {430, 48}, {6, 220}, {430, 220}};
const POINT kLayout6[6] = {{6, 48}, {220, 48}, {430, 48}, {6, 220}, {220, 220}, {430, 220}};
}  // namespace

CSceneGallery::CSceneGallery() : m_lpPlane(new CFastPlane) {}

int CSceneGallery::Page() const {
  const int n = m_lpAppMain->m_nGalleryNo;
  // Any out-of-range number falls back to page 0, which keeps the table reads in bounds.
  return n >= 0 && n < kPages ? n : 0;
}

POINT CSceneGallery::ItemPos(int i) const {
  switch (s_GalleryCount[Page()]) {
    case 5: return kLayout5[i];
    case 6: return kLayout6[i];
    default: return kLayout3[i];
  }
}

bool CSceneGallery::IsSeen(const GalleryEntry& e) const {
  return e.nBG >= 0 && e.nBG < CAppMain::kFlagCount && m_lpAppMain->m_bFlag[e.nBG];
}

void CSceneGallery::OnInit() {
  CAppMain* app = m_lpAppMain;
  SetFrameRate(app, 30);
  if (app->m_nGalleryNo < 0 || app->m_nGalleryNo >= kPages) {
    ErrorLog.Out(SJ("CSceneGallery::OnInitでページ番号(%d)が範囲外です"), app->m_nGalleryNo);
    app->m_nGalleryNo = 0;
  }
  LoadPicture(m_lpPlane.get(), "data/images/gallery/gallery_bg.bmp", "CSceneGallery");
  const int n = s_GalleryCount[Page()];
  // A remembered item past this page's count, such as item 4 on a three-item page, starts again at
  // the first item.
  if (s_nGalleryItem >= n || s_nGalleryItem < 0) s_nGalleryItem = 0;
  DisableKeys(app);
}

int CSceneGallery::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  if (m_lpPlane->IsLoaded()) plane->BltOpaque(m_lpPlane.get(), 0, 0);
  CPlaneCache* sam = m_lpAppMain->GetSamLoader();
  const int n = s_GalleryCount[Page()];
  for (int i = 0; i < n; ++i) {
    const GalleryEntry& e = s_GalleryEntry[Page()][i];
    const bool sel = i == s_nGalleryItem;
    // Selected thumbnails use nThumbnail and unselected ones the next index, so page 0 item 1
    // shows 2 when selected and 3 otherwise. An unseen picture shows the locked thumbnail, and an
    // index past the cache's count draws nothing.
    int thumb = sel ? e.nThumbnail : e.nThumbnail + 1;
    if (!IsSeen(e)) thumb = kLockedThumbnail;
    CAbstractPlane* p = thumb < sam->GetCount() ? sam->GetPlane(thumb) : nullptr;
    const POINT pos = ItemPos(i);
    if (p) plane->BltOpaque(p, pos.x + (sel ? 2 : 0), pos.y + (sel ? 2 : 0));
  }
  return 0;
}

void CSceneGallery::Select(int i, bool movePointer) {
  s_nGalleryItem = i;
  if (CAudioManager* audio = m_lpAppMain->GetAudioManager()) audio->SEReplay(0);
  if (movePointer) {
    const POINT pos = ItemPos(i);
    // Without this, a pointer left over the old item would select it back on the next frame's
    // hover test.
    SetMouseXY(m_lpAppMain, pos.x + 100, pos.y + 75);
  }
}

int CSceneGallery::OnMove(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  const int n = s_GalleryCount[Page()];
  const int s = s_nGalleryItem;
  const bool up = IsJustPressed(app, 1), down = IsJustPressed(app, 2);
  if (n == 5 && up && (s == 3 || s == 4)) Select(s == 3 ? 0 : 2, true);
  else if (n == 5 && down && (s == 0 || s == 2)) Select(s == 0 ? 3 : 4, true);
  else if (n == 6 && up && s >= 3) Select(s - 3, true);
  else if (n == 6 && down && s < 3) Select(s + 3, true);
  else if (IsJustPressed(app, 3) && s > 0) Select(s - 1, true);
  else if (IsJustPressed(app, 4) && s < n - 1) Select(s + 1, true);
  int mx = 0, my = 0;
  GetMouseXY(app, &mx, &my);
  for (int i = 0; i < n; ++i) {
    const POINT pos = ItemPos(i);
    if (mx > pos.x && mx < pos.x + 160 && my > pos.y && my < pos.y + 120 && i != s_nGalleryItem) Select(i, false);
  }
  // The guard blocks only confirm and cancel; the selection still moves.
  if (IsInGuard(app)) return 0;
  bool left = false, right = false;
  GetPushed(app, &left, &right);
  const GalleryEntry& e = s_GalleryEntry[Page()][s_nGalleryItem];
  if ((left || IsJustPressed(app, 5)) && IsSeen(e)) {
    // Slot 0 takes the seen flag, slot 1 the voice count and slot 2 the first voice number.
    app->m_nVoiceSeq[0] = e.nBG;
    app->m_nVoiceSeq[1] = e.nVoiceCount;
    app->m_nVoiceSeq[2] = e.nFirstVoice;
    SetGuard(app, 15);
    StartChange(this, plane, 21);
    m_lpSceneControl->CallScene(eScene_Voice);
  } else if (right || IsJustPressed(app, 6) || IsJustPressed(app, 7) || IsJustPressed(app, 8)) {
    if (CAudioManager* audio = app->GetAudioManager()) audio->SEReplay(2);
    SetGuard(app, 15);
    StartChange(this, plane, 21);
    // Jumps rather than returns, so the page selection is built anew and restores its choice from
    // s_nGallerySelect.
    m_lpSceneControl->JumpScene(eScene_GallerySelect);
  }
  return 0;
}
