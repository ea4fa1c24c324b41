#include "boundary/word_object.h"

#include <vector>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/error.h"

namespace qvofcmed {

namespace {

// A member read without arguments may be a property or a method without
// parameters, as a late-bound caller cannot tell them apart.
constexpr uint16_t kRead = qv::kPropertyGet | qv::kMethod;

qv::Variant Dispatch(qv::Object& target, std::string_view member, uint16_t kinds,
                     std::initializer_list<qv::Variant> args) {
  std::vector<qv::Variant> values(args);
  return qv::Invoke(target, member, kinds, std::span<qv::Variant>(values));
}

}  // namespace

WordObject WordObject::Create(std::string_view progid) {
  return WordObject(qv::CreateObject(progid));
}

qv::Object& WordObject::Target() const {
  if (!object_) throw qv::Error::Runtime(qv::err::kObjectNotSet);
  return *object_;
}

WordObject WordObject::Object(std::string_view member, std::initializer_list<qv::Variant> args) const {
  const qv::Variant v = Dispatch(Target(), member, kRead, args);
  if (!v.is_object()) throw qv::Error::Runtime(qv::err::kTypeMismatch);
  return WordObject(v.ToObject());
}

qv::Variant WordObject::Get(std::string_view property) const {
  return Dispatch(Target(), property, kRead, {});
}

void WordObject::Set(std::string_view property, qv::Variant value) const {
  qv::Variant args[] = {std::move(value)};
  qv::Invoke(Target(), property, qv::kPropertyPut, std::span<qv::Variant>(args));
}

qv::Variant WordObject::Call(std::string_view method, std::initializer_list<qv::Variant> args) const {
  return Dispatch(Target(), method, kRead, args);
}

}  // namespace qvofcmed
