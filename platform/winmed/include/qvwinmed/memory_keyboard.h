// qvwinmed.MemoryKeyboard: the in-memory keyboard that keyboard hooks
// created with $QV_DESKTOP=memory listen to, for tests. Every object of the
// class shows the one keyboard of the process.
//
// A press goes through the installed in-memory hooks, the most recently
// installed first, as Windows calls low-level hooks; the first handler that
// leaves Cancel True withholds it from the rest and from the focused window.
#pragma once

#include <cstdint>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace qvwinmed {

class _MemoryKeyboard : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{3E8C51A0-6B2D-4F17-9A44-1C7E0D5B0104}");
  static const qv::InterfaceInfo& Describe();

  // Presses a key; True when it reached the focused window, False when a
  // hook withheld it.
  virtual qv::Bool PressKey(int32_t VKey, int32_t scanCode, qv::Bool ExtendedKey,
                            qv::Bool AltDown, qv::Bool Injected) = 0;
  // The virtual-key codes of the presses withheld so far, and of those that
  // reached the focused window (arrays from index 1).
  virtual qv::Variant get_Withheld() = 0;
  virtual qv::Variant get_Delivered() = 0;
  // The number of hooks installed.
  virtual int32_t get_HookCount() = 0;
  // While True, installing a hook fails as when another client holds the
  // keyboard.
  virtual qv::Bool get_Grabbed() = 0;
  virtual void put_Grabbed(qv::Bool vblnGrabbed) = 0;
  // Forgets the presses and clears Grabbed (installed hooks stay).
  virtual void Reset() = 0;
};

}  // namespace qvwinmed
