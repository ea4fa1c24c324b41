// The records before the data: header, variables, labels and the extension
// records, in the order readers expect them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "spssio/case_layout.h"
#include "spssio/dictionary.h"

namespace spssio {

enum class Compression { kBytecode, kZlib };

// Offset of the header's case count (int32, -1 until the file is closed).
inline constexpr uint64_t kCaseCountOffset = 80;

// The file's bytes from the header to the dictionary terminator. `created`
// gives the header's creation date and time (local time).
std::string DictionaryRecords(const Dictionary& dict, const CaseLayout& layout,
                              const std::string& id, Compression compression,
                              std::time_t created);

// Little-endian encoding for records.
void PutInt32(std::string* out, int32_t v);
void PutInt64(std::string* out, int64_t v);
void PutDouble(std::string* out, double v);

}  // namespace spssio
