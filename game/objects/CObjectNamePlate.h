#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectNamePlate.h"

#include <string>
#include <vector>

class CTextDraw;
class CTextSource;

// The plate with the speaker's name. Names come from "data/interface/name_list.txt", one
// line of markup per name number; a new number is laid out once into the plate's text drawer.
class CObjectNamePlate : public CObjectWindow, public IObjectNamePlate {
 public:
  static constexpr int kLineMax = 256;

  CObjectNamePlate();
  ~CObjectNamePlate() override;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  void SetTextSource(CRingPtr<CTextSource> lpTextSource) override;
  void SetTextObject(CRingPtr<CTextDraw> lpTextDraw) override;
  void SetName(int nName) override;
  void SetPos(int x, int y) override;
  void SetVisible(bool bVisible) override;
  bool IsVisible() override;

  // Reads the name list again; the list is empty when the file cannot be read.
  void ReadNameList();

  CGameSpriteAnimation m_PlateAnim;
  CGameSpriteAnimation m_ShadowAnim;
  int m_nName = -1;
  int m_nShownName = -1;
  // The markup handed to the text drawer; kept as a string so that no name can overrun it.
  std::string m_szText;
  CRingPtr<CTextDraw> m_lpTextDraw;
  CRingPtr<CTextSource> m_lpTextSource;
  std::vector<CRingPtr<std::string>> m_NameList;

 private:
  bool HasName() const;
  // Lays out the name number when it is not the one laid out yet.
  void LayoutName();
};
