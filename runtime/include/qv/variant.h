// qv::Variant: a value that carries its own type.
//
// The conversions follow the automation rules of the late-bound host
// languages: text "5" converts to 5, "abc" to a number raises type mismatch
// (13), 40000 to a 16-bit integer raises overflow (6), Null to anything but a
// Variant raises invalid use of Null (94). Doubles convert to integers with
// round-half-to-even; Booleans become "True"/"False" as text and -1/0 as
// numbers.
//
// Arrays are one-dimensional and keep their lower bound. A variant array may
// be undimensioned (no bounds at all: what an empty dynamic array is before
// it is first sized).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qv/bool.h"
#include "qv/export.h"

namespace qv {

class Object;
using ObjectPtr = std::shared_ptr<Object>;

// Type numbers, as the host languages' VarType reports them.
enum class VarType : uint16_t {
  kEmpty = 0,
  kNull = 1,
  kInteger = 2,  // 16-bit
  kLong = 3,     // 32-bit
  kDouble = 5,
  kString = 8,
  kObject = 9,
  kError = 10,  // only as "missing": an omitted optional argument
  kBoolean = 11,
  kVariant = 12,  // in descriptions: a parameter that takes any value
  kByte = 17,
  kArray = 0x2000,
  kByteArray = 0x2000 | 17,
  kVariantArray = 0x2000 | 12,
  kVoid = 24,  // in descriptions: a member without a result
};

// The name a declaration would use: "Integer", "String", "Byte()", ...
QV_EXPORT const char* VarTypeName(VarType type);

class Variant;

struct ByteArray {
  std::vector<uint8_t> bytes;
  int32_t lbound = 0;
  bool operator==(const ByteArray&) const = default;
};

struct VariantArray {
  std::vector<Variant> items;
  int32_t lbound = 0;
  bool dimensioned = true;  // false: no bounds yet; items is empty
  bool operator==(const VariantArray&) const;
};

class QV_EXPORT Variant {
 public:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  struct MissingTag {
    bool operator==(const MissingTag&) const = default;
  };

  Variant() = default;
  Variant(int16_t v) : value_(v) {}
  Variant(int32_t v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(Bool v) : value_(v) {}
  Variant(bool v) : value_(ToBool(v)) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(std::string_view v) : value_(std::string(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}
  Variant(ByteArray v) : value_(std::move(v)) {}
  Variant(VariantArray v) : value_(std::move(v)) {}
  Variant(ObjectPtr v) : value_(std::move(v)) {}
  template <class T>
  Variant(std::shared_ptr<T> v) : value_(ObjectPtr(std::move(v))) {}

  static Variant Null() { return Variant(NullTag{}); }
  // The value of an omitted optional argument.
  static Variant Missing() { return Variant(MissingTag{}); }

  VarType type() const;
  bool is_empty() const { return value_.index() == 0; }
  bool is_null() const { return std::holds_alternative<NullTag>(value_); }
  bool is_missing() const { return std::holds_alternative<MissingTag>(value_); }
  bool is_object() const { return std::holds_alternative<ObjectPtr>(value_); }
  bool is_string() const { return std::holds_alternative<std::string>(value_); }
  bool is_array() const {
    return std::holds_alternative<ByteArray>(value_) || std::holds_alternative<VariantArray>(value_);
  }

  // Conversions by the automation rules; each raises qv::Error (13, 6 or 94)
  // when the value does not convert.
  int16_t ToInteger() const;
  int32_t ToLong() const;
  double ToDouble() const;
  Bool ToBoolean() const;
  std::string ToString() const;
  // Object or Nothing (a null pointer); anything else is a type mismatch.
  ObjectPtr ToObject() const;
  ByteArray ToByteArray() const;
  VariantArray ToVariantArray() const;

  // Direct access without conversion; nullptr when the type differs.
  const std::string* AsString() const { return std::get_if<std::string>(&value_); }
  const ByteArray* AsByteArray() const { return std::get_if<ByteArray>(&value_); }
  const VariantArray* AsVariantArray() const { return std::get_if<VariantArray>(&value_); }

  // The text a host tool prints for the value: scalars as ToString (Null as
  // "Null"), arrays one element per line, byte arrays as hexadecimal pairs,
  // objects as "[object _Interface]".
  std::string Display() const;

  bool operator==(const Variant& other) const = default;

 private:
  Variant(NullTag t) : value_(t) {}
  Variant(MissingTag t) : value_(t) {}

  std::variant<std::monostate, NullTag, int16_t, int32_t, double, Bool, std::string, ByteArray,
               VariantArray, ObjectPtr, MissingTag>
      value_;
};

inline bool VariantArray::operator==(const VariantArray& o) const {
  return lbound == o.lbound && dimensioned == o.dimensioned && items == o.items;
}

// Parses a number the way the automation conversion does: optional blanks,
// sign, digits with a decimal point and exponent, or &H / &O prefixed hex and
// octal. Returns false when the text is not a number.
QV_EXPORT bool ParseNumber(std::string_view text, double* out);

// Formats a double as the host languages print one: up to 15 significant
// digits, scientific form ("1E+20", "1.5E-07") for very large or small values.
QV_EXPORT std::string FormatDouble(double value);

// An array with lower bound 1 of the given texts, the form the host languages
// expect from members that return lists.
QV_EXPORT Variant MakeStringArray(const std::vector<std::string>& items, int32_t lbound = 1);

}  // namespace qv
