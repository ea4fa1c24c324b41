#include "shell/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace shell {

namespace {

// mkdir -p, each new folder with `mode`.
bool MakeDirs(const std::string& path, mode_t mode) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirs(path.substr(0, slash), mode))
    return false;
  return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

}  // namespace

std::optional<std::string> HomeFolder() {
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return std::string(h);
  struct passwd pw, *found = nullptr;
  char buf[4096];
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir[0] == '/')
    return std::string(found->pw_dir);
  return std::nullopt;
}

std::optional<std::string> LocalAppDataFolder(bool create) {
  std::string path;
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && d[0] == '/') {
    path = d;
  } else {
    auto home = HomeFolder();
    if (!home) return std::nullopt;
    path = *home + "/.local/share";
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (create && !MakeDirs(path, 0700)) return std::nullopt;
  return path;
}

}  // namespace shell
