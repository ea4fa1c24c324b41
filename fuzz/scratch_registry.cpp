#include "scratch_registry.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "registry/registry.h"
#include "scratch_dir.h"

namespace fuzzing {

using namespace registry;

namespace {

constexpr HKEY kRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "scratch registry: %s\n", what.c_str());
  std::abort();
}

}  // namespace

void UseScratchRegistry() {
  const std::string dir = ScratchDir() + "/registry";
  mkdir(dir.c_str(), 0700);
  setenv("QV_REGISTRY_DIR", dir.c_str(), 1);
}

void WipeRegistry() {
  for (HKEY root : kRoots) {
    std::string name, data;
    DWORD cch = kMaxKeyNameLength + 1;
    while (RegEnumKeyEx(root, 0, &name, &cch) == ERROR_SUCCESS) {
      if (RegDeleteTree(root, name) != ERROR_SUCCESS) Fail("cannot delete key " + name);
      cch = kMaxKeyNameLength + 1;
    }
    while (ReadValueAt(root, 0, &name, nullptr, &data) == ERROR_SUCCESS)
      if (RegDeleteValue(root, name) != ERROR_SUCCESS) Fail("cannot delete value " + name);
  }
}

bool RegistryEmpty() {
  for (HKEY root : kRoots) {
    std::string name, data;
    DWORD cch = kMaxKeyNameLength + 1;
    if (RegEnumKeyEx(root, 0, &name, &cch) != ERROR_NO_MORE_ITEMS) return false;
    if (ReadValueAt(root, 0, &name, nullptr, &data) != ERROR_NO_MORE_ITEMS) return false;
  }
  return true;
}

}  // namespace fuzzing
