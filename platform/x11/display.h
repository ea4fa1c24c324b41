// Connections to the X display named by $DISPLAY, and the X errors of one
// connection.
//
// Every X11 stand-in (the keyboard hook, the key state, the bell, the dock
// windows) opens its own connection through OpenDisplay, so a failure names
// the display and says why: DISPLAY unset, a Wayland session without X11,
// or a server that does not answer.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace x11 {

struct DisplayCloser {
  void operator()(Display* d) const;
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

enum class OpenFailure {
  kNone,
  kNotSet,       // no DISPLAY (and no Wayland session either)
  kWaylandOnly,  // WAYLAND_DISPLAY without DISPLAY: no X server to talk to
  kUnreachable,  // DISPLAY names a server that cannot be opened
};

struct OpenResult {
  DisplayPtr display;  // null on failure
  OpenFailure failure = OpenFailure::kNone;
  std::string name;     // the value of $DISPLAY ("" when unset)
  std::string message;  // why it failed, naming the display; "" on success
};

// Opens $DISPLAY. Should the server go away later, the connection is marked
// broken and its calls return without effect; the process goes on (Xlib
// still prints that the connection broke).
OpenResult OpenDisplay();

// Collects the X errors of one connection while the trap lives, instead of
// Xlib's default of printing them and ending the process. Xlib's error
// handler is process-wide: the trap's handler is installed once and hands
// the errors of other connections to the handler that was there before.
// Traps may be set inside one another on a connection; a trap is used by
// one thread at a time (the thread using the connection).
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has handled every request sent so far and
  // returns the error code of the first that failed since the trap was set
  // (or since the last Sync), 0 when none did.
  int Sync();

 private:
  Display* display_;
};

}  // namespace x11
