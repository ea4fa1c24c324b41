#include "qv/variant.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "qv/dispatch.h"
#include "qv/error.h"
#include "qv/object.h"
#include "qv/text.h"

namespace qv {

namespace {

[[noreturn]] void Raise(int32_t number) { throw Error::Runtime(number); }

// Numbers in text may have white space around them.
std::string_view Trim(std::string_view s) { return text::Trim(s, " \t\r\n"); }


// Round half to even, as the automation conversions do ("2.5" -> 2).
double RoundEven(double d) {
  double r = std::round(d);  // half away from zero
  if (std::fabs(d - std::trunc(d)) == 0.5) r = 2.0 * std::round(d / 2.0);
  return r;
}

template <class Int>
Int ToIntegral(double d) {
  if (std::isnan(d)) Raise(err::kOverflow);
  double r = RoundEven(d);
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max()))
    Raise(err::kOverflow);
  return static_cast<Int>(r);
}

double TextToDouble(const std::string& s) {
  double d;
  if (!ParseNumber(s, &d)) Raise(err::kTypeMismatch);
  return d;
}

// The numeric value of every scalar type that has one.
double NumericValue(const std::variant<std::monostate, Variant::NullTag, int16_t, int32_t, double,
                                       Bool, std::string, ByteArray, VariantArray, ObjectPtr,
                                       Variant::MissingTag>& v) {
  switch (v.index()) {
    case 0: return 0;
    case 1: Raise(err::kInvalidUseOfNull);
    case 2: return std::get<int16_t>(v);
    case 3: return std::get<int32_t>(v);
    case 4: return std::get<double>(v);
    case 5: return static_cast<int16_t>(std::get<Bool>(v));
    case 6: return TextToDouble(std::get<std::string>(v));
    default: Raise(err::kTypeMismatch);
  }
}

}  // namespace

const char* VarTypeName(VarType type) {
  switch (type) {
    case VarType::kEmpty: return "Empty";
    case VarType::kNull: return "Null";
    case VarType::kInteger: return "Integer";
    case VarType::kLong: return "Long";
    case VarType::kDouble: return "Double";
    case VarType::kString: return "String";
    case VarType::kObject: return "Object";
    case VarType::kError: return "Error";
    case VarType::kBoolean: return "Boolean";
    case VarType::kVariant: return "Variant";
    case VarType::kByte: return "Byte";
    case VarType::kByteArray: return "Byte()";
    case VarType::kVariantArray: return "Variant()";
    case VarType::kVoid: return "";
    default: return "?";
  }
}

bool ParseNumber(std::string_view text, double* out) {
  std::string_view s = Trim(text);
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const bool hex = s[1] == 'H' || s[1] == 'h';
    const unsigned base = hex ? 16 : 8;
    std::string_view digits = s.substr(2);
    if (digits.size() > (hex ? 8u : 11u)) return false;
    uint64_t v = 0;
    for (char c : digits) {
      unsigned d;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if (hex && c >= 'a' && c <= 'f')
        d = static_cast<unsigned>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F')
        d = static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
      if (d >= base) return false;
      v = v * base + d;
    }
    // A literal of up to four hex digits is a 16-bit value, otherwise 32-bit,
    // both read as two's complement (&HFFFF is -1).
    if (v > 0xFFFFFFFFull) return false;
    if (hex && digits.size() <= 4)
      *out = static_cast<int16_t>(static_cast<uint16_t>(v));
    else
      *out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  // Decimal: [sign] digits [. digits] [E [sign] digits]; at least one digit.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != s.size()) return false;
  std::string copy(s);
  for (char& c : copy)
    if (c == 'd' || c == 'D') c = 'E';
  errno = 0;
  double d = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(d)) return false;
  *out = d;
  return true;
}

std::string FormatDouble(double value) {
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return buf;
}

Variant MakeStringArray(const std::vector<std::string>& items, int32_t lbound) {
  VariantArray a;
  a.lbound = lbound;
  a.items.reserve(items.size());
  for (const auto& s : items) a.items.emplace_back(s);
  return Variant(std::move(a));
}

VarType Variant::type() const {
  static constexpr VarType kTypes[] = {
      VarType::kEmpty,  VarType::kNull,   VarType::kInteger,   VarType::kLong,
      VarType::kDouble, VarType::kBoolean, VarType::kString,   VarType::kByteArray,
      VarType::kVariantArray, VarType::kObject, VarType::kError};
  return kTypes[value_.index()];
}

int16_t Variant::ToInteger() const {
  if (auto p = std::get_if<int16_t>(&value_)) return *p;
  return ToIntegral<int16_t>(NumericValue(value_));
}

int32_t Variant::ToLong() const {
  if (auto p = std::get_if<int32_t>(&value_)) return *p;
  return ToIntegral<int32_t>(NumericValue(value_));
}

double Variant::ToDouble() const { return NumericValue(value_); }

Bool Variant::ToBoolean() const {
  if (auto p = std::get_if<Bool>(&value_)) return *p;
  if (auto s = std::get_if<std::string>(&value_)) {
    std::string_view t = Trim(*s);
    if (text::AsciiEqualsIgnoreCase(t, "true")) return True;
    if (text::AsciiEqualsIgnoreCase(t, "false")) return False;
  }
  return ToBool(NumericValue(value_) != 0);
}

std::string Variant::ToString() const {
  switch (value_.index()) {
    case 0: return std::string();
    case 1: Raise(err::kInvalidUseOfNull);
    case 2: return std::to_string(std::get<int16_t>(value_));
    case 3: return std::to_string(std::get<int32_t>(value_));
    case 4: return FormatDouble(std::get<double>(value_));
    case 5: return IsTrue(std::get<Bool>(value_)) ? "True" : "False";
    case 6: return std::get<std::string>(value_);
    default: Raise(err::kTypeMismatch);
  }
}

ObjectPtr Variant::ToObject() const {
  if (auto p = std::get_if<ObjectPtr>(&value_)) return *p;
  Raise(err::kTypeMismatch);
}

ByteArray Variant::ToByteArray() const {
  if (auto p = std::get_if<ByteArray>(&value_)) return *p;
  if (is_null()) Raise(err::kInvalidUseOfNull);
  Raise(err::kTypeMismatch);
}

VariantArray Variant::ToVariantArray() const {
  if (auto p = std::get_if<VariantArray>(&value_)) return *p;
  if (is_null()) Raise(err::kInvalidUseOfNull);
  Raise(err::kTypeMismatch);
}

std::string Variant::Display() const {
  switch (value_.index()) {
    case 1: return "Null";
    case 7: {
      static const char kHex[] = "0123456789ABCDEF";
      std::string out;
      for (uint8_t b : std::get<ByteArray>(value_).bytes) {
        if (!out.empty()) out += ' ';
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      return out;
    }
    case 8: {
      std::string out;
      for (const Variant& v : std::get<VariantArray>(value_).items) {
        if (!out.empty()) out += '\n';
        out += v.Display();
      }
      return out;
    }
    case 9: {
      const ObjectPtr& o = std::get<ObjectPtr>(value_);
      return o ? "[object " + o->Interface().name() + "]" : "Nothing";
    }
    case 10: return "Missing";
    default: return ToString();
  }
}

}  // namespace qv
