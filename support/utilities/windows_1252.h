// Windows-1252, the single-byte code page the cipher combines characters in.
#pragma once

#include <cstdint>

namespace qvhelper {

// The code of `cp` in Windows-1252, or '?' (63) when it has none. The five
// bytes the code page leaves undefined map to the C1 controls of the same
// number, as the Windows conversion functions do.
uint8_t ToWindows1252(char32_t cp);

// The character of a Windows-1252 code.
char32_t FromWindows1252(uint8_t code);

}  // namespace qvhelper
