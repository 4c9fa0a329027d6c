// A sprite character: the sheets (planes) of one family of sprites and its numbered motions,
// built from a sprite definition file.
#pragma once

#include "engine/foundation/COwnedArray.h"
#include "engine/sprite/CSpriteMotion.h"
#include "engine/sprite/SpritePlaneEntry.h"

#include <cstdint>
#include <vector>

class CAbstractPlane;

// Sprite definition file: text lines of "#" keys, read with blanks = space, tab and comma.
// Keys match case-insensitively as prefixes, in this order (longer keys first):
//   #SpriteMax n                 new table of n empty motions
//   #SpriteF m f1 f2 ...         append working frames to motion m, marked opaque
//   #SpritePlaneF m p n          motions m..m+n-1 get the whole plane m+k+p, opaque
//   #SpritePlane m p n           the same, keyed
//   #Sprite m f1 f2 ...          append working frames to motion m
//   #Plane n "file"              load a picture into plane n
//   #ColorKeyA first last x y    key of planes first..last from their pixel (x, y)
//   #ColorKeyB first last r g b  key of planes first..last from a colour
//   #ColorKey n x y              key of plane n from its pixel (x, y)
//   #RectOffset first last x y   draw offset of working frames first..last
//   #RectA f p x y w h nx ny     a grid of working frames from f on, row by row
//   #Rect f p x y w h            working frame f
// Frames are cut into a working table of 256 that lives for one load; "#Sprite" copies
// them into motions as its line is read. Lines not starting with "#" are comments.
//
// The file is outside input: a line whose numbers are missing or name a frame, plane or
// motion that does not exist is logged and skipped, and nothing outside the tables is
// touched.
class CSpriteChara {
 public:
  CSpriteChara();
  virtual ~CSpriteChara();
  CSpriteChara(const CSpriteChara&) = delete;
  CSpriteChara& operator=(const CSpriteChara&) = delete;

  // Adds what the file defines to what is held. 0 done; 1 the file cannot be read (or its
  // name leaves the program's directory) or a line holds an unknown key; 2 "#SpriteMax"
  // without a usable count.
  int Load(const char* fileName);
  // Deletes the owned planes and the owned motion table; nothing is held afterwards.
  void Release();

  // Motion 0 of the motion table (the sprite base), null when there is none.
  CSpriteMotion* GetSpriteBase() const { return m_aMotion.get(); }
  // Motion n, null when n is not a motion number.
  CSpriteMotion* GetMotion(int n) const;
  int GetSpriteMax() const { return m_nSpriteMax; }
  int GetPlaneCount() const { return (int)m_vPlane.size(); }
  // The plane of entry i, null when there is none.
  CAbstractPlane* GetPlane(int i) const;
  // The entry number of plane, -1 when it is not in the list.
  int FindPlane(const CAbstractPlane* plane) const;

  static constexpr int kFrameTableSize = 256;  // working frame numbers 0..255
  static constexpr int kMaxPlanes = 256;       // plane numbers 0..255
  static constexpr int kMaxSpriteMax = 65536;  // largest motion count

 private:
  class Loader;
  friend class Loader;

  COwnedArray<CSpriteMotion> m_aMotion;
  std::vector<SpritePlaneEntry> m_vPlane;
  int32_t m_nSpriteMax;
};
