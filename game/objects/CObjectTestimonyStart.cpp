/*
 * Passes the banner its three motion numbers and load-failure message.
 */
#include "game/objects/CObjectTestimonyStart.h"

#include "platform/sjis.h"

void CObjectTestimonyStart::OnInit() {
  InitBanner(17, 18, 16, SJ("CObjectTestimonyStart::OnInitでSPRITE_FIXTEXTのロードに失敗"));
}
