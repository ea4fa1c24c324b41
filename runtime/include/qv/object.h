// qv::Object: the base of every component object.
//
// A component object is owned through std::shared_ptr; it is created inside
// its library (std::make_shared there), so it is also destroyed there.
//
// Each public class implements one interface, an abstract class named after
// the class with a leading underscore (`_qvHTTP`) whose virtual members stand
// in the documented order. An interface class declares
//
//   static constexpr qv::Guid kIID = qv::MakeGuid("{...}");
//   static const qv::InterfaceInfo& Describe();   // its late-bound table
//
// Interfaces are found by identifier value (QueryInterface), never by RTTI or
// address, because every library is loaded with its own copy of the type
// information.
#pragma once

#include <memory>

#include "qv/export.h"
#include "qv/guid.h"
#include "qv/variant.h"

namespace qv {

class InterfaceInfo;

class QV_EXPORT Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // The description of the object's interface, for late-bound callers.
  virtual const InterfaceInfo& Interface() const = 0;

  // The object viewed as the interface `iid` (a pointer to that interface
  // class, to be cast back with static_cast), or nullptr when the object does
  // not implement it.
  virtual void* QueryInterface(const Guid& iid) = 0;
};

// The object as interface I, sharing ownership; nullptr when `obj` is null or
// does not implement I.
template <class I>
std::shared_ptr<I> QueryInterface(const ObjectPtr& obj) {
  if (!obj) return nullptr;
  void* p = obj->QueryInterface(I::kIID);
  if (!p) return nullptr;
  return std::shared_ptr<I>(obj, static_cast<I*>(p));
}

// Base of an implementation class: supplies Interface() and QueryInterface()
// for the one interface I it implements.
//
//   class GuidGenerator final : public qv::Implements<_GUID> { ... };
template <class I>
class Implements : public I {
 public:
  const InterfaceInfo& Interface() const final { return I::Describe(); }
  void* QueryInterface(const Guid& iid) final {
    return iid == I::kIID ? static_cast<I*>(this) : nullptr;
  }

 protected:
  // This object as a shared pointer to its interface.
  std::shared_ptr<I> SharedThis() {
    return std::shared_ptr<I>(this->shared_from_this(), static_cast<I*>(this));
  }
};

}  // namespace qv
