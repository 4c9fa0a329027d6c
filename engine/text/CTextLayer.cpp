/*
 * Draws the layer's font at the layer's position on each present.
 */
#include "engine/text/CTextLayer.h"

void CTextLayer::OnDrawDC(HDC hDC) { m_Font.OnDraw(hDC, m_nX, m_nY); }
