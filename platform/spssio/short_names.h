// Short names: the 8-byte names of the variable records, unique in a file.
#pragma once

#include <string>
#include <vector>

#include "spssio/dictionary.h"

namespace spssio {

struct ShortNames {
  std::vector<std::string> variables;              // one per variable
  std::vector<std::vector<std::string>> segments;  // per variable: segments 2..N
};

// Gives every variable, and every extra segment of a very long string, a
// short name no other one has (compared without regard to case). A name of
// at most 8 ASCII bytes is its own short name (in upper case), so that no
// short name is another variable's long name and readers can rename all
// variables to their long names in any order; longer names are cut to 8
// bytes, non-ASCII ones become V1, V2, ...; clashes take a suffix _1, _2,
// ... and segments their number.
ShortNames AssignShortNames(const Dictionary& dict);

}  // namespace spssio
