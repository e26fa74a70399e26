// Usage: full_screen_wm
//
// Stands in for the part a window manager plays in the full-screen switch,
// on the display in DISPLAY until the display goes away: it announces that it
// supports _NET_WM_STATE_FULLSCREEN, and when a window asks for that state
// (a _NET_WM_STATE client message to the root window) it makes the window
// cover the whole screen, or gives it back its earlier place and size, and
// records the state in the window's _NET_WM_STATE property. Prints "ready"
// once it listens. Nothing else of a window manager: windows map, move and
// take the focus as they ask.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <map>

namespace {

constexpr long kRemove = 0;
constexpr long kAdd = 1;

struct Atoms {
  Atom state;
  Atom fullScreen;
  Atom supported;
  Atom supportingCheck;
};

void announce(Display* display, Window root, const Atoms& atoms) {
  Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  for (Window window : {root, check}) {
    XChangeProperty(display, window, atoms.supportingCheck, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
  }
  Atom supported[] = {atoms.state, atoms.fullScreen};
  XChangeProperty(display, root, atoms.supported, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(supported), 2);
}

XRectangle placeOf(Display* display, Window root, Window window) {
  Window child = 0;
  Window ignored = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  XGetGeometry(display, window, &ignored, &x, &y, &width, &height, &border, &depth);
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
          static_cast<unsigned short>(height)};
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "full_screen_wm: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const Atoms atoms{XInternAtom(display, "_NET_WM_STATE", False),
                    XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False),
                    XInternAtom(display, "_NET_SUPPORTED", False),
                    XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)};
  announce(display, root, atoms);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);

  std::map<Window, XRectangle> windowed;  // the place of each full-screen window before
  while (true) {
    XEvent event;
    XNextEvent(display, &event);
    const XClientMessageEvent& message = event.xclient;
    if (event.type != ClientMessage || message.message_type != atoms.state) continue;
    if (static_cast<Atom>(message.data.l[1]) != atoms.fullScreen &&
        static_cast<Atom>(message.data.l[2]) != atoms.fullScreen) {
      continue;
    }
    const Window window = message.window;
    const bool full = windowed.count(window) != 0;
    const long action = message.data.l[0];
    if (action == kAdd || (action != kRemove && !full)) {
      if (full) continue;
      windowed[window] = placeOf(display, root, window);
      XMoveResizeWindow(display, window, 0, 0, DisplayWidth(display, DefaultScreen(display)),
                        DisplayHeight(display, DefaultScreen(display)));
      Atom state = atoms.fullScreen;
      XChangeProperty(display, window, atoms.state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&state), 1);
    } else {
      if (!full) continue;
      const XRectangle place = windowed[window];
      windowed.erase(window);
      XMoveResizeWindow(display, window, place.x, place.y, place.width, place.height);
      XDeleteProperty(display, window, atoms.state);
    }
    XFlush(display);
  }
}
