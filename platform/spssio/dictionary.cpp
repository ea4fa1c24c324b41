#include "spssio/dictionary.h"

#include "spssio/spssio.h"
#include "spssio/variable_name.h"

namespace spssio {

int Dictionary::Add(std::string_view name, int width) {
  if (!IsValidVariableName(name)) return SPSS_INVALID_VARNAME;
  if (width < 0 || width > kMaxStringWidth) return SPSS_INVALID_VARTYPE;
  std::string folded = FoldName(name);
  if (by_folded_.count(folded)) return SPSS_DUP_VAR;
  const int index = static_cast<int>(vars_.size());
  Variable v;
  v.name = std::string(name);
  v.width = width;
  v.format = DefaultFormat(width);
  vars_.push_back(std::move(v));
  by_name_.emplace(std::string(name), index);
  by_folded_.emplace(std::move(folded), index);
  return SPSS_OK;
}

int Dictionary::Find(std::string_view name) const {
  if (next_ < vars_.size() && vars_[next_].name == name) {
    const int found = static_cast<int>(next_);
    next_ = (next_ + 1) % vars_.size();
    return found;
  }
  auto it = by_name_.find(name);
  if (it == by_name_.end()) {
    it = by_folded_.find(FoldName(name));
    if (it == by_folded_.end()) return -1;
  }
  next_ = (static_cast<size_t>(it->second) + 1) % vars_.size();
  return it->second;
}

void SetValueLabel(Variable* var, double value, std::string label) {
  for (ValueLabel& vl : var->value_labels) {
    if (vl.value == value) {
      vl.label = std::move(label);
      return;
    }
  }
  var->value_labels.push_back({value, std::move(label)});
}

}  // namespace spssio
