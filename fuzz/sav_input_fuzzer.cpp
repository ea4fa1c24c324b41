// What `qv sav` reads from the user: the CSV file (RFC 4180, UTF-8) and the
// JSON dictionary. An input starting with "{" is a dictionary, anything
// else a CSV file.
//
// Checks besides the sanitizers: every field read is UTF-8; the records
// read, written back as CSV with every field quoted, read again as the same
// records; a refused file or dictionary says why, naming the line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "sav_dictionary.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "sav_input: %s\n", what.c_str());
  std::abort();
}

using Records = std::vector<std::vector<std::string>>;

// All records, or the error.
Records ReadAll(std::string text, std::string* error) {
  csv::Reader reader = csv::Reader::FromText(std::move(text));
  Records records;
  std::vector<std::string> fields;
  while (reader.Next(&fields)) {
    if (fields.empty()) Fail("a record without fields");
    for (const std::string& f : fields)
      if (!csv::IsValidUtf8(f)) Fail("a field that is not UTF-8");
    records.push_back(fields);
  }
  *error = reader.error();
  return records;
}

std::string Write(const Records& records) {
  std::string out;
  for (const auto& record : records) {
    for (size_t i = 0; i < record.size(); ++i) {
      if (i) out += ',';
      out += '"';
      for (char c : record[i]) {
        if (c == '"') out += '"';
        out += c;
      }
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

void CheckCsv(const std::string& text) {
  std::string error;
  const Records records = ReadAll(text, &error);
  if (!error.empty()) {
    if (error.rfind("line ", 0) != 0) Fail("an error that names no line: " + error);
    return;
  }
  std::string again_error;
  if (ReadAll(Write(records), &again_error) != records || !again_error.empty())
    Fail("records written back read differently: " + again_error);
}

void CheckDictionary(const std::string& text) {
  qvhost::SavDictionary dict;
  std::string error;
  if (!qvhost::ParseSavDictionary(text, "dict.json", &dict, &error)) {
    if (error.rfind("dict.json", 0) != 0) Fail("an error that names no file: " + error);
    return;
  }
  for (const auto& [name, spec] : dict.variables) {
    if (spec.width && (*spec.width < 1 || *spec.width > 32767)) Fail("width out of range");
    if (spec.format_text && spec.format_type == 0) Fail("a format without a type");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text[0] == '{')
    CheckDictionary(text);
  else
    CheckCsv(text);
  return 0;
}
