#include "game/scenario/CMessageText.h"

// The page is rendered once when it is laid out: a change of screen mode must carry it over,
// or the window stays empty until the next page.
CMessageText::CMessageText() { m_Plane.SetKeepContents(true); }

CMessageText::~CMessageText() = default;

void CMessageText::RenderChar(const CTextSource& format, int code, RECT* item) { RenderCharPlain(format, code, item); }

int CMessageText::CreatePlane(int width, int height) { return m_Plane.CreateSurface(width, height, false); }

void CMessageText::DrawItem(const SpriteFrame& frame, int x, int y) { DrawItemDefault(frame, x, y); }
