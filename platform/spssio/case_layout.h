// Where each variable lives in a case, and under which short names.
//
// A case is a row of 8-byte elements: one per numeric variable, one per 8
// bytes of a string. A string wider than 255 bytes (a very long string) is
// stored as segments, each a string variable of its own in the file: every
// segment but the last 255 bytes wide holding 255 bytes of the value (the
// record format rounds a width up to 8 bytes, so the 256th byte is unused),
// the last one W - 252 * (N - 1) bytes wide for N segments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "spssio/dictionary.h"

namespace spssio {

// The widths of the segments of a string of `width` bytes ({width} up to
// 255; {0} for a numeric variable).
std::vector<int> SegmentWidths(int width);

// Bytes of a value stored in one segment.
struct Piece {
  size_t offset;    // in the row
  size_t capacity;  // value bytes it holds
};

struct Placement {
  size_t offset = 0;                  // first byte in the row
  std::vector<Piece> pieces;          // strings: where the value's bytes go
  std::string short_name;             // the variable record's 8-byte name
  std::vector<std::string> segment_names;  // very long strings: segments 2..N
};

class CaseLayout {
 public:
  explicit CaseLayout(const Dictionary& dict);

  const Placement& at(size_t var) const { return vars_[var]; }
  size_t elements() const { return is_string_.size(); }  // nominal case size
  size_t row_bytes() const { return is_string_.size() * 8; }
  // One flag per element: string (true) or numeric.
  const std::vector<uint8_t>& element_is_string() const { return is_string_; }
  // A case with nothing set: system-missing numbers, blank strings.
  const std::vector<uint8_t>& blank_row() const { return blank_; }

 private:
  std::vector<Placement> vars_;
  std::vector<uint8_t> is_string_;
  std::vector<uint8_t> blank_;
};

// The system-missing value (-DBL_MAX) as it is stored.
extern const uint64_t kSysmisBits;

}  // namespace spssio
