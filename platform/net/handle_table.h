// Numbered handles for the connections of the transfer layer.
//
// Handles start at 1 and are never handed out twice while the process runs
// (until the 32-bit range wraps), so a caller that still holds a closed
// handle cannot reach another caller's connection with it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace net {

template <class T>
class HandleTable {
 public:
  int32_t Add(std::unique_ptr<T> item) {
    std::lock_guard lock(mu_);
    do {
      next_ = next_ == INT32_MAX ? 1 : next_ + 1;
    } while (items_.count(next_));
    items_.emplace(next_, std::move(item));
    return next_;
  }

  // The item for `handle`, or nullptr when it is not open. The pointer stays
  // valid until Remove: every call of a handle comes from its one owner.
  T* Find(int32_t handle) {
    std::lock_guard lock(mu_);
    auto it = items_.find(handle);
    return it == items_.end() ? nullptr : it->second.get();
  }

  std::unique_ptr<T> Remove(int32_t handle) {
    std::lock_guard lock(mu_);
    auto it = items_.find(handle);
    if (it == items_.end()) return nullptr;
    std::unique_ptr<T> item = std::move(it->second);
    items_.erase(it);
    return item;
  }

 private:
  std::mutex mu_;
  std::map<int32_t, std::unique_ptr<T>> items_;
  int32_t next_ = 0;
};

}  // namespace net
