// Loaded with LD_PRELOAD into a process the transfer benchmark measures, to
// show what flushing costs: QV_SKIP_SYNC=folders makes fsync of a folder
// return at once (files are still flushed); QV_SKIP_SYNC=all skips every
// fsync. For measurements only: a process run this way keeps nothing safe.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

enum class Skip { kNothing, kFolders, kAll };

Skip Mode() {
  const char* m = std::getenv("QV_SKIP_SYNC");
  if (m && std::strcmp(m, "all") == 0) return Skip::kAll;
  if (m && std::strcmp(m, "folders") == 0) return Skip::kFolders;
  return Skip::kNothing;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync real = [] {
    void* symbol = dlsym(RTLD_NEXT, "fsync");
    Fsync f;
    std::memcpy(&f, &symbol, sizeof f);
    return f;
  }();
  static const Skip skip = Mode();
  if (skip == Skip::kAll) return 0;
  struct stat st {};
  if (skip == Skip::kFolders && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  return real(fd);
}
