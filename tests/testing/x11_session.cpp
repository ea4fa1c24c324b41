#include "testing/x11_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WaitExited(pid_t pid, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (MillisecondsLeft(deadline) > 0);
  return false;
}

void WaitForEvent(Display* d, Window w, int type) {
  XEvent ev;
  do XWindowEvent(d, w, StructureNotifyMask, &ev);
  while (ev.type != type);
}

}  // namespace

// --- the server -------------------------------------------------------------

std::unique_ptr<XvfbServer> XvfbServer::Start() {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Everything the child needs is prepared before fork: only exec-safe calls
  // run in it.
  // -noreset: the server would otherwise reset, refusing connections for a
  // moment, each time its last client leaves.
  const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24",
                        "-nolisten", "tcp", "-noreset", nullptr};
  const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The server goes with the test process, even when that one crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(ready[1], 3);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  close(ready[1]);
  close(devnull);
  auto server = std::unique_ptr<XvfbServer>(new XvfbServer());
  server->pid_ = pid;
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  for (;;) {
    pollfd fd{ready[0], POLLIN, 0};
    if (poll(&fd, 1, MillisecondsLeft(deadline)) <= 0) break;
    char buf[16];
    ssize_t n = read(ready[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
    if (number.find('\n') != std::string::npos) break;
  }
  close(ready[0]);
  if (number.empty() || number.find('\n') == std::string::npos) {
    int status = 0;
    const bool exited = waitpid(pid, &status, WNOHANG) == pid;
    if (exited && WIFEXITED(status) && WEXITSTATUS(status) == 127)
      throw std::runtime_error("Xvfb cannot be started: install the xvfb package "
                               "(tools/packages.txt lists it)");
    throw std::runtime_error("Xvfb did not come up");  // the destructor stops it
  }
  server->display_ = ":" + number.substr(0, number.find('\n'));
  return server;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!WaitExited(pid_, 3000)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::shared_ptr<_XDisplay> OpenTestDisplay(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) throw std::runtime_error("cannot open the X display " + display);
  return std::shared_ptr<_XDisplay>(d, XCloseDisplay);
}

// --- the window that records keys --------------------------------------------

KeyRecorderWindow::KeyRecorderWindow(const std::string& display)
    : display_(OpenTestDisplay(display)) {
  Display* d = display_.get();
  const int screen = DefaultScreen(d);
  window_ = XCreateSimpleWindow(d, RootWindow(d, screen), 100, 120, 600, 400, 2,
                                BlackPixel(d, screen), 0xE8F0FF);
  XStoreName(d, window_, "key recorder");
  XSelectInput(d, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
  XMapWindow(d, window_);
  WaitForEvent(d, window_, MapNotify);
  Focus();
}

KeyRecorderWindow::~KeyRecorderWindow() { XDestroyWindow(display_.get(), window_); }

void KeyRecorderWindow::Focus() {
  XSetInputFocus(display_.get(), window_, RevertToParent, CurrentTime);
  XSync(display_.get(), False);
}

std::vector<std::string> KeyRecorderWindow::KeysUntil(const std::string& keysym_name,
                                                      int timeout_ms) {
  std::vector<std::string> keys = WaitFor("-" + keysym_name, timeout_ms);
  keys.pop_back();
  return keys;
}

std::vector<std::string> KeyRecorderWindow::WaitFor(const std::string& wanted, int timeout_ms) {
  Display* d = display_.get();
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type != KeyPress && ev.type != KeyRelease) continue;
      const KeySym sym = XkbKeycodeToKeysym(d, static_cast<KeyCode>(ev.xkey.keycode), 0, 0);
      const char* name = XKeysymToString(sym);
      const std::string key = (ev.type == KeyPress ? "+" : "-") + std::string(name ? name : "?");
      received_.push_back(key);
      if (key == wanted) {
        std::vector<std::string> out;
        out.swap(received_);
        return out;
      }
    }
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    if (MillisecondsLeft(deadline) == 0 || poll(&fd, 1, MillisecondsLeft(deadline)) == 0) {
      std::string got;
      for (const std::string& k : received_) got += " " + k;
      throw std::runtime_error("the window did not receive " + wanted + "; it got:" + got);
    }
  }
}

// --- the dock -----------------------------------------------------------------

DockWindow::DockWindow(const std::string& display, int y) : display_(OpenTestDisplay(display)) {
  Display* d = display_.get();
  const int screen = DefaultScreen(d);
  window_ = XCreateSimpleWindow(d, RootWindow(d, screen), 0, y, 1024, 40, 0,
                                BlackPixel(d, screen), 0x30507A);
  XStoreName(d, window_, "panel");
  Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, window_, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dock), 1);
  XSelectInput(d, window_, StructureNotifyMask);
  XMapWindow(d, window_);
  WaitForEvent(d, window_, MapNotify);
}

DockWindow::~DockWindow() { XDestroyWindow(display_.get(), window_); }

void DockWindow::Unmap() {
  XUnmapWindow(display_.get(), window_);
  XSync(display_.get(), False);
}

bool DockWindow::Mapped() {
  XWindowAttributes a;
  return XGetWindowAttributes(display_.get(), window_, &a) && a.map_state != IsUnmapped;
}

// --- XTest ---------------------------------------------------------------------

XTestKeyboard::XTestKeyboard(const std::string& display) : display_(OpenTestDisplay(display)) {
  int event, error, major, minor;
  if (!XTestQueryExtension(display_.get(), &event, &error, &major, &minor))
    throw std::runtime_error("the X server " + display + " has no XTEST extension");
}

unsigned XTestKeyboard::Keycode(const std::string& keysym_name) {
  const KeySym sym = XStringToKeysym(keysym_name.c_str());
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_.get(), sym);
  if (!code) throw std::runtime_error("no key for the keysym " + keysym_name);
  return code;
}

void XTestKeyboard::Press(const std::string& keysym_name) {
  XTestFakeKeyEvent(display_.get(), Keycode(keysym_name), True, CurrentTime);
  XFlush(display_.get());
}

void XTestKeyboard::Release(const std::string& keysym_name) {
  XTestFakeKeyEvent(display_.get(), Keycode(keysym_name), False, CurrentTime);
  XFlush(display_.get());
}

void XTestKeyboard::Chord(const std::vector<std::string>& keysym_names) {
  for (const std::string& k : keysym_names) Press(k);
  for (auto it = keysym_names.rbegin(); it != keysym_names.rend(); ++it) Release(*it);
}

void XTestKeyboard::Sync() { XSync(display_.get(), False); }

// --- another client's grab -----------------------------------------------------

RootKeyGrab::RootKeyGrab(const std::string& display) : display_(OpenTestDisplay(display)) {
  XGrabKey(display_.get(), AnyKey, AnyModifier, DefaultRootWindow(display_.get()), False,
           GrabModeAsync, GrabModeAsync);
  XSync(display_.get(), False);
}

RootKeyGrab::~RootKeyGrab() {
  XUngrabKey(display_.get(), AnyKey, AnyModifier, DefaultRootWindow(display_.get()));
  XSync(display_.get(), False);
}

}  // namespace testing_support
