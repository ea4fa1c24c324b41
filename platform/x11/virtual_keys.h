// Windows virtual-key codes and scan codes of X keys.
//
// Hosts written for Windows test keys by their virtual-key codes (Tab 9,
// Esc 27, left Windows key 91, ...). An X key gets its code from the keysym
// at the first level of its first group (so 'a' and 'A' are both 65, the
// code of the key, as on Windows), else, for a layout whose letters are not
// Latin, from the key's position on a PC keyboard. Scan codes are those of
// a PC keyboard (set 1), read off the evdev key codes the X server uses.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace x11 {

// The virtual-key code of `keysym`, or 0 when it has none.
int32_t VirtualKeyOfKeysym(KeySym keysym);

// The virtual-key code the key at `keycode` (an evdev key code, 8 more than
// the kernel's) has on a US PC layout, or 0.
int32_t VirtualKeyOfPosition(unsigned keycode);

// The virtual-key code of the key at `keycode` on `display`'s keyboard.
int32_t VirtualKeyOf(Display* display, unsigned keycode);

struct ScanCode {
  int32_t code = 0;       // 0 when the key has none
  bool extended = false;  // sent with the E0 prefix (right Ctrl, arrows, ...)
};

// The scan code of the key at the evdev key code `keycode`.
ScanCode ScanCodeOf(unsigned keycode);

}  // namespace x11
