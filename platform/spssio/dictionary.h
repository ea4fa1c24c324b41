// The variables of one file being written, as the calls declare them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spssio/print_format.h"

namespace spssio {

struct ValueLabel {
  double value;
  std::string label;
};

struct Variable {
  std::string name;  // as declared
  int width = 0;     // 0 numeric, else string bytes
  std::string label;
  PrintFormat format;
  std::vector<ValueLabel> value_labels;  // in the order first set
};

class Dictionary {
 public:
  // Adds a variable; SPSS_OK, or the code of the refusal (invalid name or
  // width, duplicate name).
  int Add(std::string_view name, int width);

  // The index of the variable called `name` (case ignored), or -1. Finding
  // the variable after the one found last is a string comparison: writers
  // set a case's values in dictionary order.
  int Find(std::string_view name) const;

  const Variable& operator[](size_t i) const { return vars_[i]; }
  Variable& operator[](size_t i) { return vars_[i]; }
  size_t size() const { return vars_.size(); }
  bool empty() const { return vars_.empty(); }
  const std::vector<Variable>& variables() const { return vars_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Index = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

  std::vector<Variable> vars_;
  Index by_name_;    // names as declared
  Index by_folded_;  // case-folded names
  mutable size_t next_ = 0;
};

// Sets a value label, replacing the label of a value already labelled.
void SetValueLabel(Variable* var, double value, std::string label);

}  // namespace spssio
