// Helpers for the registry tests: a private registry folder per test and
// short forms of the common calls.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

#include "registry/registry.h"
#include "testing/process.h"

namespace registry::testing {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::MakeTempDir("registry");
    setenv("QV_REGISTRY_DIR", dir_.c_str(), 1);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

struct Stored {
  DWORD type;
  std::string bytes;
  bool operator==(const Stored&) const = default;
};

inline LONG Set(HKEY root, const std::string& key, const std::string& name, DWORD type,
                const std::string& bytes) {
  UniqueKey k;
  LONG rc = RegCreateKeyEx(root, key, 0, KEY_ALL_ACCESS, k.put());
  if (rc != ERROR_SUCCESS) return rc;
  return RegSetValueEx(k.get(), name, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
}

inline LONG SetText(HKEY root, const std::string& key, const std::string& name,
                    const std::string& text) {
  return Set(root, key, name, REG_SZ, text + std::string(1, '\0'));
}

// The value, or nullopt when it cannot be read.
inline std::optional<Stored> Get(HKEY root, const std::string& key, const std::string& name) {
  UniqueKey k;
  if (RegOpenKeyEx(root, key, 0, KEY_QUERY_VALUE, k.put()) != ERROR_SUCCESS) return std::nullopt;
  Stored stored{REG_NONE, {}};
  if (ReadValue(k.get(), name, &stored.type, &stored.bytes) != ERROR_SUCCESS) return std::nullopt;
  return stored;
}

inline std::string Sz(const std::string& text) { return text + std::string(1, '\0'); }

}  // namespace registry::testing
