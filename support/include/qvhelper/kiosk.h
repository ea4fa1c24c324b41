// qvhelper.kiosk: locks the desktop for as long as the object lives.
//
// Creating a kiosk creates qvwinmed.HookLibrary and qvwinmed.HookManager by
// name, takes the manager's keyboard hook, connects hook_KeyDown to its
// KeyDown event, calls StartHooks and toggles the taskbar (hides it when
// shown). Releasing it calls StopHooks, releases the hook, the manager and
// the library, and toggles the taskbar again. A failure while it is created
// is raised to the creator and leaves no kiosk, no hook and the taskbar as
// it was.
//
// While it lives, the key presses that switch tasks or open the Start menu
// are withheld (Alt+Tab, Alt+Esc, Ctrl+Esc, either Windows key, any key while
// a Windows key is down), each with two beeps.
#pragma once

#include <cstdint>

#include "qv/bool.h"
#include "qv/object.h"

namespace qvhelper {

class _kiosk : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0108}");
  static const qv::InterfaceInfo& Describe();

  // Do nothing: the lock follows the object's lifetime.
  virtual void DisableSpecialKeys() = 0;
  virtual void EnableSpecialKeys() = 0;
  // Each sends the keyboard hook the request (13, 1), which installs the
  // hook when it is not installed and removes it when it is. A failed
  // request is raised.
  virtual void StartHooks() = 0;
  virtual void StopHooks() = 0;
  // The handler of the hook's KeyDown event: sets Cancel to True to
  // withhold the key, and beeps twice when Cancel is True (also when it came
  // in True). Never raises; scanCode, ExtendedKey and Injected are not used.
  virtual void hook_KeyDown(int32_t VKey, int32_t scanCode, qv::Bool ExtendedKey,
                            qv::Bool AltDown, qv::Bool Injected, qv::Bool& Cancel) = 0;
};

}  // namespace qvhelper
