#include "spssio/case_compressor.h"

#include <cstring>

#include "spssio/case_layout.h"

namespace spssio {

namespace {

constexpr uint8_t kStored = 253, kBlank = 254, kSysmis = 255;
constexpr double kBias = 100.0;
constexpr uint64_t kSpaces = 0x2020202020202020ULL;

}  // namespace

CaseCompressor::CaseCompressor(std::vector<uint8_t> element_is_string)
    : is_string_(std::move(element_is_string)),
      // Every element stored whole, plus a block's commands per 8 elements
      // and one more block begun.
      max_case_bytes_(is_string_.size() * 8 + (is_string_.size() / 8 + 2) * 8) {}

void CaseCompressor::Compress(const uint8_t* row, uint8_t* out, size_t* size) {
  size_t pos = *size;
  size_t block = block_;
  int open = open_;
  const size_t n = is_string_.size();
  for (size_t e = 0; e < n; ++e, row += 8) {
    if (open == 8) {  // begin a block
      block = pos;
      std::memset(out + pos, 0, 8);
      pos += 8;
      open = 0;
    }
    uint64_t bits;
    std::memcpy(&bits, row, 8);
    uint8_t code;
    if (is_string_[e]) {
      code = bits == kSpaces ? kBlank : kStored;
    } else if (bits == kSysmisBits) {
      code = kSysmis;
    } else {
      double v;
      std::memcpy(&v, row, 8);
      // Whole numbers from 1 - bias to 251 - bias are their command alone.
      if (v >= 1 - kBias && v <= 251 - kBias && v == static_cast<double>(static_cast<int>(v))) {
        code = static_cast<uint8_t>(static_cast<int>(v) + static_cast<int>(kBias));
      } else {
        code = kStored;
      }
    }
    out[block + static_cast<size_t>(open++)] = code;
    if (code == kStored) {
      std::memcpy(out + pos, row, 8);
      pos += 8;
    }
  }
  *size = pos;
  block_ = block;
  open_ = open;
}

}  // namespace spssio
