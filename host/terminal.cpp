#include <termios.h>
#include <unistd.h>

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

}  // namespace qvhost
