// One of the screen's two lists of draw layers. It does not own its layers: they join when
// they are made and leave when they go, and are drawn in the order they joined.
#pragma once

#include "platform/win32types.h"

#include <vector>

class CDrawLayer;
class CFastDraw;

class CLayerList {
 public:
  void Add(CDrawLayer* layer);
  // Removes every occurrence.
  void Remove(CDrawLayer* layer);
  void Clear() { m_Layers.clear(); }
  bool IsEmpty() const { return m_Layers.empty(); }
  bool Contains(const CDrawLayer* layer) const;
  const std::vector<CDrawLayer*>& GetLayers() const { return m_Layers; }

  // Enabled layers in order: the plane layers on the screen's back plane, the DC layers on a
  // device context. A layer that a drawing layer removes is not drawn any more.
  void OnDraw(CFastDraw* draw);
  void OnDrawDC(HDC hDC);

 private:
  std::vector<CDrawLayer*> m_Layers;
};
