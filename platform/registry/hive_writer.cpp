// Test helper: writes a series of values to HKCU\<KEY> ("v<PREFIX><i>" =
// "<i>", REG_SZ), reads each back, and prints "<i>" on its own line once
// the value is committed. Used to run writers in other processes, to kill
// them midway, and to write at the same time as another writer.
//   hive_writer KEY PREFIX COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "registry/registry.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hive_writer KEY PREFIX COUNT\n");
    return 2;
  }
  using namespace registry;
  const long count = std::strtol(argv[3], nullptr, 10);
  for (long i = 0; i < count; ++i) {
    UniqueKey key;
    LONG rc = RegCreateKeyEx(HKEY_CURRENT_USER, argv[1], 0, KEY_ALL_ACCESS, key.put());
    const std::string name = "v" + std::string(argv[2]) + std::to_string(i);
    const std::string data = std::to_string(i) + '\0';
    if (rc == ERROR_SUCCESS)
      rc = RegSetValueEx(key.get(), name, REG_SZ, reinterpret_cast<const uint8_t*>(data.data()),
                         static_cast<DWORD>(data.size()));
    char back[32];
    DWORD size = sizeof back, type = 0;
    if (rc == ERROR_SUCCESS)
      rc = RegQueryValueEx(key.get(), name, &type, reinterpret_cast<uint8_t*>(back), &size);
    if (rc != ERROR_SUCCESS || std::string(back, size) != data) {
      std::fprintf(stderr, "hive_writer: value %ld: error %d %s\n", i, rc,
                   LastErrorDetail().c_str());
      return 1;
    }
    std::printf("%ld\n", i);
    std::fflush(stdout);
  }
  return 0;
}
