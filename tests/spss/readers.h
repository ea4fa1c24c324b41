// Reading a system file back the way users do: with PSPP (GET FILE, DISPLAY
// DICTIONARY, LIST) and with ReadStat's readstat and extract_metadata.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace spss_testing {

using Table = std::vector<std::vector<std::string>>;

// PSPP's view of a system file: its tables in CSV form by title
// ("Variables", "Value Labels", "File Label", "Data List") and anything it
// said besides (warnings, errors), which a sound file never makes it say.
struct PsppView {
  bool ran = false;
  std::map<std::string, Table> tables;
  std::vector<std::string> messages;
  std::string output;  // all of it, for failure messages
};
PsppView ReadWithPspp(const std::string& sav);

// The PSPP "Variables" table as name -> {label, print format, write format,
// measure, width, alignment}.
struct PsppVariable {
  std::string label, print_format, write_format, measure, display_width, alignment;
  int position = 0;
};
std::map<std::string, PsppVariable> PsppVariables(const PsppView& view);
// The "Value Labels" table as variable (as PSPP names it: label or name)
// -> value text -> label.
std::map<std::string, std::map<std::string, std::string>> PsppValueLabels(const PsppView& view);

// ReadStat's data: the CSV `readstat FILE -` prints, parsed (header first).
// Empty when readstat failed; `error` then says why.
Table ReadWithReadstat(const std::string& sav, std::string* error = nullptr);

// ReadStat's summary (`readstat FILE`): "Rows" -> "3", "Table label" -> ...
std::map<std::string, std::string> ReadstatSummary(const std::string& sav);

// ReadStat's metadata (extract_metadata) as JSON text.
std::string ReadstatMetadata(const std::string& sav);

// CSV text parsed into rows.
Table ParseCsv(const std::string& text);

}  // namespace spss_testing
