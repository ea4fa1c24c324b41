#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "commands.h"

namespace qvhost {

std::string ReadHiddenLine(int in, int out, const std::string& prompt) {
  termios saved{};
  const bool is_tty = tcgetattr(in, &saved) == 0;
  if (is_tty) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(in, TCSAFLUSH, &quiet);
  }
  (void)!write(out, prompt.data(), prompt.size());
  std::string line;
  char c;
  while (read(in, &c, 1) == 1 && c != '\n') line += c;
  if (is_tty) tcsetattr(in, TCSAFLUSH, &saved);
  (void)!write(out, "\n", 1);
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> ReadSecret(const char* variable, const std::string& prompt) {
  if (const char* v = std::getenv(variable)) return std::string(v);
  const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) return std::nullopt;
  std::string line = ReadHiddenLine(tty, tty, prompt);
  close(tty);
  return line;
}

std::string SecretMissing(const char* variable) {
  return std::string("set ") + variable + ": there is no terminal to ask for the password on";
}

}  // namespace qvhost
