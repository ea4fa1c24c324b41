// The paper size of the user's region, as a new document takes it: the
// LC_PAPER of the environment (LC_ALL, then LC_PAPER, then LANG). A4 in
// regions that use it (en_GB.UTF-8, de_DE.UTF-8...), US Letter in the
// Americas (en_US.UTF-8, es_MX.UTF-8...). The C and POSIX locales, and a
// locale the system does not have, give Letter, the size documents had
// before regions were consulted.
#pragma once

namespace shell {

struct PaperSize {
  double width = 612, height = 792;  // points
};

PaperSize LocalPaperSize();

}  // namespace shell
