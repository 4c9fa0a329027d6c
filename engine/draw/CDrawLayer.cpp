/*
 * The default layer hooks do nothing. The owner and fast-draw entry points resolve their target
 * plane, null when there is no owner, and forward it to OnDraw.
 */
#include "engine/draw/CDrawLayer.h"

#include "engine/draw/CFastDraw.h"

CDrawLayer::CDrawLayer() : m_nX(0), m_nY(0), m_bEnable(1) {}

CDrawLayer::~CDrawLayer() = default;

void CDrawLayer::OnDrawDC(HDC) {}

void CDrawLayer::OnDrawFromOwner(CLayerOwner* owner) { OnDraw(owner ? owner->GetLayerPlane() : nullptr); }

void CDrawLayer::OnDrawFromFastDraw(CFastDraw* draw) { OnDraw(draw ? draw->GetSecondary() : nullptr); }

void CDrawLayer::OnDrawFromOwner2(CLayerOwner* owner) { OnDrawFromOwner(owner); }

void CDrawLayer::OnDraw(CAbstractPlane*) {}
