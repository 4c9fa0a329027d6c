/*
 * Hands the shared banner set-up its numbers and the error text for a failed sprite load.
 */
#include "game/objects/CObjectInterrogationStart.h"

#include "platform/sjis.h"

void CObjectInterrogationStart::OnInit() {
  InitBanner(19, 20, 15, SJ("CObjectInterrogationStart::OnInitでSPRITE_FIXTEXTのロードに失敗"));
}
