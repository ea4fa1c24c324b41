// Symbol fonts: fonts whose characters are pictures, not letters. A
// character typed in one is the picture at that code (Wingdings 168 is a
// box), which no Unicode font shows; files store such characters as
// symbols, and a word processor without the font draws them from its own
// symbol font.
#pragma once

#include <string>

namespace word::model {

// Whether `family` is a symbol font (compared without regard to ASCII case).
bool IsSymbolFont(const std::string& family);

}  // namespace word::model
