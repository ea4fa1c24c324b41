#include "qv/error_object.h"

#include "qv/dispatch.h"

namespace qv {

namespace {

class ErrObject final : public Implements<_ErrObject> {
 public:
  explicit ErrObject(const Error& e)
      : number_(e.number()), source_(e.source()), description_(e.description()) {}

  int32_t get_Number() override { return number_; }
  void put_Number(int32_t v) override { number_ = v; }
  std::string get_Source() override { return source_; }
  void put_Source(const std::string& v) override { source_ = v; }
  std::string get_Description() override { return description_; }
  void put_Description(const std::string& v) override { description_ = v; }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

}  // namespace

const InterfaceInfo& _ErrObject::Describe() {
  static const InterfaceInfo info = InterfaceBuilder<_ErrObject>("_ErrObject")
                                        .Get<&_ErrObject::get_Number>("Number")
                                        .Put<&_ErrObject::put_Number>("Number", {"vlngNumber"})
                                        .Get<&_ErrObject::get_Source>("Source")
                                        .Put<&_ErrObject::put_Source>("Source", {"vstrSource"})
                                        .Get<&_ErrObject::get_Description>("Description")
                                        .Put<&_ErrObject::put_Description>("Description",
                                                                           {"vstrDescription"})
                                        .Build();
  return info;
}

std::shared_ptr<_ErrObject> MakeErrorObject(const Error& e) {
  return std::make_shared<ErrObject>(e);
}

}  // namespace qv
