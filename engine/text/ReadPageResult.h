#pragma once

// What reading a scenario page gave.
enum ReadPageResult {
  eReadPage_OK = 0,         // a page was read
  eReadPage_End = 2,        // no page is left
  eReadPage_Limit = 3,      // the read position reached the read limit
  eReadPage_JumpLabel = 5,  // the jump label was met
};
