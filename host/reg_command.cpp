// qv reg: the registry tool, with the verbs and options of the Windows one.
//   qv reg query KEY [/v NAME | /ve] [/s]
//   qv reg add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]
//   qv reg delete KEY [/v NAME | /ve | /va] [/f]
//   qv reg export KEY FILE [/y] [/regedit4]
//   qv reg import FILE
// KEY starts with HKCR, HKCU, HKLM, HKU or their long names. Nothing asks
// for confirmation: /f and /y are accepted for compatibility, and export
// refuses to replace a file without /y.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "commands.h"
#include "options.h"
#include "qv/text.h"
#include "registry/reg_file.h"
#include "registry/registry.h"

namespace qvhost {

using namespace registry;

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  qv reg query KEY [/v NAME | /ve] [/s]\n"
    "  qv reg add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]\n"
    "  qv reg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "  qv reg export KEY FILE [/y] [/regedit4]\n"
    "  qv reg import FILE\n"
    "KEY: HKCR, HKCU, HKLM or HKU (or HKEY_...), then \\path\n"
    "TYPE: REG_SZ (default), REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD,\n"
    "      REG_BINARY, REG_NONE\n";

constexpr const char* kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.\n";

struct TypeName {
  DWORD type;
  const char* name;
};
constexpr TypeName kTypes[] = {
    {REG_NONE, "REG_NONE"},
    {REG_SZ, "REG_SZ"},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"},
    {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
    {REG_LINK, "REG_LINK"},
    {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_RESOURCE_LIST, "REG_RESOURCE_LIST"},
    {REG_FULL_RESOURCE_DESCRIPTOR, "REG_FULL_RESOURCE_DESCRIPTOR"},
    {REG_RESOURCE_REQUIREMENTS_LIST, "REG_RESOURCE_REQUIREMENTS_LIST"},
    {REG_QWORD, "REG_QWORD"},
};

std::string NameOfType(DWORD type) {
  for (const TypeName& t : kTypes)
    if (t.type == type) return t.name;
  char buf[24];
  std::snprintf(buf, sizeof buf, "REG_0x%x", type);
  return buf;
}

// The options after the positional arguments: "/v NAME" and the like.
struct Options {
  std::vector<std::string> positional;
  std::optional<std::string> value;  // /v NAME, or "" for /ve
  bool all_values = false;           // /va
  bool recurse = false;              // /s on query
  std::optional<std::string> type;   // /t
  std::optional<std::string> data;   // /d
  std::string separator = "\\0";     // /s on add
  bool force = false;                // /f, /y
  bool regedit4 = false;
};

// The parser of `verb`'s options, filling `o`. The verbs share the
// spellings of the Windows tool, with a meaning of their own for /s.
OptionParser MakeParser(const std::string& verb, Options* o) {
  OptionParser parser("qv reg " + verb + " ...", "qv reg " + verb);
  parser.Rest(&o->positional);
  auto force = [o] { o->force = true; };
  if (verb == "import") return parser;
  if (verb == "export") {
    parser.Flag("/y", "", force).Flag("/f", "", force).Flag("/regedit4", "", &o->regedit4);
    return parser;
  }
  parser.Value("/v", "NAME", "", [o](const std::string& v) {
    o->value = v;
    return std::string();
  });
  parser.Flag("/ve", "", [o] { o->value = ""; });
  if (verb == "query") parser.Flag("/s", "", &o->recurse);
  if (verb == "delete") parser.Flag("/va", "", &o->all_values).Flag("/f", "", force);
  if (verb == "add") {
    auto optional_value = [](std::optional<std::string>* out) {
      return [out](const std::string& v) {
        *out = v;
        return std::string();
      };
    };
    parser.Value("/t", "TYPE", "", optional_value(&o->type))
        .Value("/d", "DATA", "", optional_value(&o->data))
        .Value("/s", "SEPARATOR", "", &o->separator)
        .Flag("/f", "", force);
  }
  return parser;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "ERROR: %s\n", message.c_str());
  return 1;
}

bool ParseKey(const std::string& text, HKEY* root, std::string* sub) {
  if (text.rfind("\\\\", 0) == 0) {
    Fail("Remote registries are not supported.");
    return false;
  }
  if (!ParseKeyName(text, root, sub)) {
    Fail("Invalid key name: " + text + " (it must start with HKCR, HKCU, HKLM or HKU).");
    return false;
  }
  return true;
}

// The data of a value as the Windows tool shows it.
std::string Show(DWORD type, const std::string& data) {
  auto text = [&] {
    std::string t = data;
    while (!t.empty() && t.back() == '\0') t.pop_back();
    return t;
  };
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return text();
    case REG_MULTI_SZ: {
      std::string out;
      for (char c : text()) out += c == '\0' ? std::string("\\0") : std::string(1, c);
      return out;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
    case REG_QWORD:
      if ((type == REG_QWORD && data.size() == 8) || (type != REG_QWORD && data.size() == 4)) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "0x%" PRIx64, NumberOf(type, data));
        return buf;
      }
      [[fallthrough]];
    default: {
      std::string out;
      char buf[4];
      for (unsigned char c : data) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
      }
      return out;
    }
  }
}

void PrintValue(const std::string& name, DWORD type, const std::string& data) {
  std::printf("    %s    %s    %s\n", name.empty() ? "(Default)" : name.c_str(),
              NameOfType(type).c_str(), Show(type, data).c_str());
}

// Prints the key's values (or only the one named, when it has it), then
// its subkeys' names; with `recurse`, each subkey in full instead. Returns
// how many values were printed.
int QueryKey(HKEY key, const std::string& full_name, const std::optional<std::string>& only,
             bool recurse) {
  int matches = 0;
  if (only) {
    DWORD type = 0;
    std::string data;
    if (ReadValue(key, *only, &type, &data) == ERROR_SUCCESS) {
      std::printf("\n%s\n", full_name.c_str());
      PrintValue(*only, type, data);
      ++matches;
    }
  } else {
    std::printf("\n%s\n", full_name.c_str());
    for (DWORD i = 0;; ++i) {
      std::string name, data;
      DWORD type = 0;
      if (ReadValueAt(key, i, &name, &type, &data) != ERROR_SUCCESS) break;
      PrintValue(name, type, data);
      ++matches;
    }
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    std::string name;
    DWORD cch = kMaxKeyNameLength + 1;
    if (RegEnumKeyEx(key, i, &name, &cch) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  if (!recurse) {
    if (!only) {
      if (!subkeys.empty()) std::printf("\n");
      for (const std::string& s : subkeys) std::printf("%s\\%s\n", full_name.c_str(), s.c_str());
    }
    return matches;
  }
  for (const std::string& s : subkeys) {
    UniqueKey child;
    if (RegOpenKeyEx(key, s, 0, KEY_READ, child.put()) == ERROR_SUCCESS)
      matches += QueryKey(child.get(), full_name + "\\" + s, only, true);
  }
  return matches;
}

std::string FullName(HKEY root, std::string sub) {
  while (!sub.empty() && sub.back() == '\\') sub.pop_back();
  return std::string(RootName(root)) + (sub.empty() ? "" : "\\" + sub);
}

// Checks the count of positional arguments and reads the key among them.
bool KeyArgument(const Options& o, size_t count, HKEY* root, std::string* sub) {
  if (o.positional.size() != count) {
    Fail("Invalid syntax.\nType \"qv reg\" for usage.");
    return false;
  }
  return ParseKey(o.positional[0], root, sub);
}

// Reports the end of a verb that changes the registry.
int Finish(LONG rc) {
  if (rc == ERROR_FILE_NOT_FOUND) return std::fputs(kNotFound, stderr), 1;
  if (rc != ERROR_SUCCESS) return Fail(ErrorText(rc));
  std::printf("The operation completed successfully.\n");
  return 0;
}

int Query(const Options& o) {
  HKEY root;
  std::string sub;
  if (!KeyArgument(o, 1, &root, &sub)) return 1;
  UniqueKey key;
  LONG rc = RegOpenKeyEx(root, sub, 0, KEY_READ, key.put());
  if (rc != ERROR_SUCCESS) {
    if (rc == ERROR_FILE_NOT_FOUND) return std::fputs(kNotFound, stderr), 1;
    return Fail(ErrorText(rc));
  }
  const int matches = QueryKey(key.get(), FullName(root, sub), o.value, o.recurse);
  if (o.recurse) {
    std::printf("End of search: %d match(es) found.\n", matches);
  } else if (o.value && matches == 0) {
    std::fputs(kNotFound, stderr);
    return 1;
  }
  return 0;
}

bool ParseUnsigned(const std::string& s, uint64_t max, uint64_t* out) {
  if (s.empty() || s[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const unsigned long long v = std::strtoull(s.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
  if (errno || *end || end == s.c_str() + (hex ? 2 : 0) || v > max) return false;
  *out = v;
  return true;
}

// The bytes to store for /t and /d; nullopt (with a message) when the data
// does not fit the type.
std::optional<std::string> Encode(DWORD type, const std::string& data, const std::string& separator) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return data + '\0';
    case REG_MULTI_SZ: {
      std::string out;
      if (!data.empty()) {
        size_t start = 0;
        while (true) {
          const size_t at = separator.empty() ? std::string::npos : data.find(separator, start);
          out += data.substr(start, at - start);
          out += '\0';
          if (at == std::string::npos) break;
          start = at + separator.size();
        }
      }
      return out + '\0';
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
    case REG_QWORD: {
      uint64_t v = 0;
      const bool qword = type == REG_QWORD;
      if (!ParseUnsigned(data.empty() ? "0" : data, qword ? UINT64_MAX : UINT32_MAX, &v)) {
        Fail("Invalid value for " + NameOfType(type) + ": " + data + " (a number, or 0x and hex digits).");
        return std::nullopt;
      }
      std::string out;
      const int n = qword ? 8 : 4;
      for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
      if (type == REG_DWORD_BIG_ENDIAN) out = std::string(out.rbegin(), out.rend());
      return out;
    }
    default: {  // hex digits
      std::string out;
      if (data.size() % 2) {
        Fail("Invalid value for " + NameOfType(type) + ": an even number of hex digits is needed.");
        return std::nullopt;
      }
      for (size_t i = 0; i < data.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = data.substr(i, 2);
        const long b = std::strtol(pair.c_str(), &end, 16);
        if (*end || !std::isxdigit(static_cast<unsigned char>(pair[0]))) {
          Fail("Invalid value for " + NameOfType(type) + ": " + data + " is not hex digits.");
          return std::nullopt;
        }
        out += static_cast<char>(b);
      }
      return out;
    }
  }
}

int Add(const Options& o) {
  HKEY root;
  std::string sub;
  if (!KeyArgument(o, 1, &root, &sub)) return 1;
  DWORD type = REG_SZ;
  if (o.type) {
    bool known = false;
    for (const TypeName& t : kTypes)
      if (qv::text::AsciiEqualsIgnoreCase(*o.type, t.name)) type = t.type, known = true;
    if (!known) return Fail("Invalid type: " + *o.type + ".\nType \"qv reg\" for usage.");
  }
  std::optional<std::string> bytes;
  if (o.value && !(bytes = Encode(type, o.data.value_or(""), o.separator))) return 1;
  UniqueKey key;
  LONG rc = RegCreateKeyEx(root, sub, 0, KEY_ALL_ACCESS, key.put());
  if (rc == ERROR_SUCCESS && o.value)
    rc = RegSetValueEx(key.get(), *o.value, type, reinterpret_cast<const uint8_t*>(bytes->data()),
                       static_cast<DWORD>(bytes->size()));
  return Finish(rc);
}

int Delete(const Options& o) {
  HKEY root;
  std::string sub;
  if (!KeyArgument(o, 1, &root, &sub)) return 1;
  LONG rc;
  if (o.value || o.all_values) {
    UniqueKey key;
    rc = RegOpenKeyEx(root, sub, 0, KEY_ALL_ACCESS, key.put());
    if (rc == ERROR_SUCCESS && o.value) {
      rc = RegDeleteValue(key.get(), *o.value);
    } else if (rc == ERROR_SUCCESS) {
      std::string name, data;
      while (rc == ERROR_SUCCESS && ReadValueAt(key.get(), 0, &name, nullptr, &data) == ERROR_SUCCESS)
        rc = RegDeleteValue(key.get(), name);
    }
  } else {
    std::string path = sub;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    if (path.empty()) return Fail("A root key cannot be deleted.");
    rc = RegDeleteTree(root, path);
  }
  return Finish(rc);
}

int Export(const Options& o) {
  HKEY root;
  std::string sub;
  if (!KeyArgument(o, 2, &root, &sub)) return 1;
  const std::string& file = o.positional[1];
  struct stat st;
  if (!o.force && stat(file.c_str(), &st) == 0)
    return Fail(file + " exists; give /y to replace it.");
  std::string error;
  LONG rc = ExportRegFile(root, sub, file, o.regedit4 ? RegFormat::kRegedit4 : RegFormat::kVersion5,
                          &error);
  if (rc == ERROR_FILE_NOT_FOUND) return std::fputs(kNotFound, stderr), 1;
  if (rc != ERROR_SUCCESS) return Fail(error);
  std::printf("The operation completed successfully.\n");
  return 0;
}

int Import(const Options& o) {
  if (o.positional.size() != 1) return Fail("Invalid syntax.\nType \"qv reg\" for usage.");
  std::string error;
  if (ImportRegFile(o.positional[0], &error) != ERROR_SUCCESS)
    return Fail("Nothing was imported: " + error);
  std::printf("The operation completed successfully.\n");
  return 0;
}

}  // namespace

int Reg(const Args& args) {
  if (args.empty() || args[0] == "/?" || args[0] == "-h" || args[0] == "--help") {
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string verb = qv::text::AsciiLower(args[0]);
  using Verb = int (*)(const Options&);
  const std::pair<const char*, Verb> kVerbs[] = {
      {"query", Query}, {"add", Add}, {"delete", Delete}, {"export", Export}, {"import", Import}};
  for (const auto& [name, run] : kVerbs) {
    if (verb != name) continue;
    Options o;
    std::string error;
    if (!MakeParser(verb, &o).Parse(Args(args.begin() + 1, args.end()), &error)) {
      std::fprintf(stderr, "ERROR: Invalid syntax: %s.\n%s", error.c_str(), kUsage);
      return 2;
    }
    return run(o);
  }
  std::fprintf(stderr, "ERROR: Invalid operation %s.\n", args[0].c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace qvhost
