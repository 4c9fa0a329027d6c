/*
 * Message text whose glyph drawing and item drawing both use the base class's plain and default
 * paths, drawn on a plane it creates at the requested size.
 */
#include "game/CMessageText.h"

CMessageText::~CMessageText() = default;

void CMessageText::RenderChar(const CTextSource& format, int code, RECT* item) { RenderCharPlain(format, code, item); }

int CMessageText::CreatePlane(int width, int height) { return m_Plane.CreateSurface(width, height, false); }

void CMessageText::DrawItem(const SpriteFrame& frame, int x, int y) { DrawItemDefault(frame, x, y); }
