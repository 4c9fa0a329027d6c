// The screen's depth in bits per pixel, measured once and again after each display change.
#pragma once

// The cached depth; measured first when nothing was measured yet.
int GetScreenBpp();
// Measures the depth (PLANES x BITSPIXEL of the screen DC) and stores it. A first answer of 0
// is measured again after a second.
void UpdateScreenBpp();
