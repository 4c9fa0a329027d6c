#include "game/objects/CObjectTestimonyStart.h"

#include "game/objects/BannerSupport.h"

void CObjectTestimonyStart::OnInit() {
  banner::Init(*this, 17, 18, 16, SJ("CObjectTestimonyStart::OnInitでSPRITE_FIXTEXTのロードに失敗"));
}

void CObjectTestimonyStart::OnStart() { banner::Start(*this); }

void CObjectTestimonyStart::OnMove() {
  if (!banner::MoveIn(*this)) return;
  m_nLeftX += banner::kStep;
  m_nRightX -= banner::kStep;
}

void CObjectTestimonyStart::OnDraw() { banner::Draw(*this); }
