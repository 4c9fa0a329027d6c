// The court record's two item lists: static data that keeps its changes for the whole run.
#pragma once

#include "platform/win32types.h"

struct CourtRecordItem {
  int nPicture;  // page picture in the data picture cache
  BYTE bOwned;
  int nDetail;  // detail picture in the same cache, -1 for none
};

struct CourtRecordList {
  int nCount;
  CourtRecordItem* lpItems;
};

// List 0: the evidence; list 1: the profiles.
extern CourtRecordList s_CourtRecord0;
extern CourtRecordList s_CourtRecord1;

// List n (0 or 1), null for any other number.
CourtRecordList* GetCourtRecordList(int nList);
// The item, null when the list or the index is not one.
CourtRecordItem* GetCourtRecordItem(int nList, int nItem);
int CountOwnedItems(int nList);
// Back to the owned flags the game starts with; the game itself never calls it.
void ResetCourtRecord();
