#include "sav_dictionary.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "spssio/print_format.h"

namespace qvhost {

namespace {

using nlohmann::json;

// The line of the first `"name"` key in `text`: nlohmann keeps no positions,
// and names are unique within "variables".
int LineOf(const std::string& text, const std::string& name) {
  const size_t at = text.find(json(name).dump());
  if (at == std::string::npos) return 0;
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

// A whole number that fits 32 bits, as text.
bool ParseInt32(const std::string& s, int32_t* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// "F8.2", "A20", "DATE11": type name, width, optional decimals.
bool ParseFormat(const std::string& text, ColumnSpec* spec) {
  size_t i = 0;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
  const size_t dot = text.find('.', i);
  const std::string width = text.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
  const std::string decimals = dot == std::string::npos ? "0" : text.substr(dot + 1);
  spec->format_type = spssio::FormatTypeByName(text.substr(0, i));
  return spec->format_type != 0 && ParseInt32(width, &spec->format_width) &&
         ParseInt32(decimals, &spec->format_decimals);
}

// Reads one variable's entry; "" or what is wrong with it.
std::string ReadColumn(const json& entry, ColumnSpec* spec) {
  if (!entry.is_object()) return "its entry must be an object";
  for (const auto& [key, value] : entry.items()) {
    if (key == "label") {
      if (!value.is_string()) return "\"label\" must be text";
      spec->label = value.get<std::string>();
    } else if (key == "type") {
      const std::string type = value.is_string() ? value.get<std::string>() : "";
      if (type != "numeric" && type != "string") return "\"type\" must be \"numeric\" or \"string\"";
      spec->numeric = type == "numeric";
    } else if (key == "width") {
      if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 32767)
        return "\"width\" must be a whole number from 1 to 32767";
      spec->width = value.get<int32_t>();
    } else if (key == "format") {
      if (!value.is_string() || !ParseFormat(value.get<std::string>(), spec))
        return "\"format\" must be a format such as \"F8.2\", \"A20\" or \"DATE11\"";
      spec->format_text = value.get<std::string>();
    } else if (key == "values") {
      if (!value.is_object()) return "\"values\" must be an object of value: label";
      for (const auto& [code, label] : value.items()) {
        int32_t v = 0;
        if (!ParseInt32(code, &v))
          return "value \"" + code + "\" of \"values\" must be a whole number that fits 32 bits";
        if (!label.is_string()) return "the label of value " + code + " must be text";
        spec->value_labels.emplace_back(v, label.get<std::string>());
      }
    } else {
      return "unknown key \"" + key + "\" (known: label, type, width, format, values)";
    }
  }
  if (spec->width && spec->numeric == true) return "\"width\" is for strings";
  if (spec->width && !spec->numeric) spec->numeric = false;  // a width makes a string
  return "";
}

}  // namespace

bool LoadSavDictionary(const std::string& path, SavDictionary* dict, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open dictionary " + path + ": " + std::strerror(errno);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseSavDictionary(buffer.str(), path, dict, error);
}

bool ParseSavDictionary(const std::string& text, const std::string& path, SavDictionary* dict,
                        std::string* error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    std::string what = e.what();
    const size_t at = what.find("at line ");
    *error = path + ": " + (at == std::string::npos ? what : what.substr(at + 3));
    return false;
  } catch (const json::out_of_range& e) {
    // A number too large for a double ("1E400"): nlohmann::json throws this
    // one, not a parse_error, and names no line.
    const std::string what = e.what();
    const size_t at = what.find("number overflow");
    *error = path + ": " + (at == std::string::npos ? what : what.substr(at));
    return false;
  }
  if (!doc.is_object()) {
    *error = path + ": the dictionary must be an object with \"variables\"";
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "variables") {
      *error = path + " line " + std::to_string(LineOf(text, key)) + ": unknown key \"" + key +
               "\" (the dictionary holds \"variables\")";
      return false;
    }
    if (!value.is_object()) {
      *error = path + ": \"variables\" must be an object of name: entry";
      return false;
    }
  }
  if (!doc.contains("variables")) return true;
  for (const auto& [name, entry] : doc["variables"].items()) {
    ColumnSpec spec;
    spec.line = LineOf(text, name);
    if (std::string why = ReadColumn(entry, &spec); !why.empty()) {
      *error = path + " line " + std::to_string(spec.line) + ": variable \"" + name + "\": " + why;
      return false;
    }
    dict->variables[name] = std::move(spec);
  }
  return true;
}

}  // namespace qvhost
