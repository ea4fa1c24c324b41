// qv::Error: the component runtime's error object.
//
// Every failure raised by a component crosses to its caller as a qv::Error
// carrying a 32-bit number, a source text and a description. The type is
// exported by the runtime so that it can be caught in any library or host.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "qv/export.h"

namespace qv {

// Error numbers raised by the runtime itself. They are the numbers the
// late-bound host languages use for the same conditions.
namespace err {
inline constexpr int32_t kInvalidProcedureCall = 5;   // "Invalid procedure call or argument"
inline constexpr int32_t kOverflow = 6;               // "Overflow"
inline constexpr int32_t kOutOfMemory = 7;            // "Out of memory"
inline constexpr int32_t kSubscriptOutOfRange = 9;    // "Subscript out of range"
inline constexpr int32_t kTypeMismatch = 13;          // "Type mismatch"
inline constexpr int32_t kObjectNotSet = 91;          // "Object variable or With block variable not set"
inline constexpr int32_t kInvalidUseOfNull = 94;      // "Invalid use of Null"
inline constexpr int32_t kCannotCreateObject = 429;   // "ActiveX component can't create object"
inline constexpr int32_t kNotSupported = 438;         // "Object doesn't support this property or method"
inline constexpr int32_t kArgumentNotOptional = 449;  // "Argument not optional"
inline constexpr int32_t kWrongArgumentCount = 450;   // "Wrong number of arguments or invalid property assignment"
}  // namespace err

class QV_EXPORT Error : public std::runtime_error {
 public:
  Error(int32_t number, std::string source, std::string description);
  Error(const Error&) = default;
  Error& operator=(const Error&) = default;
  ~Error() override;

  int32_t number() const { return number_; }
  const std::string& source() const { return source_; }
  const std::string& description() const { return description_; }

  // "error NUMBER (SOURCE): DESCRIPTION", the form the host tools print.
  std::string ToString() const;

  // An error with the runtime's standard description for `number`
  // (one of the err:: constants) and the source "qvrt".
  static Error Runtime(int32_t number, std::string detail = {});

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// The standard description of a runtime error number, or "" if unknown.
QV_EXPORT const char* StandardDescription(int32_t number);

}  // namespace qv
