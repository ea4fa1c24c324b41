// The JSON dictionary of `qv sav`: labels, value labels, print formats and
// types of the CSV file's columns.
//
//   {
//     "variables": {
//       "q1":      {"label": "Satisfaction", "format": "F1.0",
//                   "values": {"1": "Not at all", "5": "Very"}},
//       "visit":   {"label": "Date of visit", "type": "numeric", "format": "DATE11"},
//       "comment": {"label": "Comments", "type": "string", "width": 500}
//     }
//   }
//
// Every key is optional; an unknown one is a mistake (a misspelt "lable"
// would otherwise be dropped without a word).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvhost {

struct ColumnSpec {
  int line = 0;  // of the variable's entry in the dictionary file
  std::optional<std::string> label;
  std::optional<bool> numeric;  // "type": "numeric" / "string"
  std::optional<int32_t> width;  // strings: bytes, at least the widest value
  // "format": "F8.2" -> type code, width, decimals.
  std::optional<std::string> format_text;
  int32_t format_type = 0, format_width = 0, format_decimals = 0;
  std::vector<std::pair<int32_t, std::string>> value_labels;
};

struct SavDictionary {
  std::map<std::string, ColumnSpec> variables;  // by name as written
};

// Reads the dictionary at `path`; false with `error` naming the file, the
// line and what is wrong.
bool LoadSavDictionary(const std::string& path, SavDictionary* dict, std::string* error);

// The same for the dictionary's text; `path` names it in errors.
bool ParseSavDictionary(const std::string& text, const std::string& path, SavDictionary* dict,
                        std::string* error);

}  // namespace qvhost
