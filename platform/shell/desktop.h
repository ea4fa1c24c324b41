// The window services of a desktop session: key state, beeps and the
// taskbar window, with the names and results of the Windows calls a
// component written for Windows makes.
//
// Two implementations, chosen on every call by $QV_DESKTOP: "memory" keeps
// the keyboard, the sounds and the taskbar in this process, for tests
// (memory_desktop.h drives them); unset or "x11" uses the X display named by
// $DISPLAY, where the key state is the server's keymap at that moment, a
// beep rings the X bell, and the taskbar is the dock windows of the desktop
// (top-level windows of type _NET_WM_WINDOW_TYPE_DOCK, its panels). Without a
// display nothing happens: no key is down, beeps are silent, there is no
// taskbar window.
#pragma once

#include <cstdint>

namespace shell {

// A window handle; 0 is no window.
using Hwnd = uintptr_t;

inline constexpr const char* kTaskbarClass = "Shell_TrayWnd";
inline constexpr int kSwHide = 0;
inline constexpr int kSwShow = 5;

// True when $QV_DESKTOP selects the in-memory desktop.
bool UsesMemoryDesktop();

// Keeps the X11 desktop's connection open while it lives, for a user that
// asks for the key state on every key press. Without one, each call opens a
// connection for its own duration, and the process holds none in between.
class DesktopSession {
 public:
  DesktopSession();
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
};

// The state of the key with virtual-key code `nVirtKey`: negative (the high
// bit set) while the key is down, else 0.
int16_t GetKeyState(int32_t nVirtKey);

// The default beep (the host languages' Beep statement).
void Beep();

// Plays the sound of a message type; 0 is the default message sound.
// Returns true (as the call succeeds whether or not a sound is heard).
bool MessageBeep(uint32_t uType);

// The top-level window of class `lpClassName` (ASCII case ignored), with the
// title `lpWindowName` unless that is null; 0 when there is none. The only
// class a desktop here knows is the taskbar's, "Shell_TrayWnd": under X11
// its handle stands for all the dock windows together, and exists while
// there is at least one.
Hwnd FindWindowA(const char* lpClassName, const char* lpWindowName);

// True when the window is shown: for the X11 taskbar, when any dock window
// is mapped.
bool IsWindowVisible(Hwnd hWnd);

// kSwHide hides the window, kSwShow (and the other show commands) shows it.
// Returns whether it was visible before. Under X11, hiding the taskbar
// unmaps every mapped dock window and remembers them; showing maps those
// again (every dock window when none was remembered, as when the panels were
// already hidden before).
bool ShowWindow(Hwnd hWnd, int nCmdShow);

}  // namespace shell
