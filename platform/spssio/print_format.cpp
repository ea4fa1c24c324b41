#include "spssio/print_format.h"

#include <algorithm>

#include "qv/text.h"
#include "spssio/spssio.h"

namespace spssio {

namespace {

enum class Kind { kNumeric, kString };

// How many decimals a type allows at a width (before the cap of 16).
enum class Decimals {
  kNone,          // 0 only
  kWidthLess1,    // F, COMMA, DOT, custom currency: room for the point
  kWidthLess2,    // DOLLAR, PCT: and for "$" or "%"
  kWidthLess7,    // E: and for the exponent
  kWidth,         // N, Z
  kTwiceWidthLess1,  // P
  kTwiceWidth,    // PK
  kBinaryDigits,  // IB, PIB: digits of the largest value the bytes hold
  kHexDigits,     // PIBHEX: the same for half the width
  kLess21, kLess20, kLess9, kLess12, kLess6,  // date and time with seconds
};

struct TypeInfo {
  int code;
  const char* name;
  Kind kind;
  int min_width, max_width;
  Decimals decimals;
  bool even_width = false;
};

constexpr TypeInfo kTypes[] = {
    {SPSS_FMT_A, "A", Kind::kString, 1, kMaxStringWidth, Decimals::kNone},
    {SPSS_FMT_AHEX, "AHEX", Kind::kString, 2, kMaxStringWidth, Decimals::kNone, true},
    {SPSS_FMT_COMMA, "COMMA", Kind::kNumeric, 1, 40, Decimals::kWidthLess1},
    {SPSS_FMT_DOLLAR, "DOLLAR", Kind::kNumeric, 2, 40, Decimals::kWidthLess2},
    {SPSS_FMT_F, "F", Kind::kNumeric, 1, 40, Decimals::kWidthLess1},
    {SPSS_FMT_IB, "IB", Kind::kNumeric, 1, 8, Decimals::kBinaryDigits},
    {SPSS_FMT_PIBHEX, "PIBHEX", Kind::kNumeric, 2, 16, Decimals::kHexDigits, true},
    {SPSS_FMT_P, "P", Kind::kNumeric, 1, 16, Decimals::kTwiceWidthLess1},
    {SPSS_FMT_PIB, "PIB", Kind::kNumeric, 1, 8, Decimals::kBinaryDigits},
    {SPSS_FMT_PK, "PK", Kind::kNumeric, 1, 16, Decimals::kTwiceWidth},
    {SPSS_FMT_RB, "RB", Kind::kNumeric, 2, 8, Decimals::kNone},
    {SPSS_FMT_RBHEX, "RBHEX", Kind::kNumeric, 4, 16, Decimals::kNone, true},
    {SPSS_FMT_Z, "Z", Kind::kNumeric, 1, 40, Decimals::kWidth},
    {SPSS_FMT_N, "N", Kind::kNumeric, 1, 40, Decimals::kWidth},
    {SPSS_FMT_E, "E", Kind::kNumeric, 6, 40, Decimals::kWidthLess7},
    {SPSS_FMT_DATE, "DATE", Kind::kNumeric, 9, 40, Decimals::kNone},
    {SPSS_FMT_TIME, "TIME", Kind::kNumeric, 5, 40, Decimals::kLess9},
    {SPSS_FMT_DATE_TIME, "DATETIME", Kind::kNumeric, 17, 40, Decimals::kLess21},
    {SPSS_FMT_ADATE, "ADATE", Kind::kNumeric, 8, 40, Decimals::kNone},
    {SPSS_FMT_JDATE, "JDATE", Kind::kNumeric, 5, 40, Decimals::kNone},
    {SPSS_FMT_DTIME, "DTIME", Kind::kNumeric, 8, 40, Decimals::kLess12},
    {SPSS_FMT_WKDAY, "WKDAY", Kind::kNumeric, 2, 40, Decimals::kNone},
    {SPSS_FMT_MONTH, "MONTH", Kind::kNumeric, 3, 40, Decimals::kNone},
    {SPSS_FMT_MOYR, "MOYR", Kind::kNumeric, 6, 40, Decimals::kNone},
    {SPSS_FMT_QYR, "QYR", Kind::kNumeric, 6, 40, Decimals::kNone},
    {SPSS_FMT_WKYR, "WKYR", Kind::kNumeric, 8, 40, Decimals::kNone},
    {SPSS_FMT_PCT, "PCT", Kind::kNumeric, 2, 40, Decimals::kWidthLess2},
    {SPSS_FMT_DOT, "DOT", Kind::kNumeric, 1, 40, Decimals::kWidthLess1},
    {SPSS_FMT_CCA, "CCA", Kind::kNumeric, 2, 40, Decimals::kWidthLess1},
    {SPSS_FMT_CCB, "CCB", Kind::kNumeric, 2, 40, Decimals::kWidthLess1},
    {SPSS_FMT_CCC, "CCC", Kind::kNumeric, 2, 40, Decimals::kWidthLess1},
    {SPSS_FMT_CCD, "CCD", Kind::kNumeric, 2, 40, Decimals::kWidthLess1},
    {SPSS_FMT_CCE, "CCE", Kind::kNumeric, 2, 40, Decimals::kWidthLess1},
    {SPSS_FMT_EDATE, "EDATE", Kind::kNumeric, 8, 40, Decimals::kNone},
    {SPSS_FMT_SDATE, "SDATE", Kind::kNumeric, 8, 40, Decimals::kNone},
    {SPSS_FMT_MTIME, "MTIME", Kind::kNumeric, 5, 40, Decimals::kLess6},
    {SPSS_FMT_YMDHMS, "YMDHMS", Kind::kNumeric, 16, 40, Decimals::kLess20},
};

const TypeInfo* Find(int code) {
  for (const TypeInfo& t : kTypes) {
    if (t.code == code) return &t;
  }
  return nullptr;
}

// Decimal digits of the largest unsigned value `bytes` bytes hold.
int BinaryDigits(int bytes) {
  static constexpr int kDigits[] = {0, 3, 5, 8, 10, 13, 15, 17, 20};
  return bytes >= 0 && bytes <= 8 ? kDigits[bytes] : 0;
}

int MaxDecimals(const TypeInfo& t, int w) {
  int d = 0;
  switch (t.decimals) {
    case Decimals::kNone: d = 0; break;
    case Decimals::kWidthLess1: d = w - 1; break;
    case Decimals::kWidthLess2: d = w - 2; break;
    case Decimals::kWidthLess7: d = w - 7; break;
    case Decimals::kWidth: d = w; break;
    case Decimals::kTwiceWidthLess1: d = 2 * w - 1; break;
    case Decimals::kTwiceWidth: d = 2 * w; break;
    case Decimals::kBinaryDigits: d = BinaryDigits(w); break;
    case Decimals::kHexDigits: d = BinaryDigits(w / 2); break;
    case Decimals::kLess21: d = w - 21; break;
    case Decimals::kLess20: d = w - 20; break;
    case Decimals::kLess9: d = w - 9; break;
    case Decimals::kLess12: d = w - 12; break;
    case Decimals::kLess6: d = w - 6; break;
  }
  return std::clamp(d, 0, 16);
}

}  // namespace

PrintFormat DefaultFormat(int var_width) {
  if (var_width == 0) return {SPSS_FMT_F, 8, 2};
  return {SPSS_FMT_A, var_width, 0};
}

bool IsValidPrintFormat(const PrintFormat& f, int var_width) {
  const TypeInfo* t = Find(f.type);
  if (!t) return false;
  if ((t->kind == Kind::kString) != (var_width > 0)) return false;
  if (f.width < t->min_width || f.width > t->max_width) return false;
  if (t->even_width && f.width % 2 != 0) return false;
  if (f.decimals < 0 || f.decimals > MaxDecimals(*t, f.width)) return false;
  if (f.type == SPSS_FMT_A) return f.width == var_width;
  if (f.type == SPSS_FMT_AHEX) return f.width == 2 * var_width && f.width <= 255;
  return true;
}

std::string FormatName(const PrintFormat& f) {
  const TypeInfo* t = Find(f.type);
  if (!t) return {};
  std::string s = t->name + std::to_string(f.width);
  if (f.decimals != 0) s += "." + std::to_string(f.decimals);
  return s;
}

int FormatTypeByName(const std::string& name) {
  for (const TypeInfo& t : kTypes) {
    if (qv::text::AsciiEqualsIgnoreCase(name, t.name)) return t.code;
  }
  return 0;
}

}  // namespace spssio
