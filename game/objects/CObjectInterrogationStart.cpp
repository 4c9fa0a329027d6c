#include "game/objects/CObjectInterrogationStart.h"

#include "game/objects/BannerSupport.h"

void CObjectInterrogationStart::OnInit() {
  banner::Init(*this, 19, 20, 15, SJ("CObjectInterrogationStart::OnInitでSPRITE_FIXTEXTのロードに失敗"));
}

void CObjectInterrogationStart::OnStart() { banner::Start(*this); }

void CObjectInterrogationStart::OnMove() {
  if (!banner::MoveIn(*this)) return;
  m_nLeftY -= banner::kStep;
  m_nRightY += banner::kStep;
}

void CObjectInterrogationStart::OnDraw() { banner::Draw(*this); }
