// The X11 desktop: a connection to $DISPLAY, kept open while a
// DesktopSession lives (opened again when $DISPLAY names another server),
// else opened for one call. Calls may come from a keyboard hook's event
// thread and from the host's thread at once, so they take turns on it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "shell/desktop_backend.h"
#include "x11/display.h"
#include "x11/virtual_keys.h"

namespace shell {

namespace {

class X11Desktop final : public DesktopBackend {
 public:
  void Hold(bool begin) override {
    std::lock_guard lock(mu_);
    sessions_ += begin ? 1 : -1;
    if (sessions_ == 0) display_.reset();
  }

  bool KeyDown(int32_t vk) override {
    std::lock_guard lock(mu_);
    Call call(*this);
    Display* d = Connection();
    if (!d) return false;
    char keys[32];
    XQueryKeymap(d, keys);
    for (unsigned byte = 0; byte < 32; ++byte) {
      if (!keys[byte]) continue;
      for (unsigned bit = 0; bit < 8; ++bit)
        if ((keys[byte] >> bit) & 1)
          if (x11::VirtualKeyOf(d, byte * 8 + bit) == vk) return true;
    }
    return false;
  }

  void Sound(const char*, uint32_t) override {
    std::lock_guard lock(mu_);
    Call call(*this);
    if (Display* d = Connection()) {
      XBell(d, 0);
      XFlush(d);
    }
  }

  bool TaskbarExists() override {
    std::lock_guard lock(mu_);
    Call call(*this);
    Display* d = Connection();
    return d && !Docks(d).empty();
  }

  bool TaskbarVisible() override {
    std::lock_guard lock(mu_);
    Call call(*this);
    Display* d = Connection();
    if (!d) return false;
    x11::ErrorTrap trap(d);  // a dock may go away while we look at it
    for (Window w : Docks(d))
      if (Mapped(d, w)) return true;
    return false;
  }

  void ShowTaskbar(bool show) override {
    std::lock_guard lock(mu_);
    Call call(*this);
    Display* d = Connection();
    if (!d) return;
    x11::ErrorTrap trap(d);  // a dock may go away while we look at it
    const std::vector<Window> docks = Docks(d);
    if (!show) {
      for (Window w : docks) {
        if (!Mapped(d, w)) continue;
        XUnmapWindow(d, w);
        if (std::find(hidden_.begin(), hidden_.end(), w) == hidden_.end()) hidden_.push_back(w);
      }
    } else {
      // The docks this desktop hid and that still exist; all of them when it
      // hid none (they were hidden before it was asked).
      std::vector<Window> to_map;
      for (Window w : hidden_)
        if (std::find(docks.begin(), docks.end(), w) != docks.end()) to_map.push_back(w);
      if (to_map.empty()) to_map = docks;
      for (Window w : to_map) XMapWindow(d, w);
      hidden_.clear();
    }
    trap.Sync();
  }

 private:
  // One call: closes the connection at its end unless a session holds it.
  struct Call {
    explicit Call(X11Desktop& desktop) : d(desktop) {}
    ~Call() {
      if (d.sessions_ == 0) d.display_.reset();
    }
    X11Desktop& d;
  };

  // The connection to $DISPLAY, or null when there is no display.
  Display* Connection() {
    const char* env = std::getenv("DISPLAY");
    const std::string name = env ? env : "";
    if (display_ && name == display_name_) return display_.get();
    display_.reset();
    // Window ids belong to a server: docks hidden on another one are not ours
    // to show.
    if (name != display_name_) hidden_.clear();
    display_name_ = name;
    if (name.empty()) return nullptr;
    display_ = x11::OpenDisplay().display;
    if (display_) {
      dock_type_ = XInternAtom(display_.get(), "_NET_WM_WINDOW_TYPE_DOCK", False);
      window_type_ = XInternAtom(display_.get(), "_NET_WM_WINDOW_TYPE", False);
    }
    return display_.get();
  }

  bool IsDock(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, window_type_, 0, 32, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success)
      return false;
    bool dock = false;
    if (data && format == 32) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      dock = std::find(atoms, atoms + count, dock_type_) != atoms + count;
    }
    if (data) XFree(data);
    return dock;
  }

  std::vector<Window> Children(Display* d, Window w) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &children, &count) && children) {
      out.assign(children, children + count);
      XFree(children);
    }
    return out;
  }

  // The dock windows: children of the root, or of a window manager's frame
  // one level down.
  std::vector<Window> Docks(Display* d) {
    x11::ErrorTrap trap(d);
    std::vector<Window> docks;
    for (Window top : Children(d, DefaultRootWindow(d))) {
      if (IsDock(d, top)) {
        docks.push_back(top);
        continue;
      }
      for (Window client : Children(d, top))
        if (IsDock(d, client)) docks.push_back(client);
    }
    return docks;
  }

  bool Mapped(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state != IsUnmapped;
  }

  std::mutex mu_;
  int sessions_ = 0;
  x11::DisplayPtr display_;
  std::string display_name_;
  Atom dock_type_ = None, window_type_ = None;
  std::vector<Window> hidden_;  // docks unmapped by ShowTaskbar(false)
};

}  // namespace

DesktopBackend& X11Backend() {
  static X11Desktop desktop;
  return desktop;
}

}  // namespace shell
