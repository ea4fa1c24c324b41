// The in-memory desktop ($QV_DESKTOP=memory), for tests: which keys are
// down, which sounds were played, and a taskbar window that can be absent,
// shown or hidden. The state belongs to the library that links this code
// (each component library has its own copy).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell::memory {

// Puts the key with virtual-key code `vk` down or up.
void SetKeyDown(int32_t vk, bool down);

// The sounds played, in order: "Beep", "MessageBeep(0)", ...
std::vector<std::string> Sounds();

// Whether a taskbar window exists, and whether it is shown.
void SetTaskbar(bool exists, bool visible);
bool TaskbarExists();
bool TaskbarVisible();

// Every key up, no sounds, a shown taskbar.
void Reset();

}  // namespace shell::memory
