#include "x11/display.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace x11 {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The connections with a trap set: the first error each got, and how many
// traps are set on it (a trap may be set while another is).
struct Trapped {
  int first_error = 0;
  int traps = 0;
};
struct Traps {
  std::mutex mu;
  std::map<Display*, Trapped> trapped;
  XErrorHandler previous = nullptr;
};

Traps& AllTraps() {
  static Traps t;
  return t;
}

int HandleError(Display* display, XErrorEvent* event) {
  Traps& t = AllTraps();
  XErrorHandler previous;
  {
    std::lock_guard lock(t.mu);
    auto it = t.trapped.find(display);
    if (it != t.trapped.end()) {
      if (it->second.first_error == 0) it->second.first_error = event->error_code;
      return 0;
    }
    previous = t.previous;
  }
  return previous ? previous(display, event) : 0;
}

void InstallHandlerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    XErrorHandler previous = XSetErrorHandler(HandleError);
    std::lock_guard lock(AllTraps().mu);
    AllTraps().previous = previous;
  });
}

}  // namespace

void DisplayCloser::operator()(Display* d) const {
  if (d) XCloseDisplay(d);
}

OpenResult OpenDisplay() {
  OpenResult r;
  r.name = Env("DISPLAY");
  if (r.name.empty()) {
    const std::string wayland = Env("WAYLAND_DISPLAY");
    if (!wayland.empty() || Env("XDG_SESSION_TYPE") == "wayland") {
      r.failure = OpenFailure::kWaylandOnly;
      r.message = "this is a Wayland session without an X display (WAYLAND_DISPLAY=" + wayland +
                  ", DISPLAY unset): Wayland lets no client grab the keyboard; run the kiosk in "
                  "an X11 session or under a kiosk compositor";
    } else {
      r.failure = OpenFailure::kNotSet;
      r.message = "no X display: DISPLAY is not set";
    }
    return r;
  }
  r.display.reset(XOpenDisplay(r.name.c_str()));
  if (!r.display) {
    r.failure = OpenFailure::kUnreachable;
    r.message = "cannot open the X display \"" + r.name + "\"";
    return r;
  }
  // A server that goes away must not end the host process (Xlib's default):
  // the connection is marked broken and its calls do nothing from then on.
  XSetIOErrorExitHandler(r.display.get(), [](Display*, void*) {}, nullptr);
  return r;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  InstallHandlerOnce();
  {
    std::lock_guard lock(AllTraps().mu);
    ++AllTraps().trapped[display_].traps;
  }
  Sync();  // errors of earlier requests are not the caller's
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  std::lock_guard lock(AllTraps().mu);
  auto it = AllTraps().trapped.find(display_);
  if (--it->second.traps == 0) AllTraps().trapped.erase(it);
}

int ErrorTrap::Sync() {
  XSync(display_, False);
  std::lock_guard lock(AllTraps().mu);
  int& code = AllTraps().trapped[display_].first_error;
  const int first = code;
  code = 0;
  return first;
}

}  // namespace x11
