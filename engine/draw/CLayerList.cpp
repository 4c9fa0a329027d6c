#include "engine/draw/CLayerList.h"

#include "engine/draw/CDrawLayer.h"

#include <algorithm>

void CLayerList::Add(CDrawLayer* layer) {
  if (layer) m_Layers.push_back(layer);
}

void CLayerList::Remove(CDrawLayer* layer) {
  m_Layers.erase(std::remove(m_Layers.begin(), m_Layers.end(), layer), m_Layers.end());
}

bool CLayerList::Contains(const CDrawLayer* layer) const {
  return std::find(m_Layers.begin(), m_Layers.end(), layer) != m_Layers.end();
}

// Layers may be made or destroyed by a layer's drawing; the walk goes over a copy and skips
// those that have left meanwhile.
void CLayerList::OnDraw(CFastDraw* draw) {
  const std::vector<CDrawLayer*> snapshot = m_Layers;
  for (CDrawLayer* layer : snapshot)
    if (Contains(layer) && layer->IsEnable()) layer->OnDrawFromFastDraw(draw);
}

void CLayerList::OnDrawDC(HDC hDC) {
  const std::vector<CDrawLayer*> snapshot = m_Layers;
  for (CDrawLayer* layer : snapshot)
    if (Contains(layer) && layer->IsEnable()) layer->OnDrawDC(hDC);
}
