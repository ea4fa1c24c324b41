#include "kiosk/kiosk.h"

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/error.h"
#include "shell/desktop.h"

namespace qvhelper {

namespace {

constexpr const char* kSource = "qvhelper.kiosk";

bool IsKeyDown(int32_t vk) { return shell::GetKeyState(vk) < 0; }  // the high-order bit

}  // namespace

const qv::InterfaceInfo& _kiosk::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_kiosk>("_kiosk")
          .Method<&_kiosk::DisableSpecialKeys>("DisableSpecialKeys")
          .Method<&_kiosk::EnableSpecialKeys>("EnableSpecialKeys")
          .Method<&_kiosk::StartHooks>("StartHooks")
          .Method<&_kiosk::StopHooks>("StopHooks")
          .Method<&_kiosk::hook_KeyDown>(
              "hook_KeyDown", {"VKey", "scanCode", "ExtendedKey", "AltDown", "Injected", "Cancel"})
          .Build();
  return info;
}

Kiosk::Kiosk() {
  hook_library_ = qv::CreateObject("qvwinmed.HookLibrary");
  hook_manager_ = qv::CreateObject<qvwinmed::_HookManager>("qvwinmed.HookManager");
  hook_ = hook_manager_->get_KeyboardHook();
  if (!hook_)
    throw qv::Error(qv::err::kObjectNotSet, kSource, "the hook manager has no keyboard hook");
  hook_events_ = qv::ConnectEvent<&_kiosk::hook_KeyDown>(hook_, "KeyDown", this);
  StartHooks();
  ToggleTaskbar();
}

Kiosk::~Kiosk() {
  // StopHooks sends the same request as StartHooks: sent to a hook that a
  // caller already stopped, it would install the hook again.
  if (hook_ && qv::IsTrue(hook_->get_Installed())) {
    try {
      StopHooks();
    } catch (const qv::Error&) {
      // Releasing the hook below removes it all the same.
    }
  }
  hook_events_.Disconnect();
  hook_.reset();
  hook_manager_.reset();
  hook_library_.reset();
  ToggleTaskbar();
}

void Kiosk::StartHooks() { hook_->ToggleHook(qvwinmed::kWhKeyboardLL, qvwinmed::kHookKeyDown); }

void Kiosk::StopHooks() { hook_->ToggleHook(qvwinmed::kWhKeyboardLL, qvwinmed::kHookKeyDown); }

void Kiosk::hook_KeyDown(int32_t VKey, int32_t /*scanCode*/, qv::Bool /*ExtendedKey*/,
                         qv::Bool AltDown, qv::Bool /*Injected*/, qv::Bool& Cancel) {
  const bool alt = qv::IsTrue(AltDown);
  if (alt && VKey == kVkTab) {
    Cancel = qv::True;  // Alt+Tab
  } else if (alt && VKey == kVkEscape) {
    Cancel = qv::True;  // Alt+Esc
  } else if (VKey == kVkEscape) {
    if (IsKeyDown(kVkLeftControl) || IsKeyDown(kVkRightControl)) Cancel = qv::True;  // Ctrl+Esc
  } else if (VKey == kVkLeftWindows || VKey == kVkRightWindows) {
    Cancel = qv::True;
  } else if (IsKeyDown(kVkLeftWindows) || IsKeyDown(kVkRightWindows)) {
    Cancel = qv::True;  // a Windows-key shortcut
  }
  if (qv::IsTrue(Cancel)) {
    shell::Beep();
    shell::MessageBeep(0);
  }
}

void Kiosk::ToggleTaskbar() {
  const shell::Hwnd taskbar = shell::FindWindowA(shell::kTaskbarClass, nullptr);
  if (!taskbar) return;
  shell::ShowWindow(taskbar, shell::IsWindowVisible(taskbar) ? shell::kSwHide : shell::kSwShow);
}

}  // namespace qvhelper
