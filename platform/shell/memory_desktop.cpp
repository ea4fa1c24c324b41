#include "shell/memory_desktop.h"

#include <mutex>
#include <set>

#include "shell/desktop_backend.h"

namespace shell {

namespace {

// Calls may come from a keyboard hook's thread while a test drives the
// desktop from its own.
class Memory final : public DesktopBackend {
 public:
  bool KeyDown(int32_t vk) override {
    std::lock_guard lock(mu);
    return down.count(vk) != 0;
  }
  void Sound(const char* what, uint32_t type) override {
    std::lock_guard lock(mu);
    std::string name = what;
    if (name != "Beep") name += "(" + std::to_string(type) + ")";
    sounds.push_back(std::move(name));
  }
  bool TaskbarExists() override {
    std::lock_guard lock(mu);
    return taskbar_exists;
  }
  bool TaskbarVisible() override {
    std::lock_guard lock(mu);
    return taskbar_exists && taskbar_visible;
  }
  void ShowTaskbar(bool show) override {
    std::lock_guard lock(mu);
    if (taskbar_exists) taskbar_visible = show;
  }

  std::mutex mu;
  std::set<int32_t> down;
  std::vector<std::string> sounds;
  bool taskbar_exists = true;
  bool taskbar_visible = true;
};

Memory& TheMemory() {
  static Memory m;
  return m;
}

}  // namespace

DesktopBackend& MemoryBackend() { return TheMemory(); }

namespace memory {

void SetKeyDown(int32_t vk, bool down) {
  Memory& m = TheMemory();
  std::lock_guard lock(m.mu);
  if (down)
    m.down.insert(vk);
  else
    m.down.erase(vk);
}

std::vector<std::string> Sounds() {
  Memory& m = TheMemory();
  std::lock_guard lock(m.mu);
  return m.sounds;
}

void SetTaskbar(bool exists, bool visible) {
  Memory& m = TheMemory();
  std::lock_guard lock(m.mu);
  m.taskbar_exists = exists;
  m.taskbar_visible = visible;
}

bool TaskbarExists() { return TheMemory().TaskbarExists(); }
bool TaskbarVisible() { return TheMemory().TaskbarVisible(); }

void Reset() {
  Memory& m = TheMemory();
  std::lock_guard lock(m.mu);
  m.down.clear();
  m.sounds.clear();
  m.taskbar_exists = true;
  m.taskbar_visible = true;
}

}  // namespace memory

}  // namespace shell
