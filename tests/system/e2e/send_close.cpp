// Usage: send_close WINDOW_ID
//
// Asks the window to close as a window manager does when the close button of
// its frame is clicked: a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW. Fails when the window does not take part in that
// protocol, since a window manager would then kill its client instead.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool takesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteWindow;
  XFree(protocols);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: send_close WINDOW_ID\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "send_close: cannot open the display\n");
    return 1;
  }
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  int result = 0;
  if (!takesDeleteWindow(display, window, deleteWindow)) {
    std::fprintf(stderr, "send_close: window %s does not list WM_DELETE_WINDOW\n", argv[1]);
    result = 1;
  } else {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
      std::fprintf(stderr, "send_close: cannot send to window %s\n", argv[1]);
      result = 1;
    }
    XSync(display, False);
  }
  XCloseDisplay(display);
  return result;
}
