#include "utilities/windows_1252.h"

namespace qvhelper {

namespace {

// Codes 0x80 to 0x9F; the others equal their Unicode code point.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

uint8_t ToWindows1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
  for (uint8_t i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return '?';
}

char32_t FromWindows1252(uint8_t code) {
  return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : char32_t{code};
}

}  // namespace qvhelper
