// Variants made from fuzz input: every type a caller can pass late bound,
// with the values that matter at the edges (the limits of 16 and 32 bits,
// halves, NaN and infinities, -1 and 1 as Booleans, text that looks like a
// number), arrays nested a few levels, and objects taken from a pool the
// caller supplies.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "qv/variant.h"

namespace fuzzing {

class VariantMaker {
 public:
  // `object` picks an object for an object argument (may return nullptr,
  // which passes Nothing); `text` post-processes every text made.
  VariantMaker(FuzzedDataProvider& in, std::function<qv::ObjectPtr(FuzzedDataProvider&)> object = {},
               std::function<std::string(std::string)> text = {})
      : in_(in), object_(std::move(object)), text_(std::move(text)) {}

  qv::Variant Make(int depth = 0) {
    switch (in_.ConsumeIntegralInRange<int>(0, 13)) {
      case 0: return qv::Variant();
      case 1: return qv::Variant::Null();
      case 2: return qv::Variant::Missing();
      case 3: return qv::Variant(Int16());
      case 4: return qv::Variant(Int32());
      case 5: return qv::Variant(Double());
      case 6: return qv::Variant(static_cast<qv::Bool>(in_.PickValueInArray<int16_t>({-1, 0, 1, 2, -2})));
      case 7:
      case 8: return qv::Variant(Text());
      case 9: return qv::Variant(NumberText());
      case 10: {
        qv::ByteArray a;
        a.lbound = in_.PickValueInArray<int32_t>({0, 1, -1, std::numeric_limits<int32_t>::max()});
        const std::string bytes = in_.ConsumeRandomLengthString(64);
        a.bytes.assign(bytes.begin(), bytes.end());
        return qv::Variant(std::move(a));
      }
      case 11: {
        qv::VariantArray a;
        a.lbound = in_.PickValueInArray<int32_t>({0, 1, -5, std::numeric_limits<int32_t>::max()});
        a.dimensioned = in_.ConsumeIntegralInRange<int>(0, 7) != 0;
        if (a.dimensioned && depth < 3) {
          const int n = in_.ConsumeIntegralInRange<int>(0, 6);
          for (int i = 0; i < n; ++i) a.items.push_back(Make(depth + 1));
        }
        return qv::Variant(std::move(a));
      }
      case 12: return qv::Variant(object_ ? object_(in_) : qv::ObjectPtr());
      default: return qv::Variant(qv::ObjectPtr());
    }
  }

  int16_t Int16() {
    return in_.ConsumeBool() ? in_.PickValueInArray<int16_t>({0, 1, -1, 2, 32767, -32768, 13})
                             : in_.ConsumeIntegral<int16_t>();
  }
  int32_t Int32() {
    return in_.ConsumeBool()
               ? in_.PickValueInArray<int32_t>({0, 1, -1, 2, 32767, 32768, -32769, 65536,
                                                std::numeric_limits<int32_t>::max(),
                                                std::numeric_limits<int32_t>::min()})
               : in_.ConsumeIntegral<int32_t>();
  }
  double Double() {
    if (in_.ConsumeBool())
      return in_.PickValueInArray<double>(
          {0.5, 1.5, 2.5, -0.5, -2.5, 32767.5, 32768.5, -32768.5, 2147483647.5, -2147483648.5,
           1e300, -1e-300, std::numeric_limits<double>::quiet_NaN(),
           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
           std::numeric_limits<double>::denorm_min(), -0.0});
    return in_.ConsumeFloatingPoint<double>();
  }
  std::string Text() {
    std::string s = in_.ConsumeRandomLengthString(256);
    return text_ ? text_(std::move(s)) : s;
  }
  // Text a conversion reads as a number, or nearly.
  std::string NumberText() {
    static constexpr const char* kPieces[] = {
        "&H", "&h", "&O", "&o", "FFFF", "7FFF", "8000", "FFFFFFFF", "1", "0", "9", "-", "+", ".",
        "E", "e", "D", "d", "308", "309", "-324", " ", "\t", "2147483647", "2147483648", "32767",
        "32768", "0.5", "1.5", "2.5", "True", "false", "Yes", "12/31/1999", "1999-12-31", "#",
        "1,5", "\xC2\xA0", "77777777777", "inf", "nan", "0x10"};
    std::string s;
    const int n = in_.ConsumeIntegralInRange<int>(1, 5);
    for (int i = 0; i < n; ++i) s += in_.PickValueInArray(kPieces);
    return s;
  }

 private:
  FuzzedDataProvider& in_;
  std::function<qv::ObjectPtr(FuzzedDataProvider&)> object_;
  std::function<std::string(std::string)> text_;
};

}  // namespace fuzzing
