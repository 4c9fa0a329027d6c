// The name list "data/interface/name_list.txt" read by a name plate, then every name (and
// numbers around the list) laid out as scenario markup and drawn, as the game does when a
// scenario names the speaker.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/text/CTextSource.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CMyObjectFactory.h"
#include "game/objects/CObjectNamePlate.h"
#include "game/objects/CRegisteredObject.h"
#include "game/objects/ObjectType.h"
#include "tests/fuzz/FuzzScenarioDraw.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::Screen::Get(16);
  fuzz::WriteFile("data/interface/name_list.txt", data, size);
  static CFastPlane* target = [] {
    auto* p = new CFastPlane;
    p->CreateSurface(640, 480, false);
    return p;
  }();
  {
    CMyObjectFactory factory(nullptr);
    auto* plate = static_cast<CObjectNamePlate*>(factory.CreateObject(OBJECT_NAMEPLATE));
    if (!plate) return 0;
    plate->SetTextObject(CRingPtr<CTextDraw>(new fuzz::TextDraw));
    plate->SetTextSource(CRingPtr<CTextSource>(new CTextSource));
    plate->m_nState = CGameObject::eState_Start;
    const int count = (int)plate->m_NameList.size();
    for (int n = -2; n <= count + 1 && n < 40; ++n) {
      plate->SetName(n);
      plate->SetVisible(true);
      CGameObject::UpdateStates();
      CGameObject::UpdateStates();
      CGameObject::MoveAll();
      g_lpDrawTarget = target;
      plate->OnDraw();
      g_lpDrawTarget = nullptr;
    }
    // The list is read again as a new plate would.
    plate->ReadNameList();
  }
  CRegisteredObject::KillAll(INT_MAX);
  CRegisteredObject::DeleteDead();
  return 0;
}
