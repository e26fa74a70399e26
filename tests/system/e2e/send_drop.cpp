// Usage: send_drop WINDOW_ID FILE
//
// Drops the file on the window as a file manager does, through the X drag
// and drop protocol: owns the selection XdndSelection, sends XdndEnter and
// XdndPosition to the window, waits for its XdndStatus, sends XdndDrop,
// hands over the file as "text/uri-list" (file://PATH, percent-encoded)
// when asked, and waits for XdndFinished.
//
// Waits first for the window to announce that it takes drops (XdndAware),
// which it may do only while some screen is shown. Exits 0 when the window
// took the file, 1 when it refused or did not answer in time, 2 on bad use.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr long kNewestVersion = 5;
constexpr auto kWaitForAware = std::chrono::seconds(20);
constexpr auto kWaitForAnswer = std::chrono::seconds(10);

using Clock = std::chrono::steady_clock;

struct Atoms {
  Atom aware, selection, enter, position, status, drop, finished, actionCopy, uriList;
};

Atoms internAtoms(Display* display) {
  const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
  return {atom("XdndAware"),    atom("XdndSelection"),  atom("XdndEnter"),
          atom("XdndPosition"), atom("XdndStatus"),     atom("XdndDrop"),
          atom("XdndFinished"), atom("XdndActionCopy"), atom("text/uri-list")};
}

// Every byte but the unreserved ones and the separators as %XX.
std::string fileUri(const std::filesystem::path& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const unsigned char byte : path.string()) {
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '.' ||
                       byte == '_' || byte == '~';
    if (plain) {
      uri += static_cast<char>(byte);
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri + "\r\n";
}

// The protocol version the window speaks, or 0 while it takes no drops.
long awareVersion(Display* display, Window window, const Atoms& atoms) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  long version = 0;
  if (XGetWindowProperty(display, window, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) == Success &&
      type == XA_ATOM && format == 32 && count == 1) {
    version = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr) XFree(data);
  return version;
}

void sendMessage(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3,
                 long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// Gives the selection's content to whoever asks for it as a URI list;
// refuses every other form.
void answerSelectionRequest(Display* display, const XSelectionRequestEvent& request,
                            const Atoms& atoms, const std::string& uri) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  if (request.target == atoms.uriList && request.property != None) {
    XChangeProperty(display, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uri.data()),
                    static_cast<int>(uri.size()));
    reply.xselection.property = request.property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

// Waits for the next client message of the type, answering selection
// requests meanwhile; false on timeout.
bool awaitMessage(Display* display, Atom type, const Atoms& atoms, const std::string& uri,
                  XClientMessageEvent& message) {
  const Clock::time_point deadline = Clock::now() + kWaitForAnswer;
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == SelectionRequest) {
        answerSelectionRequest(display, event.xselectionrequest, atoms, uri);
      } else if (event.type == ClientMessage && event.xclient.message_type == type) {
        message = event.xclient;
        return true;
      }
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 50);
  }
  return false;
}

int fail(const char* message) {
  std::fprintf(stderr, "send_drop: %s\n", message);
  return 1;
}

int drop(Display* display, Window target, const std::string& uri) {
  const Atoms atoms = internAtoms(display);
  long version = 0;
  for (const Clock::time_point deadline = Clock::now() + kWaitForAware;
       (version = awareVersion(display, target, atoms)) == 0;) {
    if (Clock::now() >= deadline) return fail("the window does not take drops (no XdndAware)");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (version > kNewestVersion) version = kNewestVersion;

  // Never shown; closing the display destroys it.
  const Window source =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
  if (XGetSelectionOwner(display, atoms.selection) != source) {
    return fail("cannot own XdndSelection");
  }

  // Aim at the middle of the window, in root coordinates.
  XWindowAttributes attributes;
  XGetWindowAttributes(display, target, &attributes);
  int x = 0;
  int y = 0;
  Window child;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                        attributes.height / 2, &x, &y, &child);

  sendMessage(display, target, atoms.enter, static_cast<long>(source), version << 24,
              static_cast<long>(atoms.uriList), None, None);
  sendMessage(display, target, atoms.position, static_cast<long>(source), 0, (x << 16) | y,
              CurrentTime, static_cast<long>(atoms.actionCopy));
  XClientMessageEvent status;
  if (!awaitMessage(display, atoms.status, atoms, uri, status)) {
    return fail("no XdndStatus from the window");
  }
  if ((status.data.l[1] & 1) == 0) return fail("the window does not accept the file");

  sendMessage(display, target, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
  XClientMessageEvent finished;
  if (!awaitMessage(display, atoms.finished, atoms, uri, finished)) {
    return fail("no XdndFinished from the window");
  }
  if (version >= 5 && (finished.data.l[1] & 1) == 0) return fail("the window refused the drop");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: send_drop WINDOW_ID FILE\n");
    return 2;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(argv[2], error);
  if (error || !std::filesystem::is_regular_file(file)) {
    std::fprintf(stderr, "send_drop: no file at %s\n", argv[2]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return fail("cannot open the display");
  const int result = drop(display, target, fileUri(file));
  XCloseDisplay(display);
  return result;
}
