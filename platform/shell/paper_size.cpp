#include "shell/paper_size.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace shell {

PaperSize LocalPaperSize() {
  PaperSize letter;
  locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (!loc) return letter;
  // The C locale's paper data is A4, but a document made without a region
  // has always been Letter here.
  const char* name = nullptr;
#ifdef _NL_LOCALE_NAME
  name = nl_langinfo_l(_NL_LOCALE_NAME(LC_PAPER), loc);
#endif
  const bool plain = !name || !*name || std::strcmp(name, "C") == 0 || std::strncmp(name, "C.", 2) == 0 ||
                     std::strcmp(name, "POSIX") == 0;
  // glibc answers these two items with the number itself in the pointer.
  const auto width_mm = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
  const auto height_mm = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
  freelocale(loc);
  if (plain || width_mm <= 0 || height_mm <= 0) return letter;
  if (width_mm == 216 && height_mm == 279) return letter;
  if (width_mm == 210 && height_mm == 297) return {595.3, 841.9};  // 11906 x 16838 twips
  return {std::round(width_mm * 72 / 25.4 * 20) / 20, std::round(height_mm * 72 / 25.4 * 20) / 20};
}

}  // namespace shell
