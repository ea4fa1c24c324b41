// The two implementations behind desktop.h.
#pragma once

#include <cstdint>

namespace shell {

class DesktopBackend {
 public:
  virtual ~DesktopBackend() = default;
  virtual bool KeyDown(int32_t vk) = 0;
  // `what` names the call for the in-memory record ("Beep", ...).
  virtual void Sound(const char* what, uint32_t type) = 0;
  virtual bool TaskbarExists() = 0;
  virtual bool TaskbarVisible() = 0;
  virtual void ShowTaskbar(bool show) = 0;
  // A DesktopSession begins or ends.
  virtual void Hold(bool) {}
};

DesktopBackend& MemoryBackend();
DesktopBackend& X11Backend();

}  // namespace shell
