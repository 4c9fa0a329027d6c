#include "game/objects/CMyObjectFactory.h"

#include "engine/foundation/CErrorLog.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CObjectCombo.h"
#include "game/objects/CObjectEXCEffect.h"
#include "game/objects/CObjectEXPlayer.h"
#include "game/objects/CObjectEXShot.h"
#include "game/objects/CObjectEXWiz.h"
#include "game/objects/CObjectFlashFollow.h"
#include "game/objects/CObjectFlashSE.h"
#include "game/objects/CObjectMessageWindow.h"
#include "game/objects/CObjectNamePlate.h"
#include "game/objects/CObjectNumber.h"
#include "game/objects/CObjectRiseFade.h"
#include "game/objects/CObjectSpriteScale.h"
#include "game/objects/CObjectTrail.h"
#include "game/objects/CObjectWindow.h"
#include "platform/sjis.h"

#include <new>

namespace {

template <class T>
[[maybe_unused]] CGameObject* MakeObject() {
  return new (std::nothrow) T;
}

// Indexed by type number. The interface and stage object classes fill their numbers
// as they come into the game; an empty entry is refused like a number without a class.
const ObjectMaker kMakers[OBJECT_MAX] = {
    MakeObject<CObjectEXPlayer>,       // 0
    MakeObject<CObjectEXWiz>,          // 1
    MakeObject<CObjectEXCEffect>,      // 2
    MakeObject<CObjectEXShot>,         // 3
    MakeObject<CObjectRiseFade>,       // 4
    nullptr,  // 5 no class
    MakeObject<CObjectFlashFollow>,    // 6
    MakeObject<CObjectFlashSE>,        // 7
    MakeObject<CObjectTrail>,          // 8
    MakeObject<CObjectWindow>,         // 9
    MakeObject<CObjectMessageWindow>,  // 10
    MakeObject<CObjectNamePlate>,      // 11
    MakeObject<CObjectCombo>,          // 12
    MakeObject<CObjectNumber>,         // 13
    MakeObject<CObjectSpriteScale>,    // 14
    nullptr,  // 15 no class
    nullptr,  // 16 CObjectTestimonyStart
    nullptr,  // 17 CObjectUnderTestimony
    nullptr,  // 18 CObjectInterrogationStart
    nullptr,  // 19 CObjectCutIn
    nullptr,  // 20 CObjectCourtRecordType
    nullptr,  // 21 CObjectCourtRecordList
    nullptr,  // 22 CObjectCourt
    nullptr,  // 23 CObjectShake
    nullptr,  // 24 CObjectThrust
    nullptr,  // 25 CObjectSentiment
    nullptr,  // 26 CObjectItemWindow
    nullptr,  // 27 CObjectSelect
};

void LogFailure(int nType) {
  ErrorLog.Out(SJ("CMyObjectFactory::CreateObjectでOBJECT(%d)の作成に失敗"), nType);
}

}  // namespace

CMyObjectFactory::CMyObjectFactory(CAppMain* lpAppMain) : CMyObjectFactory(lpAppMain, kMakers) {}

CMyObjectFactory::CMyObjectFactory(CAppMain* lpAppMain, const ObjectMaker* lpMakers)
    : m_lpAppMain(lpAppMain), m_lpMakers(lpMakers) {}

const ObjectMaker* CMyObjectFactory::GetMakerTable() { return kMakers; }

CGameObject* CMyObjectFactory::CreateObject(int nType) {
  if (nType < 0 || nType >= OBJECT_MAX || nType == 5 || nType == 15 || !m_lpMakers ||
      !m_lpMakers[nType]) {
    LogFailure(nType);
    return nullptr;
  }
  CGameObject* lpObject = m_lpMakers[nType]();
  if (!lpObject) {
    LogFailure(nType);
    return nullptr;
  }
  lpObject->m_lpAppMain = m_lpAppMain;
  lpObject->m_nType = nType;
  lpObject->OnInit();
  return lpObject;
}
