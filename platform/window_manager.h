// Whether a window manager runs on the window's display. Without one (a bare X server, a
// kiosk) nobody acts on a request for full screen: the layer then covers the desktop itself.
#pragma once

struct SDL_Window;

namespace window_manager {

// True when a window manager runs, or when it cannot be told (other systems than X11).
bool Runs(SDL_Window* window);

}  // namespace window_manager
