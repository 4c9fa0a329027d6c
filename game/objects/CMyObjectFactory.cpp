/*
 * Turns a type number into a new game object. The table below maps each number to a maker that
 * allocates its class with non-throwing new. CreateObject checks the number, calls the maker, then
 * sets the app pointer and type on the object before calling its OnInit. The public constructor
 * uses this table, and the protected one reads any table of OBJECT_MAX makers through m_lpMakers.
 * Each failure is logged with the type number and returns null, so callers must check the result.
 */
#include "game/objects/CMyObjectFactory.h"

#include "engine/foundation/CErrorLog.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CObjectCombo.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CObjectCourtRecordType.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectEXCEffect.h"
#include "game/objects/CObjectEXPlayer.h"
#include "game/objects/CObjectEXShot.h"
#include "game/objects/CObjectEXWiz.h"
#include "game/objects/CObjectFlashFollow.h"
#include "game/objects/CObjectFlashSE.h"
#include "game/objects/CObjectInterrogationStart.h"
#include "game/objects/CObjectItemWindow.h"
#include "game/objects/CObjectMessageWindow.h"
#include "game/objects/CObjectNamePlate.h"
#include "game/objects/CObjectNumber.h"
#include "game/objects/CObjectRiseFade.h"
#include "game/objects/CObjectSelect.h"
#include "game/objects/CObjectSentiment.h"
#include "game/objects/CObjectShake.h"
#include "game/objects/CObjectSpriteScale.h"
#include "game/objects/CObjectTestimonyStart.h"
#include "game/objects/CObjectThrust.h"
#include "game/objects/CObjectTrail.h"
#include "game/objects/CObjectUnderTestimony.h"
#include "game/objects/CObjectWindow.h"
#include "platform/sjis.h"

#include <new>

namespace {

// Allocation failure yields null instead of throwing, and CreateObject turns that null into a
// logged failure.
template <class T>
[[maybe_unused]] CGameObject* MakeObject() {
  return new (std::nothrow) T;
}

// Indexed by type number; 5 and 15 have no class and are refused like unknown numbers.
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
    MakeObject<CObjectTestimonyStart>,      // 16
    MakeObject<CObjectUnderTestimony>,      // 17
    MakeObject<CObjectInterrogationStart>,  // 18
    MakeObject<CObjectCutIn>,               // 19
    MakeObject<CObjectCourtRecordType>,     // 20
    MakeObject<CObjectCourtRecordList>,     // 21
    MakeObject<CObjectCourt>,               // 22
    MakeObject<CObjectShake>,               // 23
    MakeObject<CObjectThrust>,              // 24
    MakeObject<CObjectSentiment>,           // 25
    MakeObject<CObjectItemWindow>,          // 26
    MakeObject<CObjectSelect>,              // 27
};

// Shared by both failure paths in CreateObject, a refused number and a maker that returned null,
// so the log always carries the requested number.
void LogFailure(int nType) {
  ErrorLog.Out(SJ("CMyObjectFactory::CreateObjectでOBJECT(%d)の作成に失敗"), nType);
}

}  // namespace

// Delegates to the table constructor with the game's own table, the same one GetMakerTable
// returns.
CMyObjectFactory::CMyObjectFactory(CAppMain* lpAppMain) : CMyObjectFactory(lpAppMain, kMakers) {}

CMyObjectFactory::CMyObjectFactory(CAppMain* lpAppMain, const ObjectMaker* lpMakers)
    : m_lpAppMain(lpAppMain), m_lpMakers(lpMakers) {}

const ObjectMaker* CMyObjectFactory::GetMakerTable() { return kMakers; }

CGameObject* CMyObjectFactory::CreateObject(int nType) {
  // Numbers 5 and 15 are refused even when a supplied table has makers there, and so are a null
  // table and a null slot. For example, nType 15 is logged and returns null without calling any
  // maker.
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
  // App pointer and type are set before OnInit, so an object's OnInit can already use m_lpAppMain,
  // as CObjectCourt::OnInit does to fetch sprite set 2.
  lpObject->m_lpAppMain = m_lpAppMain;
  lpObject->m_nType = nType;
  lpObject->OnInit();
  return lpObject;
}
