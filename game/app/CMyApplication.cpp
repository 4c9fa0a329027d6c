/*
 * Gives the application frame a fixed 640×480 window with a caption, system menu and minimize box
 * but no sizing border, and a body that runs one CAppMain bound to the current app until Execute
 * returns.
 */
#include "game/app/CMyApplication.h"

#include "engine/foundation/CAppManager.h"
#include "game/app/CAppMain.h"
#include "platform/winuser.h"

int CMyApplication::Main() {
  CAppMain appMain;
  appMain.m_lpApp = CAppManager::GetApp();
  appMain.Execute();
  return 0;
}

int CMyApplication::OnSetWindowParam(CWindowCreateParam& param) {
  param.strCaption = "lunoverte";
  param.strClassName = "KVT";
  param.nWidth = 640;
  param.nHeight = 480;
  param.dwStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  return 0;
}
