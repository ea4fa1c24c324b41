// Where the compressed cases go: straight into the file (.sav), or through
// zlib in blocks (.zsav), with the header and trailer readers use to find
// the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fs/atomic_file.h"

namespace spssio {

class DataSink {
 public:
  virtual ~DataSink() = default;
  // Appends bytecode-compressed case data.
  virtual files::Status Write(const uint8_t* data, size_t size) = 0;
  // Writes what is left and any trailer; the sink takes no more data.
  virtual files::Status Finish() = 0;
};

// Data written as it comes.
std::unique_ptr<DataSink> PlainSink(files::AtomicFile* file);

// Data compressed with zlib in blocks of 0x3ff000 bytes (as they are before
// compression); the 24-byte data header is written now, at the file's
// current end, and completed by Finish() with the trailer's place.
std::unique_ptr<DataSink> ZlibSink(files::AtomicFile* file);

}  // namespace spssio
