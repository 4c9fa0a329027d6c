// What the game's scenes share: loading a scene picture with its debug-window line, the
// snapshot and transition that go before every scene change, and the frame's input.
#pragma once

#include <string>

class CAbstractPlane;
class CAppMain;
class CScene;

namespace scene_support {

// Loads file into plane; a failure (result r) is reported to the debug window only, as
// className followed by "で、<file>の読み込みに失敗しました。:<r>" when className is not null.
int LoadPicture(CAbstractPlane* plane, const char* file, const char* className);

// Keeps the picture of plane as the old picture and starts transition nNo (16 a frame, 0 to
// 256); the caller makes its request to the controller next.
void StartChange(CScene* scene, CAbstractPlane* plane, int nNo);

// The mouse buttons pushed this frame.
void GetPushed(CAppMain* app, bool* left, bool* right);
bool IsInGuard(CAppMain* app);
void SetGuard(CAppMain* app, int n);
bool IsJustPressed(CAppMain* app, int nKey);
bool IsPressed(CAppMain* app, int nKey);
void GetMouseXY(CAppMain* app, int* x, int* y);
void SetMouseXY(CAppMain* app, int x, int y);
void SetFrameRate(CAppMain* app, int fps);
// The software cursor on, shown or hidden.
void ShowCursor(CAppMain* app, bool bShown);
// The game keys give no edge until the next device update.
void DisableKeys(CAppMain* app);
// The plane the frame draws on as a fast plane, null otherwise.
CAbstractPlane* GetBackPlane(CAppMain* app);

}  // namespace scene_support
