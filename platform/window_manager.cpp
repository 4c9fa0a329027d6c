#include "platform/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace window_manager {
namespace {

// Xlib as SDL loaded it: the layer links no X library of its own.
struct Xlib {
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*getWindowProperty)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  bool ok = false;
};

const Xlib& X() {
  static const Xlib x = [] {
    Xlib l;
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return l;
    l.internAtom = (decltype(l.internAtom))dlsym(lib, "XInternAtom");
    l.getWindowProperty = (decltype(l.getWindowProperty))dlsym(lib, "XGetWindowProperty");
    l.free = (decltype(l.free))dlsym(lib, "XFree");
    l.sync = (decltype(l.sync))dlsym(lib, "XSync");
    l.setErrorHandler = (decltype(l.setErrorHandler))dlsym(lib, "XSetErrorHandler");
    l.ok = l.internAtom && l.getWindowProperty && l.free && l.sync && l.setErrorHandler;
    return l;
  }();
  return x;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The window named by the property, or 0.
::Window WindowProperty(Display* d, ::Window w, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window found = 0;
  if (X().getWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data)
    found = *(::Window*)data;
  if (data) X().free(data);
  return found;
}

}  // namespace

bool Runs(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  if (!X().ok) return true;
  Display* d = info.info.x11.display;
  // As the window-manager conventions say: the root names a window of the manager's, and that
  // window names itself; a manager that ended left a name of a window that is gone.
  const Atom check = X().internAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  X().sync(d, False);
  XErrorHandler before = X().setErrorHandler(IgnoreErrors);
  const ::Window child = WindowProperty(d, DefaultRootWindow(d), check);
  const bool runs = child != 0 && WindowProperty(d, child, check) == child;
  X().sync(d, False);
  X().setErrorHandler(before);
  return runs;
}

}  // namespace window_manager
