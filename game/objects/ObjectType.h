#pragma once

// Object type numbers of the object factory. 5 and 15 have no class.
enum ObjectType {
  OBJECT_EXPLAYER = 0,
  OBJECT_EXWIZ = 1,
  OBJECT_EXCEFFECT = 2,
  OBJECT_EXSHOT = 3,
  OBJECT_RISEFADE = 4,
  OBJECT_FLASHFOLLOW = 6,
  OBJECT_FLASHSE = 7,
  OBJECT_TRAIL = 8,
  OBJECT_WINDOW = 9,
  OBJECT_MESSAGEWINDOW = 10,
  OBJECT_NAMEPLATE = 11,
  OBJECT_COMBO = 12,
  OBJECT_NUMBER = 13,
  OBJECT_SPRITESCALE = 14,
  OBJECT_TESTIMONYSTART = 16,
  OBJECT_UNDERTESTIMONY = 17,
  OBJECT_INTERROGATIONSTART = 18,
  OBJECT_CUTIN = 19,
  OBJECT_COURTRECORDTYPE = 20,
  OBJECT_COURTRECORDLIST = 21,
  OBJECT_COURT = 22,
  OBJECT_SHAKE = 23,
  OBJECT_THRUST = 24,
  OBJECT_SENTIMENT = 25,
  OBJECT_ITEMWINDOW = 26,
  OBJECT_SELECT = 27,
  OBJECT_MAX = 28,  // one past the last number
};

// Type tests of the moving objects' collision test.
inline bool IsTypePlayer(int nType) { return nType == OBJECT_EXPLAYER; }
inline bool IsTypeWiz(int nType) { return nType == OBJECT_EXWIZ; }
inline bool IsTypeShot(int nType) { return nType == OBJECT_EXSHOT; }
inline bool IsType5(int nType) { return nType == 5; }
inline bool IsType15(int nType) { return nType == 15; }
