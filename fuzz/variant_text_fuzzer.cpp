// Text converted by the runtime's automation rules (decimal and scientific
// numbers, &H and &O literals, Booleans), and the conversions late binding
// applies to the arguments of a call (by value, by reference, omitted
// optionals), on the runtime's sample interface.
//
// Checks besides the sanitizers: a conversion raises only type mismatch
// (13), overflow (6) or invalid use of Null (94); the conversions agree
// with each other (a Long that fits 16 bits is the same Integer, the
// number read is the number ParseNumber reads); a double printed as text
// reads back as the same double to 15 digits; a call that raises leaves
// the caller's variants as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "qv/dispatch.h"
#include "qv/error.h"
#include "qv/text.h"
#include "qv/variant.h"
#include "sample_interface.h"
#include "variant_maker.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& input) {
  std::fprintf(stderr, "variant_text: %s (input \"%s\")\n", what.c_str(), input.c_str());
  std::abort();
}

// The value, or nullopt when the conversion raised one of the conversion
// errors (anything else is a failure).
template <class F>
auto Try(F&& f, const std::string& input) -> std::optional<decltype(f())> {
  try {
    return f();
  } catch (const qv::Error& e) {
    if (e.number() != qv::err::kTypeMismatch && e.number() != qv::err::kOverflow &&
        e.number() != qv::err::kInvalidUseOfNull)
      Fail("conversion raised " + e.ToString(), input);
    return std::nullopt;
  }
}

void CheckDoubleText(double d, const std::string& input) {
  if (!std::isfinite(d)) return;
  const std::string text = qv::FormatDouble(d);
  double back = 0;
  if (!qv::ParseNumber(text, &back)) Fail("FormatDouble gave unreadable \"" + text + "\"", input);
  if (std::fabs(back - d) > std::fabs(d) * 1e-14)
    Fail("\"" + text + "\" reads back as another number", input);
}

void CheckText(const std::string& text) {
  const qv::Variant v(text);
  double parsed = 0;
  const bool number = qv::ParseNumber(text, &parsed);
  const auto d = Try([&] { return v.ToDouble(); }, text);
  if (number != d.has_value()) Fail("ParseNumber and ToDouble disagree", text);
  if (d && !(*d == parsed || (std::isnan(*d) && std::isnan(parsed))))
    Fail("ToDouble read another number than ParseNumber", text);
  if (d) CheckDoubleText(*d, text);

  const auto l = Try([&] { return v.ToLong(); }, text);
  const auto i = Try([&] { return v.ToInteger(); }, text);
  if (l && !d) Fail("a Long from text that is no number", text);
  if (i && (!l || *l != *i)) Fail("Integer and Long disagree", text);
  if (l && *l >= -32768 && *l <= 32767 && !i) Fail("a Long that fits 16 bits is no Integer", text);
  if (l && std::fabs(static_cast<double>(*l) - *d) > 0.5) Fail("Long is not the rounded number", text);
  if (l) {
    const std::string back = qv::Variant(*l).ToString();
    if (qv::Variant(back).ToLong() != *l) Fail("a Long printed reads back as another", text);
  }
  const auto b = Try([&] { return v.ToBoolean(); }, text);
  if (b && *b != qv::True && *b != qv::False) Fail("a Boolean other than True or False", text);
  if (d && !b) Fail("a number that is no Boolean", text);
  if (v.ToString() != text) Fail("text changed by ToString", text);
  (void)v.Display();
}

// Equal values, NaN included (a NaN double is not == itself).
bool Same(const qv::Variant& a, const qv::Variant& b) {
  if (a.type() != b.type()) return false;
  if (a.type() == qv::VarType::kDouble) {
    const double x = a.ToDouble(), y = b.ToDouble();
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  const qv::VariantArray *x = a.AsVariantArray(), *y = b.AsVariantArray();
  if (!x || !y) return a == b;
  if (x->lbound != y->lbound || x->dimensioned != y->dimensioned || x->items.size() != y->items.size())
    return false;
  for (size_t i = 0; i < x->items.size(); ++i)
    if (!Same(x->items[i], y->items[i])) return false;
  return true;
}

// One late-bound call on the sample object with made-up arguments.
void CheckCall(FuzzedDataProvider& in) {
  static const char* const kNames[] = {"Join", "IsOn", "Swap", "Pad", "Count", "ReadOnly", "jOIN",
                                       "SWAP", "pad", "count", "Nothing", ""};
  auto sample = std::make_shared<testing_sample::Sample>();
  fuzzing::VariantMaker make(in, [&](FuzzedDataProvider&) { return qv::ObjectPtr(sample); });
  for (int call = 0; call < 4 && in.remaining_bytes() > 0; ++call) {
    std::string name = in.ConsumeBool() ? std::string(in.PickValueInArray(kNames))
                                        : in.ConsumeRandomLengthString(80);
    const uint16_t kinds = in.ConsumeIntegralInRange<uint16_t>(0, 15);
    std::vector<qv::Variant> args(in.ConsumeIntegralInRange<size_t>(0, 5));
    for (qv::Variant& a : args) a = make.Make();
    const std::vector<qv::Variant> before = args;
    try {
      qv::Variant result = qv::Invoke(*sample, name, kinds, args);
      (void)result.Display();
      if (qv::text::AsciiEqualsIgnoreCase(name, "Swap") && (kinds & qv::kMethod)) {
        // By-reference arguments come back converted to their types.
        if (!args[0].is_string() || args[1].type() != qv::VarType::kLong)
          Fail("Swap wrote back other types", name);
      }
    } catch (const qv::Error& e) {
      static constexpr int32_t kAllowed[] = {qv::err::kOverflow,           qv::err::kTypeMismatch,
                                             qv::err::kInvalidUseOfNull,   qv::err::kNotSupported,
                                             qv::err::kArgumentNotOptional, qv::err::kWrongArgumentCount};
      bool allowed = std::find(std::begin(kAllowed), std::end(kAllowed), e.number()) != std::end(kAllowed);
      // The sample's ReadOnly throws a plain C++ exception, which reaches
      // the caller as E_FAIL.
      allowed |= e.number() == static_cast<int32_t>(0x80004005) &&
                 qv::text::AsciiEqualsIgnoreCase(name, "ReadOnly");
      if (!allowed) Fail("call raised " + e.ToString(), name);
      for (size_t i = 0; i < args.size(); ++i)
        if (!Same(args[i], before[i])) Fail("a call that raised changed the caller's arguments", name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    CheckText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    FuzzedDataProvider in(data + 1, size - 1);
    CheckCall(in);
  }
  return 0;
}
