// Bytecode compression of cases (compression bias 100).
//
// Elements go out in blocks: eight command bytes, then the 8-byte elements
// the commands say are stored whole (253). A number from -99 to 151 with no
// fraction is its command alone (value + 100), system-missing is 255, a
// blank string element 254. Blocks run on across cases; a block left open at
// the end is padded with command 0, which readers skip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace spssio {

class CaseCompressor {
 public:
  // One flag per element of a case: string (true) or numeric.
  explicit CaseCompressor(std::vector<uint8_t> element_is_string);

  // The most bytes one case can add.
  size_t MaxCaseBytes() const { return max_case_bytes_; }

  // Appends the compressed `row` at out + *size, which must have room for
  // MaxCaseBytes() more; advances *size.
  void Compress(const uint8_t* row, uint8_t* out, size_t* size);

  // Bytes of the output before the open block, which may go to disk; the
  // open block must stay (its commands are not all known yet).
  size_t Settled(size_t size) const { return open_ < 8 ? block_ : size; }
  // The buffer was emptied of its first `n` (settled) bytes.
  void Shift(size_t n) { block_ -= n; }

 private:
  std::vector<uint8_t> is_string_;
  size_t max_case_bytes_;
  size_t block_ = 0;  // offset of the open block's commands
  int open_ = 8;      // commands used in the open block (8: none open)
};

}  // namespace spssio
