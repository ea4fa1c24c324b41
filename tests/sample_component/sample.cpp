#include "sample.h"

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/error.h"

namespace qvsample {

const qv::InterfaceInfo& _Sample::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Sample>("_Sample")
          .Method<&_Sample::Join>("Join", {"vstrA", "vstrB"})
          .Method<&_Sample::Swap>("Swap", {"vstrA", "vlngB"})
          .Method<&_Sample::Pad>("Pad", {"vstrText", qv::Optional("vintWidth", int16_t{8}),
                                         qv::Optional("vvarFill")})
          .Method<&_Sample::Half>("Half", {"vintValue"})
          .Method<&_Sample::Negate>("Negate", {"vblnValue"})
          .Method<&_Sample::Echo>("Echo", {"vvarValue", qv::Optional("vintType")})
          .Method<&_Sample::List>("List")
          .Method<&_Sample::Bytes>("Bytes")
          .Get<&_Sample::get_Count>("Count")
          .Put<&_Sample::put_Count>("Count", {"vlngCount"})
          .Get<&_Sample::get_Child>("Child")
          .Method<&_Sample::Fail>("Fail")
          .Build();
  return info;
}

namespace {

class Sample final : public qv::Implements<_Sample> {
 public:
  std::string Join(const std::string& a, const std::string& b) override { return a + b; }
  void Swap(std::string& a, int32_t& b) override {
    const std::string old = a;
    a = std::to_string(b);
    b = static_cast<int32_t>(old.size());
  }
  std::string Pad(const std::string& text, int16_t width, const qv::Variant& fill) override {
    return text + ":" + std::to_string(width) + ":" +
           (fill.is_missing() ? std::string("missing") : fill.ToString());
  }
  int16_t Half(int16_t v) override { return static_cast<int16_t>(v / 2); }
  qv::Bool Negate(qv::Bool v) override { return qv::ToBool(!qv::IsTrue(v)); }
  qv::Variant Echo(const qv::Variant& v, int16_t& type) override {
    type = static_cast<int16_t>(v.type());
    return v;
  }
  qv::Variant List() override { return qv::MakeStringArray({"a", "b", "c"}); }
  qv::Variant Bytes() override { return qv::Variant(qv::ByteArray{{0, 10, 255}, 0}); }
  int32_t get_Count() override { return count_; }
  void put_Count(int32_t v) override { count_ = v; }
  std::shared_ptr<_Sample> get_Child() override {
    if (!child_) child_ = std::make_shared<Sample>();
    return child_;
  }
  void Fail() override { throw qv::Error(5, "qvsample.Sample", "asked to fail"); }

 private:
  int32_t count_ = 0;
  std::shared_ptr<_Sample> child_;
};

}  // namespace

}  // namespace qvsample

QV_LIBRARY("qvsample", "Quorvel test sample library", "{6A1B7C30-0002-4D2E-9F00-0000000000AA}",
           QV_CLASS(qvsample::Sample, "Sample", "{6A1B7C30-0002-4D2E-9F00-0000000000C1}"))
