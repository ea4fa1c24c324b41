// The in-memory keyboard of the process and the qvwinmed.MemoryKeyboard
// class that shows it.
#pragma once

#include "keyboard_grab.h"
#include "qvwinmed/memory_keyboard.h"

namespace qvwinmed {

class MemoryKeyboard final : public qv::Implements<_MemoryKeyboard> {
 public:
  qv::Bool PressKey(int32_t VKey, int32_t scanCode, qv::Bool ExtendedKey, qv::Bool AltDown,
                    qv::Bool Injected) override;
  qv::Variant get_Withheld() override;
  qv::Variant get_Delivered() override;
  int32_t get_HookCount() override;
  qv::Bool get_Grabbed() override;
  void put_Grabbed(qv::Bool vblnGrabbed) override;
  void Reset() override;
};

}  // namespace qvwinmed
