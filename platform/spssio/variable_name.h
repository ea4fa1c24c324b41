// Variable names of system files: which are valid, and when two are the same.
#pragma once

#include <string>
#include <string_view>

namespace spssio {

// True when `name` may name a variable: 1 to 64 bytes of valid UTF-8, a
// letter or "@" first, then letters, digits, ".", "_", "@", "#", "$"; not
// ending in "."; not a reserved word. ("#" or "$" first would make a scratch
// or system variable, which readers rename or reject.)
bool IsValidVariableName(std::string_view name);

// The form names are compared in: Unicode simple case folding.
std::string FoldName(std::string_view name);

}  // namespace spssio
