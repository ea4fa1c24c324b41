#include "memory_keyboard.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "qv/dispatch.h"
#include "qv/error.h"
#include "qvwinmed/keyboard_hook.h"

namespace qvwinmed {

namespace {

struct Hook {
  KeyDownFn on_key_down;
  bool installed = true;
};

// The keyboard every in-memory hook of the process listens to. One
// recursive lock covers a whole press, so that removing a hook waits for a
// press running on another thread, while a handler may still press keys or
// remove hooks on its own thread.
struct Keyboard {
  std::recursive_mutex mu;
  std::vector<std::shared_ptr<Hook>> hooks;  // the most recent last
  std::vector<int32_t> withheld, delivered;
  bool grabbed = false;
};

Keyboard& TheKeyboard() {
  static Keyboard k;
  return k;
}

class MemoryGrab final : public KeyboardGrab {
 public:
  explicit MemoryGrab(std::shared_ptr<Hook> hook) : hook_(std::move(hook)) {}
  ~MemoryGrab() override {
    Keyboard& k = TheKeyboard();
    std::lock_guard lock(k.mu);
    hook_->installed = false;
    k.hooks.erase(std::find(k.hooks.begin(), k.hooks.end(), hook_));
  }

 private:
  std::shared_ptr<Hook> hook_;
};

qv::Variant CodesOf(const std::vector<int32_t>& codes) {
  qv::VariantArray a;
  a.lbound = 1;
  for (int32_t c : codes) a.items.emplace_back(c);
  return qv::Variant(std::move(a));
}

}  // namespace

std::unique_ptr<KeyboardGrab> GrabMemoryKeyboard(KeyDownFn on_key_down) {
  Keyboard& k = TheKeyboard();
  std::lock_guard lock(k.mu);
  if (k.grabbed)
    throw qv::Error(kErrKeyboardGrabbed, kKeyboardHookSource,
                    "the in-memory keyboard is grabbed by another client");
  auto hook = std::make_shared<Hook>();
  hook->on_key_down = std::move(on_key_down);
  k.hooks.push_back(hook);
  return std::make_unique<MemoryGrab>(std::move(hook));
}

const qv::InterfaceInfo& _MemoryKeyboard::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_MemoryKeyboard>("_MemoryKeyboard")
          .Method<&_MemoryKeyboard::PressKey>(
              "PressKey", {"VKey", "scanCode", "ExtendedKey", "AltDown", "Injected"})
          .Get<&_MemoryKeyboard::get_Withheld>("Withheld")
          .Get<&_MemoryKeyboard::get_Delivered>("Delivered")
          .Get<&_MemoryKeyboard::get_HookCount>("HookCount")
          .Get<&_MemoryKeyboard::get_Grabbed>("Grabbed")
          .Put<&_MemoryKeyboard::put_Grabbed>("Grabbed", {"vblnGrabbed"})
          .Method<&_MemoryKeyboard::Reset>("Reset")
          .Build();
  return info;
}

qv::Bool MemoryKeyboard::PressKey(int32_t VKey, int32_t scanCode, qv::Bool ExtendedKey,
                                  qv::Bool AltDown, qv::Bool Injected) {
  Keyboard& k = TheKeyboard();
  std::lock_guard lock(k.mu);
  const KeyStroke press{VKey, scanCode, qv::IsTrue(ExtendedKey), qv::IsTrue(AltDown),
                       qv::IsTrue(Injected)};
  const std::vector<std::shared_ptr<Hook>> hooks = k.hooks;
  bool withheld = false;
  for (auto it = hooks.rbegin(); it != hooks.rend() && !withheld; ++it)
    if ((*it)->installed) withheld = (*it)->on_key_down(press);
  (withheld ? k.withheld : k.delivered).push_back(VKey);
  return qv::ToBool(!withheld);
}

qv::Variant MemoryKeyboard::get_Withheld() {
  std::lock_guard lock(TheKeyboard().mu);
  return CodesOf(TheKeyboard().withheld);
}

qv::Variant MemoryKeyboard::get_Delivered() {
  std::lock_guard lock(TheKeyboard().mu);
  return CodesOf(TheKeyboard().delivered);
}

int32_t MemoryKeyboard::get_HookCount() {
  std::lock_guard lock(TheKeyboard().mu);
  return static_cast<int32_t>(TheKeyboard().hooks.size());
}

qv::Bool MemoryKeyboard::get_Grabbed() {
  std::lock_guard lock(TheKeyboard().mu);
  return qv::ToBool(TheKeyboard().grabbed);
}

void MemoryKeyboard::put_Grabbed(qv::Bool vblnGrabbed) {
  std::lock_guard lock(TheKeyboard().mu);
  TheKeyboard().grabbed = qv::IsTrue(vblnGrabbed);
}

void MemoryKeyboard::Reset() {
  Keyboard& k = TheKeyboard();
  std::lock_guard lock(k.mu);
  k.withheld.clear();
  k.delivered.clear();
  k.grabbed = false;
}

}  // namespace qvwinmed
