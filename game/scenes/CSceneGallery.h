// Scene 10: one gallery page of thumbnails; a seen picture opens the voice player.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "game/scenes/CScene.h"

struct GalleryEntry {
  int nThumbnail;
  int nBG;  // also the seen flag that unlocks the picture
  int nVoiceCount;
  int nFirstVoice;
};

class CSceneGallery : public CScene {
 public:
  static constexpr int kPages = 6;
  static constexpr int kMaxItems = 9;
  static constexpr int kLockedThumbnail = 50;

  CSceneGallery();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

 private:
  int Page() const;
  POINT ItemPos(int i) const;
  bool IsSeen(const GalleryEntry& e) const;
  void Select(int i, bool movePointer);

  CRingPtr<CAbstractPlane> m_lpPlane;
};

extern const int s_GalleryCount[CSceneGallery::kPages];
extern const GalleryEntry s_GalleryEntry[CSceneGallery::kPages][CSceneGallery::kMaxItems];
extern int s_nGalleryItem;
