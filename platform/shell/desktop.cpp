#include "shell/desktop.h"

#include <cstdlib>
#include <cstring>

#include "qv/text.h"
#include "shell/desktop_backend.h"

namespace shell {

namespace {

// An arbitrary nonzero handle for the one window a desktop here knows.
constexpr Hwnd kTaskbarWindow = 0x10010;

DesktopBackend& Current() { return UsesMemoryDesktop() ? MemoryBackend() : X11Backend(); }

}  // namespace

bool UsesMemoryDesktop() {
  const char* mode = std::getenv("QV_DESKTOP");
  return mode && std::strcmp(mode, "memory") == 0;
}

DesktopSession::DesktopSession() { X11Backend().Hold(true); }
DesktopSession::~DesktopSession() { X11Backend().Hold(false); }

int16_t GetKeyState(int32_t nVirtKey) {
  return Current().KeyDown(nVirtKey) ? static_cast<int16_t>(0x8000 - 0x10000) : 0;
}

void Beep() { Current().Sound("Beep", 0); }

bool MessageBeep(uint32_t uType) {
  Current().Sound("MessageBeep", uType);
  return true;
}

Hwnd FindWindowA(const char* lpClassName, const char* lpWindowName) {
  if (!lpClassName || !qv::text::AsciiEqualsIgnoreCase(lpClassName, kTaskbarClass)) return 0;
  if (lpWindowName && *lpWindowName) return 0;  // the taskbar has no title
  return Current().TaskbarExists() ? kTaskbarWindow : 0;
}

bool IsWindowVisible(Hwnd hWnd) { return hWnd == kTaskbarWindow && Current().TaskbarVisible(); }

bool ShowWindow(Hwnd hWnd, int nCmdShow) {
  if (hWnd != kTaskbarWindow) return false;
  DesktopBackend& desktop = Current();
  const bool was_visible = desktop.TaskbarVisible();
  desktop.ShowTaskbar(nCmdShow != kSwHide);
  return was_visible;
}

}  // namespace shell
