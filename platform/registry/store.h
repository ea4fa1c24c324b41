// The process's registry store: its hives and its open key handles. Shared
// by the registry calls (store.cpp) and the .reg file tools.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "registry/hive.h"
#include "registry/registry.h"

namespace registry::internal {

// The hive behind a predefined root, or nullptr for anything else.
Hive* HiveOf(HKEY root);

// Every write made on this thread between Add and Commit, in the hives
// added, is one transaction per hive: none of it lands when Commit is not
// reached. (Commit commits hive after hive; should the commit of a later
// hive fail, the earlier ones keep their writes.) The hives stay locked for
// other threads meanwhile. Batches nest.
class Batch {
 public:
  Batch() = default;
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  ~Batch();

  // Opens the transaction on the hive of `root` (once per hive).
  LONG Add(HKEY root);
  LONG AddHive(Hive* hive);
  LONG Commit();

 private:
  struct Entry {
    Hive* hive;
    std::unique_lock<std::recursive_mutex> lock;
    bool open;
  };
  std::vector<Entry> hives_;
};

}  // namespace registry::internal
