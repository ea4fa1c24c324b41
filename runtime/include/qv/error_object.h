// The runtime's error object: a component object that carries an error's
// number, source and description, for members that take "the caller's
// error object" (qvhelper.Logger.LogError). Late-bound callers read and
// write the properties Number, Source and Description.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qv/error.h"
#include "qv/export.h"
#include "qv/object.h"

namespace qv {

class QV_EXPORT _ErrObject : public Object {
 public:
  static constexpr Guid kIID = MakeGuid("{6A1B7C30-0002-4D2E-9F00-0000000000E1}");
  static const InterfaceInfo& Describe();

  virtual int32_t get_Number() = 0;
  virtual void put_Number(int32_t vlngNumber) = 0;
  virtual std::string get_Source() = 0;
  virtual void put_Source(const std::string& vstrSource) = 0;
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string& vstrDescription) = 0;
};

// A new error object holding the number, source and description of `e`.
QV_EXPORT std::shared_ptr<_ErrObject> MakeErrorObject(const Error& e);

}  // namespace qv
