#include "qv/error.h"

namespace qv {

Error::Error(int32_t number, std::string source, std::string description)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

Error::~Error() = default;

std::string Error::ToString() const {
  return "error " + std::to_string(number_) + " (" + source_ + "): " + description_;
}

Error Error::Runtime(int32_t number, std::string detail) {
  std::string description = StandardDescription(number);
  if (!detail.empty()) description += detail.front() == ':' ? detail : " " + detail;
  return Error(number, "qvrt", std::move(description));
}

const char* StandardDescription(int32_t number) {
  switch (number) {
    case err::kInvalidProcedureCall: return "Invalid procedure call or argument";
    case err::kOverflow: return "Overflow";
    case err::kOutOfMemory: return "Out of memory";
    case err::kSubscriptOutOfRange: return "Subscript out of range";
    case err::kTypeMismatch: return "Type mismatch";
    case err::kObjectNotSet: return "Object variable or With block variable not set";
    case err::kInvalidUseOfNull: return "Invalid use of Null";
    case err::kCannotCreateObject: return "ActiveX component can't create object";
    case err::kNotSupported: return "Object doesn't support this property or method";
    case err::kArgumentNotOptional: return "Argument not optional";
    case err::kWrongArgumentCount:
      return "Wrong number of arguments or invalid property assignment";
    default: return "";
  }
}

}  // namespace qv
