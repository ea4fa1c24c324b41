// Print formats: which type, width and decimals a variable may take.
#pragma once

#include <cstdint>
#include <string>

namespace spssio {

struct PrintFormat {
  int type = 0;
  int width = 0;
  int decimals = 0;

  // The system file's packed form: type, width and decimals in the three
  // low bytes. A variable record holds widths up to 255: a longer string is
  // written as segments of its own widths.
  int32_t Packed() const { return (type << 16) | ((width & 0xff) << 8) | decimals; }
  bool operator==(const PrintFormat&) const = default;
};

// The format a new variable gets: F8.2 for a numeric one (width 0), A with
// the width for a string.
PrintFormat DefaultFormat(int var_width);

// True when a variable of `var_width` (0 numeric, else string bytes) may be
// shown in `format`, by the output rules PSPP documents: a known type of the
// variable's kind, its width range, and no more decimals than the type and
// width allow. A is as wide as the variable, AHEX twice as wide (strings up
// to 127 bytes, as the record's width field has one byte).
bool IsValidPrintFormat(const PrintFormat& format, int var_width);

// "F8.2", "A20", "DATE11": the type's name, the width and (when the type
// takes decimals and they are not 0) the decimals; "" for an unknown type.
std::string FormatName(const PrintFormat& format);

// The type code for a type name ("DOLLAR" -> 4, ASCII case ignored), or 0.
int FormatTypeByName(const std::string& name);

}  // namespace spssio
