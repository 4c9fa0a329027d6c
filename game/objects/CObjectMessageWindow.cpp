/*
 * Draws the speech windows of the scenario interpreter. OnInit binds 33 frame-piece animations
 * (three groups of nine tiles and two tails) and the two mark animations to sprite set 1. Each
 * move, the window that matches the interpreter's current window takes its text plane's size plus
 * 64, anchors above its speaker position and stays 32 pixels inside the screen. OnDraw lays out
 * the frame through GetTileCount and GetTilePiece. DrawText then types the page item by item and,
 * once the page is complete, copies it to a cache plane that later frames draw whole. Without a
 * scenario nothing moves or draws.
 */
#include "game/objects/CObjectMessageWindow.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/text/CTextDraw.h"
#include "game/objects/IScenarioInterpreter.h"
#include "engine/sprite/SpriteDraw.h"
#include "platform/sjis.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kTile = 32;
constexpr int kMargin = 32;
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kFrameRatio = 204;
constexpr int kDirRight = 4;
constexpr int kDirLeft = 8;

// 480 - 64 - 64 = 352 pixels: the header's page limit must agree with the margin and tile used
// here.
static_assert(CObjectMessageWindow::kMaxTextHeight == kScreenH - 2 * kMargin - 2 * kTile,
              "the tallest page is what the placement below leaves");

int PlaneWidth(CFastPlane* p) {
  int w = 0, h = 0;
  if (p) p->GetSize(&w, &h);
  return w;
}

int PlaneHeight(CFastPlane* p) {
  int w = 0, h = 0;
  if (p) p->GetSize(&w, &h);
  return h;
}

}  // namespace

// If the allocation fails, the cache is left empty and DrawText always draws straight from the
// text plane.
CObjectMessageWindow::CObjectMessageWindow() : m_lpTextCache(new (std::nothrow) CFastPlane) {
  // The cached page is made once per page: a change of screen mode must carry it over.
  if (m_lpTextCache) m_lpTextCache->SetKeepContents(true);
}

CObjectMessageWindow::~CObjectMessageWindow() = default;

void CObjectMessageWindow::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  if (!GetSpriteBase()) ErrorLog.Out(SJ("CObjectMessageWindow::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  CSpriteMotion* lpTable = GetSpriteBase();
  for (int g = 0; g < kGroupCount; ++g) {
    // Types 0 and 2 share their frame tiles; only their tails differ.
    const int first = kTileMotion + (g == 1 ? 9 : 0);
    for (int p = 0; p < 9; ++p) {
      m_FrameParts[g * kGroupSize + p].SetChara(lpTable);
      if (lpTable) m_FrameParts[g * kGroupSize + p].SetMotion(first + p);
    }
    // Groups 0 and 1 take motions 45 and 46 as tails; group 2 takes 47 and 48.
    const int tail = kTileMotion + (g == 2 ? 20 : 18);
    for (int p = 0; p < 2; ++p) {
      m_FrameParts[g * kGroupSize + 9 + p].SetChara(lpTable);
      if (lpTable) m_FrameParts[g * kGroupSize + 9 + p].SetMotion(tail + p);
    }
  }
  m_MarkFront.SetChara(lpTable);
  m_MarkBack.SetChara(lpTable);
  if (lpTable) {
    m_MarkFront.SetMotion(0);
    m_MarkBack.SetMotion(1);
  }
  m_bKillOffScreen = false;
  m_nLayer = 2;
  CSpriteDrawable::SetVisible(false);
  m_nWidth = 256;
  m_nHeight = 128;
  m_nType = -1;
  m_bTextCached = false;
  m_bLocked = false;
  m_nIndex = -1;
  m_nTextWidth = m_nTextHeight = m_nShowDelay = 0;
}

// A locked window counts as current whatever type the interpreter asks for.
bool CObjectMessageWindow::IsCurrent() {
  return m_lpScenario && (m_lpScenario->GetMessageWindowType() == m_nIndex || m_bLocked);
}

void CObjectMessageWindow::ForgetFit() {
  m_bTextCached = false;
  m_nTextWidth = m_nTextHeight = 0;
}

void CObjectMessageWindow::OnMove() {
  // Type 3 marks skip all of this: they are neither hidden nor placed here.
  if (!m_lpScenario || m_nType == 3) return;
  if (!IsCurrent()) {
    SetVisible(false);
    return;
  }
  CObjectWindow::OnMove();
  // The window shows only when a positive delay runs down to 0, two moves after a refit.
  if (m_nShowDelay > 0 && --m_nShowDelay == 0) SetVisible(true);
  // The anchor x is 160, 320 or 480 for indices 0, 1 and 2. The direction chosen below decides on
  // which side GetTilePiece puts the tail.
  m_ptPos = {160 * (m_nIndex + 1), 32};
  if (m_nIndex == 0) m_nDirection = kDirLeft;
  else if (m_nIndex == 2) m_nDirection = kDirRight;
  if (m_nType >= 0 && m_nType <= 2 && m_lpTextDraw) {
    CFastPlane* lpText = m_lpTextDraw->GetPlane();
    const int tw = PlaneWidth(lpText), th = PlaneHeight(lpText);
    // A 300x100 page gives a 364x164 window with offset -182, which centres it on the anchor.
    if (tw != m_nTextWidth || th != m_nTextHeight) {
      m_nTextWidth = tw;
      m_nTextHeight = th;
      m_nWidth = tw + 64;
      m_nHeight = th + 64;
      m_ptOffset = {-(tw + 64) / 2, 0};
      m_nShowDelay = 2;
      m_bTextCached = false;
    }
  }
  SetCenterOffset(m_nCenterX, m_nCenterY);
  // The right and bottom clamps run last, so they win. A window 364 wide at x 600 moves to 608 -
  // 364 = 244.
  m_nX = std::max(m_nX, kMargin);
  if (m_nX + m_nWidth > kScreenW - kMargin) m_nX = kScreenW - kMargin - m_nWidth;
  m_nY = std::max(m_nY, kMargin);
  if (m_nY + m_nHeight > kScreenH - kMargin) m_nY = kScreenH - kMargin - m_nHeight;
}

void CObjectMessageWindow::GetTileCount(int* columns, int* rows) const {
  // Columns are rounded up: a width of 364 gives (364 + 31) / 32 = 12.
  int c = (m_nWidth + kTile - 1) / kTile;
  int r = (m_nHeight + kTile - 1) / kTile;
  if (m_nType == 1) {
    c = std::max(c, 3);
    r = std::max(r, 3);
  } else if (m_nType == 0 || m_nType == 2) {
    // A 364x164 window of type 0 or 2 gives 12x6 tiles, cut down to 11x5 here.
    c = std::max(c - 1, 3);
    r = std::max(r - 1, 2);
  } else {
    c = r = 0;
  }
  if (columns) *columns = c;
  if (rows) *rows = r;
}

int CObjectMessageWindow::GetTilePiece(int r, int c, int columns, int rows) const {
  // On the bottom row of types 0 and 2, a right-facing window has piece 9 in its second-last
  // column. Any other direction has piece 10 in column 1.
  if ((m_nType == 0 || m_nType == 2) && r == rows - 1) {
    if (m_nDirection == kDirRight) {
      if (c == columns - 2) return 9;
    } else if (c == 1) {
      return 10;
    }
  }
  // The other pieces form a 3x3 grid read as col + row. Corners are 0, 2, 6 and 8, edges are 1, 3,
  // 5 and 7, and the middle is 4; for example, the bottom-left tile is 6.
  const int col = c == 0 ? 0 : (c == columns - 1 ? 2 : 1);
  const int row = r == 0 ? 0 : (r == rows - 1 ? 6 : 3);
  return col + row;
}

void CObjectMessageWindow::OnDraw() {
  if (!CSpriteDrawable::IsVisible() || m_nType == -1 || !m_lpScenario || !m_lpScenario->IsShowScene()) return;
  // Hidden for the moment only: the window keeps its state for when the page shows.
  if (m_lpScenario->IsWindowHeld()) return;
  // The back mark is blended 16 pixels up and left, under the front mark drawn 24 left and 26 up.
  if (m_nType == 3) {
    BlendBltSprite(&m_MarkBack, m_nX - 16, m_nY - 16, 190);
    m_MarkBack.Next();
    BltSprite(&m_MarkFront, m_nX - 24, m_nY - 26);
    m_MarkFront.Next();
    return;
  }
  if (!IsCurrent()) {
    SetVisible(false);
    return;
  }
  // Types beyond the three frame groups have no tiles to draw.
  if (m_nType < 0 || m_nType > 2) return;
  int columns = 0, rows = 0;
  GetTileCount(&columns, &rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      CGameSpriteAnimation& piece = m_FrameParts[m_nType * kGroupSize + GetTilePiece(r, c, columns, rows)];
      BlendBltSprite(&piece, m_nX + kTile * c, m_nY + kTile * r, kFrameRatio);
      // A piece that fills many tiles advances once for each tile, so it moves several frames per
      // draw.
      piece.Next();
    }
  }
  DrawText(columns, rows);
}

void CObjectMessageWindow::DrawText(int columns, int rows) {
  CFastPlane* lpTarget = g_lpDrawTarget;
  CFastPlane* lpText = m_lpTextDraw ? m_lpTextDraw->GetPlane() : nullptr;
  if (!lpTarget || !lpText) return;
  CFastPlane* lpSource = m_bTextCached && m_lpTextCache ? m_lpTextCache.get() : lpText;
  int w = 0, h = 0;
  lpSource->GetSize(&w, &h);
  // The text is centred in the tiled area rather than in m_nWidth and m_nHeight.
  const int x0 = m_nX + (kTile * columns - w) / 2;
  const int y0 = m_nY + (kTile * rows - h) / 2;
  if (m_bTextCached) {
    lpTarget->BltAuto(lpSource, x0, y0);
    return;
  }
  const std::vector<RECT>& items = m_lpTextDraw->m_vItems;
  const int n = m_lpScenario->GetTypeWriterPos();
  // While typing is still going on, the first n items are drawn from the live plane. ForgetFit
  // zeroes the recorded size, so the next move refits the window.
  if (n < (int)items.size() && m_lpScenario->GetAutoPlay() == 0 && !m_lpScenario->IsSkip()) {
    ForgetFit();
    m_nShowDelay = 0;
    for (int i = 0; i < n; ++i) {
      const RECT& rc = items[i];
      lpTarget->BltAuto(lpText, x0 + rc.left, y0 + rc.top, &rc);
    }
    return;
  }
  // An empty page has nothing to keep: no zero-sized cache is made.
  if (!m_lpTextCache || w <= 0 || h <= 0) return;
  // A non-zero result is a failed surface: the live plane is drawn instead, and the cache is tried
  // again on the next frame, since m_bTextCached stays false.
  if (m_lpTextCache->CreateSurface(w, h, true) != 0) {
    lpTarget->BltAuto(lpText, x0, y0);
    return;
  }
  // The page is copied once; later frames take the cached early return above.
  m_lpTextCache->BltAuto(lpText, 0, 0);
  m_bTextCached = true;
  lpTarget->BltAuto(m_lpTextCache.get(), x0, y0);
}

void CObjectMessageWindow::SetTextObject(CRingPtr<CTextDraw> lpTextDraw) { m_lpTextDraw = lpTextDraw; }

void CObjectMessageWindow::SetScenario(IScenarioInterpreter* lpScenario) { m_lpScenario = lpScenario; }

void CObjectMessageWindow::Lock(bool bLock) { m_bLocked = bLock; }

void CObjectMessageWindow::SetType(int nType) {
  m_nType = nType;
  ForgetFit();
}

void CObjectMessageWindow::SetMode(int nMode) {
  // Modes outside 0 to 2 are ignored. A valid mode forces a refit and drops any pending show.
  if (nMode < 0 || nMode > 2) return;
  m_nIndex = nMode;
  ForgetFit();
  m_nShowDelay = 0;
}

void CObjectMessageWindow::SetPos(int x, int y) { CGameObject::SetPos(x, y); }

void CObjectMessageWindow::SetVisible(bool bVisible) {
  CSpriteDrawable::SetVisible(bVisible);
  // Hiding drops the cached page, so the next showing rebuilds it from the current text.
  if (!bVisible) ForgetFit();
}

bool CObjectMessageWindow::IsVisible() { return CSpriteDrawable::IsVisible(); }
