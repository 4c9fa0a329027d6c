// What planes use of the calling thread's screen: its DirectDraw object, its primary plane
// (whose type decides the type of new planes) and its size. The screen registers itself here
// when it is made and unregisters when it goes; a thread without a screen sees nulls.
#pragma once

struct IDirectDraw;
class CFastPlane;

struct ScreenLink {
  IDirectDraw* pDirectDraw;
  CFastPlane* pPrimary;
  int nWidth;
  int nHeight;
};

// Registers the link for the calling thread (copied); null unregisters.
void SetCurrentScreen(const ScreenLink* link);
bool HasCurrentScreen();
IDirectDraw* GetCurrentDirectDraw();
CFastPlane* GetCurrentPrimary();
// Surface type of the primary plane; 0 without a screen or primary.
int GetCurrentScreenType();
void GetCurrentScreenSize(int* width, int* height);
