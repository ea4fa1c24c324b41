// A real X server for tests, and the clients a keyboard test needs on it.
//
// XvfbServer starts Debian's Xvfb on a display number the server picks
// itself (-displayfd), so that parallel tests never collide, and stops it by
// its process id. Without Xvfb the start fails (it throws), so the X11 tests
// fail rather than pass unseen; tools/packages.txt installs it.
//
// Each helper window or keyboard has a connection of its own, as separate
// programs on the desktop would. The header leaves Xlib out (its macros
// Bool, True and False clash with the runtime's names).
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace testing_support {

using XWindow = unsigned long;  // Xlib's Window

class XvfbServer {
 public:
  // Starts Xvfb and waits until it accepts clients. Throws
  // std::runtime_error when Xvfb is missing or does not come up.
  static std::unique_ptr<XvfbServer> Start();
  // Stops the server (TERM, then KILL) and waits for it.
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display() const { return display_; }  // ":N"
  pid_t pid() const { return pid_; }

 private:
  XvfbServer() = default;
  pid_t pid_ = -1;
  std::string display_;
};

// Opens `display`; throws std::runtime_error naming it when it cannot.
std::shared_ptr<_XDisplay> OpenTestDisplay(const std::string& display);

// A mapped top-level window holding the keyboard focus, which records the
// keys it receives as "+name" (press) and "-name" (release) with the keysym
// names ("+Tab", "-a").
class KeyRecorderWindow {
 public:
  explicit KeyRecorderWindow(const std::string& display);
  ~KeyRecorderWindow();

  // Waits until the window has received a press and a release of
  // `keysym_name` (at most timeout_ms), then returns everything it received
  // so far, ending with that press (the release left out), and forgets it.
  // Throws std::runtime_error on time-out, with what was received.
  std::vector<std::string> KeysUntil(const std::string& keysym_name, int timeout_ms = 5000);
  // Waits until the window has received `key` ("+a", "-a"), then returns
  // everything it received so far, `key` included, and forgets it.
  std::vector<std::string> WaitFor(const std::string& key, int timeout_ms = 5000);
  // Gives the focus to the window again.
  void Focus();

 private:
  std::shared_ptr<_XDisplay> display_;
  XWindow window_ = 0;
  std::vector<std::string> received_;
};

// A mapped dock window (_NET_WM_WINDOW_TYPE_DOCK), as a desktop's panel.
class DockWindow {
 public:
  explicit DockWindow(const std::string& display, int y = 0);
  ~DockWindow();
  bool Mapped();
  // Hides the dock as its own program would.
  void Unmap();
  XWindow window() const { return window_; }

 private:
  std::shared_ptr<_XDisplay> display_;
  XWindow window_ = 0;
};

// Presses and releases keys through XTest, by keysym name ("Alt_L").
class XTestKeyboard {
 public:
  explicit XTestKeyboard(const std::string& display);
  void Press(const std::string& keysym_name);
  void Release(const std::string& keysym_name);
  // Presses the keys in order, then releases them in reverse ("Alt_L", "Tab").
  void Chord(const std::vector<std::string>& keysym_names);
  // Returns once the server has handled every request sent so far.
  void Sync();

 private:
  unsigned Keycode(const std::string& keysym_name);
  std::shared_ptr<_XDisplay> display_;
};

// Holds a grab of every key on the root window, as a window manager's
// shortcuts do, while it lives.
class RootKeyGrab {
 public:
  explicit RootKeyGrab(const std::string& display);
  ~RootKeyGrab();

 private:
  std::shared_ptr<_XDisplay> display_;
};

}  // namespace testing_support
