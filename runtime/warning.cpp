#include "qv/warning.h"

#include <cstdio>
#include <mutex>

namespace qv {

namespace {

std::mutex& HandlerMutex() {
  static std::mutex mu;
  return mu;
}

WarningHandler& Handler() {
  static WarningHandler handler;
  return handler;
}

}  // namespace

void ShowWarning(const std::string& title, const std::string& text) {
  WarningHandler h;
  {
    std::lock_guard lock(HandlerMutex());
    h = Handler();
  }
  if (h) {
    h(title, text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

WarningHandler SetWarningHandler(WarningHandler handler) {
  std::lock_guard lock(HandlerMutex());
  WarningHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

}  // namespace qv
