// qvsample.Sample: a component used only by the tests of the runtime and the
// host. It has one member of every shape a late-bound caller meets: text
// and numbers, by-reference and optional parameters, properties, arrays,
// byte arrays, variants and objects returned by members.
#pragma once

#include <string>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace qvsample {

class _Sample : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{6A1B7C30-0002-4D2E-9F00-000000000001}");
  static const qv::InterfaceInfo& Describe();

  virtual std::string Join(const std::string& vstrA, const std::string& vstrB) = 0;
  // Swaps the two values: vstrA gets vlngB's text, vlngB vstrA's length.
  virtual void Swap(std::string& vstrA, int32_t& vlngB) = 0;
  // "text:width:fill" with "missing" for an omitted fill.
  virtual std::string Pad(const std::string& vstrText, int16_t vintWidth,
                          const qv::Variant& vvarFill) = 0;
  virtual int16_t Half(int16_t vintValue) = 0;
  virtual qv::Bool Negate(qv::Bool vblnValue) = 0;
  // The value back as it arrived, and its type number through vintType.
  virtual qv::Variant Echo(const qv::Variant& vvarValue, int16_t& vintType) = 0;
  // Texts "a", "b", "c" with lower bound 1; bytes 0, 10, 255 with lower bound 0.
  virtual qv::Variant List() = 0;
  virtual qv::Variant Bytes() = 0;
  virtual int32_t get_Count() = 0;
  virtual void put_Count(int32_t vlngCount) = 0;
  // A second object, the same one on every read.
  virtual std::shared_ptr<_Sample> get_Child() = 0;
  // Raises error 5 with source "qvsample.Sample".
  virtual void Fail() = 0;
};

}  // namespace qvsample
