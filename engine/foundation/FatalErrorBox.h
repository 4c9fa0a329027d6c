#pragma once

#include <string>

// A system-modal box for failures after which the game cannot go on. The system cursor
// shows while it is up (unless a software cursor keeps it hidden). Shift-JIS texts.
void FatalErrorBox(std::string caption, std::string text);
