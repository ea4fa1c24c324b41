#include "spss/readers.h"

#include <filesystem>
#include <sstream>

#include "csv_reader.h"
#include "testing/process.h"

namespace spss_testing {

using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::WriteFile;

Table ParseCsv(const std::string& text) {
  Table rows;
  csv::Reader reader = csv::Reader::FromText(text);
  std::vector<std::string> fields;
  while (reader.Next(&fields)) rows.push_back(fields);
  return rows;
}

PsppView ReadWithPspp(const std::string& sav) {
  PsppView view;
  const std::string dir = MakeTempDir("pspp");
  std::string quoted;
  for (char c : sav) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  WriteFile(dir + "/read.sps", "GET FILE='" + quoted +
                                   "'.\nDISPLAY DICTIONARY.\nDISPLAY FILE LABEL.\nLIST.\n");
  const auto r = RunProcess({"pspp", "-O", "format=csv", "-o", dir + "/out.csv", dir + "/read.sps"});
  view.ran = r.exit_code == 0;
  view.output = ReadFile(dir + "/out.csv") + r.out + r.err;
  // Tables come as "Table: TITLE" followed by CSV lines up to a blank line;
  // everything else is a message.
  std::istringstream in(ReadFile(dir + "/out.csv"));
  std::string line, title, block;
  auto end_table = [&] {
    if (!title.empty()) view.tables[title] = ParseCsv(block);
    title.clear();
    block.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind("Table: ", 0) == 0) {
      end_table();
      title = line.substr(7);
    } else if (line.empty()) {
      // A blank line inside a quoted field belongs to the table.
      if (title.empty()) continue;
      size_t quotes = 0;
      for (char c : block) quotes += c == '"';
      if (quotes % 2 == 0) {
        end_table();
      } else {
        block += "\n";
      }
    } else if (!title.empty()) {
      block += line + "\n";
    } else {
      view.messages.push_back(line);
    }
  }
  end_table();
  // PSPP also echoes its output to standard output; standard error holds
  // only what went wrong.
  if (!r.err.empty()) view.messages.push_back(r.err);
  return view;
}

std::map<std::string, PsppVariable> PsppVariables(const PsppView& view) {
  std::map<std::string, PsppVariable> vars;
  auto it = view.tables.find("Variables");
  if (it == view.tables.end() || it->second.empty()) return vars;
  const Table& t = it->second;
  std::map<std::string, size_t> col;
  for (size_t i = 0; i < t[0].size(); ++i) col[t[0][i]] = i;
  auto get = [&](const std::vector<std::string>& row, const std::string& name) {
    auto c = col.find(name);
    return c != col.end() && c->second < row.size() ? row[c->second] : std::string();
  };
  for (size_t r = 1; r < t.size(); ++r) {
    PsppVariable v;
    v.label = get(t[r], "Label");
    v.print_format = get(t[r], "Print Format");
    v.write_format = get(t[r], "Write Format");
    v.measure = get(t[r], "Measurement Level");
    v.display_width = get(t[r], "Width");
    v.alignment = get(t[r], "Alignment");
    v.position = std::atoi(get(t[r], "Position").c_str());
    vars[get(t[r], "Name")] = v;
  }
  return vars;
}

std::map<std::string, std::map<std::string, std::string>> PsppValueLabels(const PsppView& view) {
  std::map<std::string, std::map<std::string, std::string>> labels;
  auto it = view.tables.find("Value Labels");
  if (it == view.tables.end()) return labels;
  std::string current;
  for (size_t r = 1; r < it->second.size(); ++r) {
    const auto& row = it->second[r];
    if (row.size() < 3) continue;
    if (!row[0].empty()) current = row[0];
    labels[current][row[1]] = row[2];
  }
  return labels;
}

Table ReadWithReadstat(const std::string& sav, std::string* error) {
  const auto r = RunProcess({"readstat", sav, "-"});
  if (r.exit_code != 0) {
    if (error) *error = r.err + r.out;
    return {};
  }
  return ParseCsv(r.out);
}

std::map<std::string, std::string> ReadstatSummary(const std::string& sav) {
  std::map<std::string, std::string> summary;
  std::istringstream in(RunProcess({"readstat", sav}).out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) summary[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return summary;
}

std::string ReadstatMetadata(const std::string& sav) {
  const std::string dir = MakeTempDir("readstat");
  // extract_metadata picks its reader by the file's extension and knows no
  // ".zsav"; its .sav reader reads both.
  const std::string copy = dir + "/input.sav";
  std::filesystem::copy_file(sav, copy);
  RunProcess({"extract_metadata", copy, dir + "/meta.json"});
  return ReadFile(dir + "/meta.json");
}

}  // namespace spss_testing
