#include "shell/shell_execute.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace shell {

int ShellExecute(const std::string& verb, const std::string& file) {
  if (verb != "open" || file.empty() || file[0] == '-') return kSeErrFileNotFound;
  const char* env = std::getenv("QV_OPEN_COMMAND");
  std::string opener = env && *env ? env : "xdg-open";
  std::vector<char*> argv{opener.data(), const_cast<char*>(file.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return kSeErrNoAssoc;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return kSeErrFileNotFound;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return kShellExecuteOk;
  return kSeErrFileNotFound;
}

}  // namespace shell
