#include "model/symbol_fonts.h"

#include "qv/text.h"

namespace word::model {

bool IsSymbolFont(const std::string& family) {
  static constexpr const char* kFonts[] = {"Symbol", "Wingdings", "Wingdings 2", "Wingdings 3",
                                           "Webdings"};
  for (const char* f : kFonts)
    if (qv::text::AsciiEqualsIgnoreCase(family, f)) return true;
  return false;
}

}  // namespace word::model
