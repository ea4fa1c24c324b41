// Kiosk: the qvhelper.kiosk class.
#pragma once

#include <memory>

#include "qv/events.h"
#include "qvhelper/kiosk.h"
#include "qvwinmed/hook_manager.h"
#include "qvwinmed/keyboard_hook.h"
#include "shell/desktop.h"

namespace qvhelper {

// Windows virtual-key codes the key rules test.
inline constexpr int32_t kVkTab = 9;
inline constexpr int32_t kVkEscape = 27;
inline constexpr int32_t kVkLeftWindows = 91;
inline constexpr int32_t kVkRightWindows = 92;
inline constexpr int32_t kVkLeftControl = 162;
inline constexpr int32_t kVkRightControl = 163;

class Kiosk final : public qv::Implements<_kiosk> {
 public:
  Kiosk();
  ~Kiosk() override;

  void DisableSpecialKeys() override {}
  void EnableSpecialKeys() override {}
  void StartHooks() override;
  void StopHooks() override;
  void hook_KeyDown(int32_t VKey, int32_t scanCode, qv::Bool ExtendedKey, qv::Bool AltDown,
                    qv::Bool Injected, qv::Bool& Cancel) override;

 private:
  // Hides the taskbar when it is shown, shows it otherwise; nothing when
  // there is none.
  static void ToggleTaskbar();

  // The handler asks for the key state on every key press: the desktop's
  // connection stays open while the kiosk lives.
  shell::DesktopSession desktop_;
  // Declared in the order of creation, so that a failed creation releases
  // what it made in reverse, as a release does.
  qv::ObjectPtr hook_library_;
  std::shared_ptr<qvwinmed::_HookManager> hook_manager_;
  std::shared_ptr<qvwinmed::_KeyboardHook> hook_;
  qv::EventConnection hook_events_;
};

}  // namespace qvhelper
