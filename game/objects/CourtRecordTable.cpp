/*
 * Keeps the two court record lists as static arrays that can be changed, copied from constant
 * starting tables so that ResetCourtRecord can restore them. Every lookup goes through
 * GetCourtRecordList, which the item and count helpers share.
 */
#include "game/objects/CourtRecordTable.h"

namespace {

const CourtRecordItem kInitial0[4] = {{0, 1, -1}, {1, 0, 13}, {2, 0, -1}, {3, 0, -1}};
const CourtRecordItem kInitial1[7] = {{4, 1, -1}, {5, 1, -1}, {6, 1, -1}, {7, 1, -1},
                                      {8, 1, -1}, {9, 1, -1}, {10, 1, -1}};

// These copies hold the owned flags as play changes them, while kInitial0 and kInitial1 keep the
// starting values.
CourtRecordItem s_Items0[4] = {kInitial0[0], kInitial0[1], kInitial0[2], kInitial0[3]};
CourtRecordItem s_Items1[7] = {kInitial1[0], kInitial1[1], kInitial1[2], kInitial1[3],
                               kInitial1[4], kInitial1[5], kInitial1[6]};

}  // namespace

CourtRecordList s_CourtRecord0 = {4, s_Items0};
CourtRecordList s_CourtRecord1 = {7, s_Items1};

CourtRecordList* GetCourtRecordList(int nList) {
  if (nList == 0) return &s_CourtRecord0;
  if (nList == 1) return &s_CourtRecord1;
  return nullptr;
}

CourtRecordItem* GetCourtRecordItem(int nList, int nItem) {
  CourtRecordList* lpList = GetCourtRecordList(nList);
  // Example: list 0 holds 4 items, so nItem 4 or -1 gives null, as does any list number other than
  // 0 or 1.
  if (!lpList || nItem < 0 || nItem >= lpList->nCount) return nullptr;
  return &lpList->lpItems[nItem];
}

int CountOwnedItems(int nList) {
  CourtRecordList* lpList = GetCourtRecordList(nList);
  if (!lpList) return 0;
  int n = 0;
  for (int i = 0; i < lpList->nCount; ++i) n += lpList->lpItems[i].bOwned ? 1 : 0;
  return n;
}

void ResetCourtRecord() {
  // The counts 4 and 7 match the sizes of the arrays and the nCount of each list.
  for (int i = 0; i < 4; ++i) s_Items0[i] = kInitial0[i];
  for (int i = 0; i < 7; ++i) s_Items1[i] = kInitial1[i];
}
