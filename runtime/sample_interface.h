// A small interface exercising every kind of member, for the runtime's tests.
#pragma once

#include <stdexcept>

#include "qv/component.h"
#include "qv/dispatch.h"

namespace testing_sample {

class _Sample : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{6A1B7C30-0001-4D2E-9F00-000000000001}");
  static const qv::InterfaceInfo& Describe();

  virtual std::string Join(std::string a, const std::string& b) = 0;
  virtual int16_t IsOn(qv::Bool b) = 0;
  virtual void Swap(std::string& a, int32_t& b) = 0;
  virtual std::string Pad(const std::string& text, int16_t width, const qv::Variant& fill) = 0;
  virtual int32_t get_Count() = 0;
  virtual void put_Count(int32_t v) = 0;
  virtual int32_t get_ReadOnly() = 0;
};

inline const qv::InterfaceInfo& _Sample::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Sample>("_Sample")
          .Method<&_Sample::Join>("Join", {"vstrA", "vstrB"})
          .Method<&_Sample::IsOn>("IsOn", {"vblnOn"})
          .Method<&_Sample::Swap>("Swap", {"vstrA", "vlngB"})
          .Method<&_Sample::Pad>("Pad", {"vstrText", qv::Optional("vintWidth", int16_t{8}),
                                         qv::Optional("vvarFill")})
          .Get<&_Sample::get_Count>("Count")
          .Put<&_Sample::put_Count>("Count", {"vlngCount"})
          .Get<&_Sample::get_ReadOnly>("ReadOnly")
          .Build();
  return info;
}

class Sample final : public qv::Implements<_Sample> {
 public:
  std::string Join(std::string a, const std::string& b) override { return a + b; }
  int16_t IsOn(qv::Bool b) override { return static_cast<int16_t>(b); }
  void Swap(std::string& a, int32_t& b) override {
    std::string old = a;
    a = std::to_string(b);
    b = static_cast<int32_t>(old.size());
  }
  std::string Pad(const std::string& text, int16_t width, const qv::Variant& fill) override {
    return text + ":" + std::to_string(width) + ":" +
           (fill.is_missing() ? std::string("missing") : fill.ToString());
  }
  int32_t get_Count() override { return count_; }
  void put_Count(int32_t v) override { count_ = v; }
  int32_t get_ReadOnly() override { throw std::runtime_error("not today"); }

 private:
  int32_t count_ = 0;
};

}  // namespace testing_sample
