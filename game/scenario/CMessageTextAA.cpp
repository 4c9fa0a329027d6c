/*
 * Switches to antialiased character rendering and creates the text plane with alpha.
 */
#include "game/scenario/CMessageTextAA.h"

void CMessageTextAA::RenderChar(const CTextSource& format, int code, RECT* item) { RenderCharAA(format, code, item); }

int CMessageTextAA::CreatePlane(int width, int height) { return m_Plane.CreateSurface(width, height, true); }
