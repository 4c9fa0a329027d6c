#include "game/objects/CObjectNamePlate.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/text/CTextDraw.h"
#include "engine/text/CTextSource.h"
#include "engine/sprite/SpriteDraw.h"
#include "platform/sjis.h"

#include <new>

CObjectNamePlate::CObjectNamePlate() = default;
CObjectNamePlate::~CObjectNamePlate() = default;

void CObjectNamePlate::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  CSpriteMotion* lpTable = GetSpriteBase();
  if (!lpTable) ErrorLog.Out(SJ("CObjectNamePlate::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  m_PlateAnim.SetChara(lpTable);
  m_ShadowAnim.SetChara(lpTable);
  if (lpTable) {
    m_PlateAnim.SetMotion(2);
    m_ShadowAnim.SetMotion(3);
  }
  m_bKillOffScreen = false;
  m_nLayer = 2;
  CSpriteDrawable::SetVisible(false);
  m_nName = m_nShownName = -1;
  ReadNameList();
}

void CObjectNamePlate::ReadNameList() {
  m_NameList.clear();
  CFileObject file;
  // Without names every plate stays empty: the reason must be known.
  if (file.Read("data/interface/name_list.txt") != 0) {
    ErrorLog.Out(SJ("CObjectNamePlate::ReadNameListでdata/interface/name_list.txtを読めない"));
    return;
  }
  char line[kLineMax];
  // A line of 256 bytes or more ends the list there.
  while (file.ReadLineBuffer(line, sizeof(line)) == 0) {
    m_NameList.emplace_back(new (std::nothrow) std::string(line));
  }
  if (m_NameList.empty()) ErrorLog.Out(SJ("CObjectNamePlate::ReadNameListでdata/interface/name_list.txtに名前がない"));
}

bool CObjectNamePlate::HasName() const {
  return m_nName >= 0 && m_nName < (int)m_NameList.size() && m_NameList[m_nName];
}

void CObjectNamePlate::OnMove() {
  CObjectWindow::OnMove();
  LayoutName();
}

void CObjectNamePlate::LayoutName() {
  if (m_nName == m_nShownName) return;
  m_nShownName = m_nName;
  if (m_nName == -1) return;
  // A number past the list has no text to show; it is laid out as nothing.
  m_szText = (HasName() ? *m_NameList[m_nName] : std::string()) + "<hr>";
  if (!m_lpTextSource || !m_lpTextDraw) return;
  m_lpTextSource->SetFontSize(24);
  m_lpTextSource->SetText(m_szText.c_str());
  m_lpTextDraw->m_Source = *m_lpTextSource;
  m_lpTextDraw->LayoutPage(true);
}

void CObjectNamePlate::OnDraw() {
  if (!CSpriteDrawable::IsVisible() || m_nName == -1) return;
  // The interpreter hands over the page's number just before the plates draw, after their
  // move: a page turned since (by input, or by skip mode every frame) is laid out here, so
  // that the plate never shows the previous page's speaker.
  LayoutName();
  BlendBltSpriteNoKey(&m_ShadowAnim, m_nX + 8, m_nY + 10, 128);
  m_ShadowAnim.Next();
  BltSprite(&m_PlateAnim, m_nX, m_nY);
  m_PlateAnim.Next();
  if (!HasName()) return;
  CFastPlane* lpText = m_lpTextDraw ? m_lpTextDraw->GetPlane() : nullptr;
  if (g_lpDrawTarget && lpText) g_lpDrawTarget->BltAuto(lpText, m_nX + 24, m_nY + 10);
}

void CObjectNamePlate::SetTextSource(CRingPtr<CTextSource> lpTextSource) { m_lpTextSource = lpTextSource; }

void CObjectNamePlate::SetTextObject(CRingPtr<CTextDraw> lpTextDraw) { m_lpTextDraw = lpTextDraw; }

void CObjectNamePlate::SetName(int nName) { m_nName = nName; }

void CObjectNamePlate::SetPos(int x, int y) { CGameObject::SetPos(x, y); }

void CObjectNamePlate::SetVisible(bool bVisible) { CSpriteDrawable::SetVisible(bVisible); }

bool CObjectNamePlate::IsVisible() { return CSpriteDrawable::IsVisible(); }
