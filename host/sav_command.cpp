// qv sav: writes a CSV file as an SPSS system file through qvspsmed.qvSPSS,
// called late bound by member name as a host application calls it.
//
// The CSV file is read twice: once to check every line and find each
// column's type and width, once to write the cases. Memory stays flat
// whatever the number of rows. Nothing is written under the output name
// unless the whole file is: on any error the writer is released without
// CloseWrite, which drops the file.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands.h"
#include "csv_reader.h"
#include "options.h"
#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/text.h"
#include "sav_dictionary.h"

namespace qvhost {

namespace {

constexpr int32_t kMaxWidth = 32767;

// The module's result codes this command explains.
enum : int32_t {
  kInvalidName = 10,
  kDuplicate = 13,
  kBadFormat = 20,
  kIdCut = -1,
  kLabelCut = -2,
  kValueLabelCut = -4,
};

struct Failure {
  std::string message;
};

// What the first pass learns about a column.
struct Column {
  std::string name;
  bool all_whole = true;      // every non-empty value a whole number in 32 bits
  bool all_numbers = true;    // every non-empty value a number
  int64_t first_not_whole = 0;  // line of the first value that is not
  size_t widest = 0;            // bytes
  int64_t widest_line = 0;
  // Decided after the first pass.
  bool numeric = false;
  int32_t width = 0;
};

// A number as text: optional sign, digits with an optional fraction, an
// optional exponent; blanks around it allowed. (strtod alone would also take
// "inf", "nan" and hexadecimal.)
bool ParseNumber(const std::string& text, double* out) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) return false;
  size_t i = b;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < e && text[i] == '.') {
    ++i;
    while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != e) return false;
  *out = std::strtod(text.substr(b, e - b).c_str(), nullptr);
  return std::isfinite(*out);
}

bool IsWhole32(double v) { return v == std::floor(v) && v >= INT32_MIN && v <= INT32_MAX; }

class Progress {
 public:
  Progress(bool show, uint64_t total) : show_(show), total_(total) {}
  void Update(const char* what, uint64_t done, int64_t cases) {
    if (!show_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    constexpr int kWidth = 30;
    const int filled = total_ ? static_cast<int>(done * kWidth / total_) : kWidth;
    std::fprintf(stderr, "\r%-8s [%s%s] %3d%% %lld cases", what,
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(),
                 total_ ? static_cast<int>(done * 100 / total_) : 100, static_cast<long long>(cases));
    drawn_ = true;
  }
  void Clear() {
    if (drawn_) std::fprintf(stderr, "\r%*s\r", 60, "");
    drawn_ = false;
  }

 private:
  bool show_;
  uint64_t total_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

// The writer object, called late bound.
class Writer {
 public:
  Writer() : obj_(qv::CreateObject("qvspsmed.qvSPSS")) {}
  int32_t Call(const char* member, std::initializer_list<qv::Variant> args) {
    return qv::Invoke(*obj_, member, qv::kMethod, args).ToLong();
  }
  // The per-value calls reuse their argument array.
  int32_t SetValue(const char* member, const std::string& name, qv::Variant value) {
    args_[0] = qv::Variant(name);
    args_[1] = std::move(value);
    return qv::Invoke(*obj_, member, qv::kMethod, std::span<qv::Variant>(args_)).ToLong();
  }

 private:
  qv::ObjectPtr obj_;
  std::array<qv::Variant, 2> args_;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string ColumnName(const Column& c, size_t index) {
  return "column " + std::to_string(index + 1) + " " + Quoted(c.name);
}

// First pass: the header, every line checked, each column's type and width.
int64_t Scan(const std::string& path, std::vector<Column>* columns, Progress* progress) {
  csv::Reader reader(path);
  if (!reader.ok()) throw Failure{reader.error()};
  std::vector<std::string> fields;
  if (!reader.Next(&fields)) {
    throw Failure{reader.ok() ? path + " is empty: the first line must name the columns"
                              : path + " " + reader.error()};
  }
  for (const std::string& f : fields) columns->push_back(Column{f});
  int64_t rows = 0;
  while (reader.Next(&fields)) {
    const int64_t line = reader.record_line();
    if (fields.size() != columns->size())
      throw Failure{path + " line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                    (fields.size() == 1 ? " field" : " fields") + ", but the first line names " +
                    std::to_string(columns->size()) + " columns"};
    for (size_t i = 0; i < fields.size(); ++i) {
      Column& c = (*columns)[i];
      const std::string& v = fields[i];
      if (v.size() > c.widest) {
        c.widest = v.size();
        c.widest_line = line;
      }
      if (v.empty() || !c.all_numbers) continue;
      double d = 0;
      const bool number = ParseNumber(v, &d);
      if (!number) c.all_numbers = false;
      if (c.all_whole && !(number && IsWhole32(d))) {
        c.all_whole = false;
        c.first_not_whole = line;
      }
    }
    if (++rows % 4096 == 0) progress->Update("reading", reader.bytes_read(), rows);
  }
  if (!reader.ok()) throw Failure{path + " " + reader.error()};
  return rows;
}

// Types and widths from the data and the dictionary.
void Decide(const std::string& csv_path, std::vector<Column>* columns, const SavDictionary& dict,
            const std::string& dict_path) {
  std::map<std::string, size_t> by_name;
  for (size_t i = 0; i < columns->size(); ++i) by_name[(*columns)[i].name] = i;
  for (const auto& [name, spec] : dict.variables) {
    if (!by_name.count(name))
      throw Failure{dict_path + " line " + std::to_string(spec.line) + ": variable " +
                    Quoted(name) + " is not a column of " + csv_path};
  }
  for (size_t i = 0; i < columns->size(); ++i) {
    Column& c = (*columns)[i];
    auto it = dict.variables.find(c.name);
    const ColumnSpec* spec = it == dict.variables.end() ? nullptr : &it->second;
    c.numeric = spec && spec->numeric ? *spec->numeric : c.all_whole;
    if (c.numeric && !c.all_whole)
      throw Failure{csv_path + " line " + std::to_string(c.first_not_whole) + ": " +
                    ColumnName(c, i) +
                    " is numeric, but this value is not a whole number from -2147483648 to "
                    "2147483647 (qvSPSS takes numbers as 32-bit integers)"};
    if (c.numeric) continue;
    if (c.widest > static_cast<size_t>(kMaxWidth))
      throw Failure{csv_path + " line " + std::to_string(c.widest_line) + ": the value of " +
                    ColumnName(c, i) + " is " + std::to_string(c.widest) +
                    " bytes long; a string holds at most 32767"};
    c.width = std::max<int32_t>(1, static_cast<int32_t>(c.widest));
    if (spec && spec->width) {
      if (*spec->width < c.width)
        throw Failure{dict_path + " line " + std::to_string(spec->line) + ": width " +
                      std::to_string(*spec->width) + " of " + Quoted(c.name) +
                      " is less than its widest value (" + std::to_string(c.width) +
                      " bytes, line " + std::to_string(c.widest_line) + " of " + csv_path + ")"};
      c.width = *spec->width;
    }
    if (c.all_numbers && c.widest > 0 && !(spec && spec->numeric))
      std::fprintf(stderr,
                   "qv sav: note: %s holds numbers that are not 32-bit whole numbers (line %lld); "
                   "qvSPSS takes whole numbers only, so it is written as text\n",
                   ColumnName(c, i).c_str(), static_cast<long long>(c.first_not_whole));
  }
}

std::string NameRules() {
  return "a variable name has at most 64 bytes, starts with a letter or @, goes on with letters, "
         "digits, . _ @ # $, does not end in '.', and is not ALL, AND, BY, EQ, GE, GT, LE, LT, NE, "
         "NOT, OR, TO or WITH";
}

// The dictionary: variables, labels, value labels, formats, the file label.
void Declare(Writer* w, const std::vector<Column>& columns, const SavDictionary& dict,
             const std::string& dict_path, const std::string& id) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    const int32_t rc = w->Call("SetVarName", {qv::Variant(c.name), qv::Variant(c.numeric ? 0 : c.width)});
    if (rc == kInvalidName)
      throw Failure{ColumnName(c, i) + " is not a valid variable name: " + NameRules()};
    if (rc == kDuplicate) {
      size_t first = 0;
      while (first < i && !qv::text::AsciiEqualsIgnoreCase(columns[first].name, c.name)) ++first;
      throw Failure{ColumnName(c, i) + " has the name of " + ColumnName(columns[first], first) +
                    " (variable names ignore case)"};
    }
    if (rc != 0) throw Failure{"cannot declare " + ColumnName(c, i) + ": qvSPSS code " + std::to_string(rc)};
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    auto it = dict.variables.find(c.name);
    if (it == dict.variables.end()) continue;
    const ColumnSpec& spec = it->second;
    const std::string where = dict_path + " line " + std::to_string(spec.line) + ": " + Quoted(c.name);
    if (spec.label) {
      const int32_t rc = w->Call("SetVarLabel", {qv::Variant(c.name), qv::Variant(*spec.label)});
      if (rc == kLabelCut)
        std::fprintf(stderr, "qv sav: note: %s: the label is cut to 255 bytes\n", where.c_str());
      else if (rc != 0)
        throw Failure{where + ": the label is refused: qvSPSS code " + std::to_string(rc)};
    }
    if (!spec.value_labels.empty() && !c.numeric)
      throw Failure{where + ": value labels are for numeric variables only"};
    for (const auto& [value, label] : spec.value_labels) {
      const int32_t rc =
          w->Call("SetVarNValueLabel", {qv::Variant(c.name), qv::Variant(value), qv::Variant(label)});
      if (rc == kValueLabelCut)
        std::fprintf(stderr, "qv sav: note: %s: the label of %d is cut to 255 bytes\n",
                     where.c_str(), value);
      else if (rc != 0)
        throw Failure{where + ": the label of " + std::to_string(value) +
                      " is refused: qvSPSS code " + std::to_string(rc)};
    }
    if (spec.format_text) {
      const int32_t rc = w->Call("SetVarPrintFormat",
                                 {qv::Variant(c.name), qv::Variant(spec.format_type),
                                  qv::Variant(spec.format_decimals), qv::Variant(spec.format_width)});
      if (rc == kBadFormat)
        throw Failure{where + ": format " + *spec.format_text + " does not suit a " +
                      (c.numeric ? std::string("numeric variable")
                                 : "string of " + std::to_string(c.width) + " bytes (use A" +
                                       std::to_string(c.width) + ")")};
      if (rc != 0) throw Failure{where + ": the format is refused: qvSPSS code " + std::to_string(rc)};
    }
  }
  if (!id.empty()) {
    const int32_t rc = w->Call("SetIDString", {qv::Variant(id)});
    if (rc == kIdCut) std::fprintf(stderr, "qv sav: note: the file label is cut to 64 bytes\n");
    else if (rc != 0) throw Failure{"the file label is refused: qvSPSS code " + std::to_string(rc)};
  }
  if (const int32_t rc = w->Call("CommitHeader", {}); rc != 0)
    throw Failure{"cannot write the dictionary: qvSPSS code " + std::to_string(rc)};
}

// Second pass: the cases.
int64_t WriteCases(Writer* w, const std::string& path, const std::vector<Column>& columns,
                   Progress* progress) {
  csv::Reader reader(path);
  std::vector<std::string> fields;
  if (!reader.Next(&fields)) throw Failure{path + " " + reader.error()};  // the header
  int64_t cases = 0;
  while (reader.Next(&fields)) {
    const std::string where = path + " line " + std::to_string(reader.record_line());
    if (fields.size() != columns.size()) throw Failure{where + ": the file changed while being read"};
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::string& v = fields[i];
      if (v.empty()) continue;  // system-missing or blanks
      int32_t rc;
      if (columns[i].numeric) {
        double d = 0;
        if (!ParseNumber(v, &d) || !IsWhole32(d))
          throw Failure{where + ": the file changed while being read"};
        rc = w->SetValue("SetValueNumeric", columns[i].name, qv::Variant(static_cast<int32_t>(d)));
      } else {
        rc = w->SetValue("SetValueChar", columns[i].name, qv::Variant(v));
      }
      if (rc != 0)
        throw Failure{where + ": " + ColumnName(columns[i], i) + ": qvSPSS code " + std::to_string(rc)};
    }
    if (const int32_t rc = w->Call("CommitCaseRecord", {}); rc != 0)
      throw Failure{where + ": cannot write the case: qvSPSS code " + std::to_string(rc)};
    if (++cases % 4096 == 0) progress->Update("writing", reader.bytes_read(), cases);
  }
  if (!reader.ok()) throw Failure{path + " " + reader.error()};
  return cases;
}

uint64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

int Sav(const Args& args) {
  std::string data, out, dict_path, id;
  bool quiet = false;
  OptionParser parser("qv sav DATA.csv OUT.sav [OPTION...]", "qv sav");
  parser.Positional("DATA.csv", "the CSV file (RFC 4180, UTF-8; the first line names the columns)", &data)
      .Positional("OUT.sav", "the system file to write (.zsav: zlib-compressed)", &out)
      .Value("--dictionary", "DICT.json", "labels, value labels, formats and types (see README)",
             &dict_path)
      .Value("--id", "TEXT", "the file label (at most 64 characters)", &id)
      .Flag("--quiet", "no progress bar", &quiet)
      .Epilog(
          "A column is numeric when every value is a whole number (empty ones are\n"
          "system-missing), otherwise a string as wide as its widest value.\n");
  if (int rc = parser.ParseOrExit(args); rc >= 0) return rc;

  const auto start = std::chrono::steady_clock::now();
  Progress progress(!quiet && isatty(STDERR_FILENO), FileSize(data));
  try {
    SavDictionary dict;
    std::string error;
    if (!dict_path.empty() && !LoadSavDictionary(dict_path, &dict, &error)) throw Failure{error};
    std::vector<Column> columns;
    const int64_t rows = Scan(data, &columns, &progress);
    Decide(data, &columns, dict, dict_path);

    Writer writer;
    if (const int32_t rc = writer.Call("OpenWrite", {qv::Variant(out)}); rc != 0)
      throw Failure{"cannot create " + out + " (qvSPSS code " + std::to_string(rc) + ")"};
    Declare(&writer, columns, dict, dict_path, id);
    const int64_t cases = WriteCases(&writer, data, columns, &progress);
    if (cases != rows) throw Failure{data + " changed while being read"};
    progress.Clear();
    if (const int32_t rc = writer.Call("CloseWrite", {}); rc != 0)
      throw Failure{"cannot write " + out + " (qvSPSS code " + std::to_string(rc) + ")"};
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wrote %lld case%s of %zu variable%s to %s (%llu bytes) in %.2f s\n",
                static_cast<long long>(cases), cases == 1 ? "" : "s", columns.size(),
                columns.size() == 1 ? "" : "s", out.c_str(),
                static_cast<unsigned long long>(FileSize(out)), seconds);
    return 0;
  } catch (const Failure& f) {
    progress.Clear();
    std::fprintf(stderr, "qv sav: %s\n", f.message.c_str());
    return 1;
  } catch (const qv::Error& e) {
    progress.Clear();
    PrintError("qv sav: ", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace qvhost
