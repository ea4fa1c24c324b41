#include "registry/reg_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "fs/atomic_file.h"
#include "qv/text.h"
#include "registry/store.h"
#include "registry/unicode.h"

namespace registry {

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr size_t kLineWidth = 80;  // hex data wraps before this column

struct RootAlias {
  std::string_view name;
  HKEY root;
};
constexpr RootAlias kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, {"HKCR", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER}, {"HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS}, {"HKU", HKEY_USERS},
};

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// --- export ---

std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// A REG_SZ that reads back the same when written between quotes.
bool IsPlainString(const std::string& data) {
  if (data.empty() || data.back() != '\0') return false;
  std::string_view text(data.data(), data.size() - 1);
  if (text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) return false;
  return internal::IsValidUtf8(text);
}

void AppendHex(std::string* out, std::string line, std::string_view bytes) {
  char piece[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(piece, sizeof piece, "%02x", static_cast<uint8_t>(bytes[i]));
    std::string item = piece;
    if (i + 1 < bytes.size()) item += ',';
    // Leave room for the continuation backslash.
    if (line.size() + item.size() + 1 >= kLineWidth) {
      *out += line + "\\\r\n";
      line = "  ";
    }
    line += item;
  }
  *out += line + "\r\n";
}

void AppendValue(std::string* out, const std::string& name, DWORD type, const std::string& data,
                 RegFormat format) {
  std::string line = name.empty() ? "@=" : "\"" + Escape(name) + "\"=";
  if (type == REG_SZ && IsPlainString(data)) {
    *out += line + "\"" + Escape(std::string_view(data.data(), data.size() - 1)) + "\"\r\n";
    return;
  }
  if (type == REG_DWORD && data.size() == 4) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<uint32_t>(NumberOf(REG_DWORD, data)));
    *out += line + "dword:" + buf + "\r\n";
    return;
  }
  const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
  const std::string bytes =
      text && format == RegFormat::kVersion5 ? internal::Utf8ToUtf16Le(data) : data;
  if (type == REG_BINARY) {
    line += "hex:";
  } else {
    char buf[24];
    std::snprintf(buf, sizeof buf, "hex(%x):", type);
    line += buf;
  }
  AppendHex(out, std::move(line), bytes);
}

LONG ExportKey(HKEY key, const std::string& name, RegFormat format, std::string* out,
               std::string* error) {
  *out += "[" + name + "]\r\n";
  for (DWORD i = 0;; ++i) {
    std::string vname, data;
    DWORD type = 0;
    LONG rc = ReadValueAt(key, i, &vname, &type, &data);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) {
      *error = "cannot read the values of " + name;
      return rc;
    }
    AppendValue(out, vname, type, data, format);
  }
  *out += "\r\n";
  for (DWORD i = 0;; ++i) {
    std::string sub;
    DWORD cch = kMaxKeyNameLength + 1;
    LONG rc = RegEnumKeyEx(key, i, &sub, &cch);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    UniqueKey child;
    if (rc == ERROR_SUCCESS) rc = RegOpenKeyEx(key, sub, 0, KEY_READ, child.put());
    if (rc != ERROR_SUCCESS) {
      *error = "cannot read the subkeys of " + name;
      return rc;
    }
    rc = ExportKey(child.get(), name + "\\" + sub, format, out, error);
    if (rc != ERROR_SUCCESS) return rc;
  }
  return ERROR_SUCCESS;
}

// --- import ---

struct Op {
  enum Kind { kKey, kDeleteKey, kSet, kDeleteValue } kind;
  HKEY root;
  std::string sub;
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
  size_t line;
};

class Parser {
 public:
  Parser(std::string_view text, std::vector<Op>* ops) : ops_(ops) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t nl = text.find('\n', start);
      if (nl == std::string_view::npos) nl = text.size();
      lines_.emplace_back(TrimRight(text.substr(start, nl - start)));
      start = nl + 1;
    }
  }

  // Empty when the whole file is sound; otherwise "line N: why".
  std::string Parse() {
    size_t i = 0;
    while (i < lines_.size() && lines_[i].empty()) ++i;
    if (i == lines_.size()) return "line 1: the file is empty";
    if (lines_[i] == kHeader5) {
      version5_ = true;
    } else if (lines_[i] != kHeader4) {
      return At(i, "not a registry file: the first line must be \"" + std::string(kHeader5) +
                       "\" or \"" + std::string(kHeader4) + "\"");
    }
    for (++i; i < lines_.size(); ++i) {
      std::string_view line = TrimLeft(lines_[i]);
      if (line.empty() || line.front() == ';') continue;
      std::string why = line.front() == '[' ? KeyLine(line, i) : ValueLine(&i);
      if (!why.empty()) return At(i, why);
    }
    return {};
  }

  bool version5() const { return version5_; }

 private:
  static std::string At(size_t i, const std::string& why) {
    return "line " + std::to_string(i + 1) + ": " + why;
  }

  std::string KeyLine(std::string_view line, size_t i) {
    if (line.back() != ']') return "a key line must end with \"]\"";
    std::string_view inner = line.substr(1, line.size() - 2);
    const bool remove = !inner.empty() && inner.front() == '-';
    if (remove) inner.remove_prefix(1);
    HKEY root;
    std::string sub;
    if (!ParseKeyName(inner, &root, &sub))
      return "\"" + std::string(inner) + "\" does not start with a root key such as HKEY_CURRENT_USER";
    if (sub.find("\\\\") != std::string::npos || (!sub.empty() && sub.front() == '\\'))
      return "the key path has an empty name in it";
    key_ = Op{remove ? Op::kDeleteKey : Op::kKey, root, sub, {}, REG_NONE, {}, i + 1};
    have_key_ = true;
    ops_->push_back(key_);
    return {};
  }

  // A quoted text starting at s[*pos] (the opening quote); *pos ends after
  // the closing one.
  static std::optional<std::string> Quoted(std::string_view s, size_t* pos) {
    std::string out;
    size_t p = *pos + 1;
    while (p < s.size() && s[p] != '"') {
      if (s[p] == '\\' && p + 1 < s.size()) {
        // \\ and \" are the escapes; any other backslash stays as written.
        if (s[p + 1] == '\\' || s[p + 1] == '"') ++p;
      }
      out += s[p++];
    }
    if (p >= s.size()) return std::nullopt;
    *pos = p + 1;
    return out;
  }

  std::string ValueLine(size_t* i) {
    std::string_view line = TrimLeft(lines_[*i]);
    if (!have_key_) return "a value before the first key";
    if (key_.kind == Op::kDeleteKey) return "a value under a key being deleted";
    Op op{Op::kSet, key_.root, key_.sub, {}, REG_NONE, {}, *i + 1};
    size_t pos = 0;
    if (line.front() == '@') {
      pos = 1;
    } else if (line.front() == '"') {
      auto name = Quoted(line, &pos);
      if (!name) return "the value name has no closing quote";
      op.name = *name;
    } else {
      return "expected a value (\"name\"= or @=) or a key ([...])";
    }
    std::string_view rest = TrimLeft(line.substr(pos));
    if (rest.empty() || rest.front() != '=') return "expected \"=\" after the value name";
    rest = TrimLeft(rest.substr(1));

    if (rest == "-") {
      op.kind = Op::kDeleteValue;
    } else if (!rest.empty() && rest.front() == '"') {
      size_t p = 0;
      auto text = Quoted(rest, &p);
      if (!text) return "the text has no closing quote";
      if (!TrimLeft(rest.substr(p)).empty()) return "unexpected text after the closing quote";
      op.type = REG_SZ;
      op.data = *text + '\0';
    } else if (qv::text::AsciiEqualsIgnoreCase(rest.substr(0, 6), "dword:")) {
      std::string_view digits = rest.substr(6);
      uint32_t v = 0;
      if (digits.empty() || digits.size() > 8) return "dword: takes 1 to 8 hexadecimal digits";
      for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return "dword: takes 1 to 8 hexadecimal digits";
        v = (v << 4) | static_cast<uint32_t>(d);
      }
      op.type = REG_DWORD;
      for (int k = 0; k < 4; ++k) op.data += static_cast<char>((v >> (8 * k)) & 0xFF);
    } else if (qv::text::AsciiEqualsIgnoreCase(rest.substr(0, 3), "hex")) {
      std::string why = Hex(rest.substr(3), i, &op);
      if (!why.empty()) return why;
    } else {
      return "unrecognized value data (expected \"text\", dword:, hex: or -)";
    }
    ops_->push_back(std::move(op));
    return {};
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // hex:..., hex(N):..., continued over lines ending in a backslash.
  std::string Hex(std::string_view rest, size_t* i, Op* op) {
    op->type = REG_BINARY;
    if (!rest.empty() && rest.front() == '(') {
      const size_t close = rest.find(')');
      if (close == std::string_view::npos || close == 1 || close > 9) return "malformed hex(type):";
      uint32_t type = 0;
      for (char c : rest.substr(1, close - 1)) {
        int d = HexDigit(c);
        if (d < 0) return "malformed hex(type):";
        type = (type << 4) | static_cast<uint32_t>(d);
      }
      op->type = type;
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return "expected \":\" after hex";
    std::string list(rest.substr(1));
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      if (*i + 1 >= lines_.size() || TrimLeft(lines_[*i + 1]).empty())
        return "the hex data continues past the end of the value";
      list += TrimLeft(lines_[++*i]);
    }
    std::string bytes;
    std::string_view items(list);
    items = TrimLeft(TrimRight(items));
    while (!items.empty()) {
      const size_t comma = items.find(',');
      std::string_view item = TrimLeft(TrimRight(items.substr(0, comma)));
      if (item.empty() || item.size() > 2) return "malformed hex byte \"" + std::string(item) + "\"";
      int v = 0;
      for (char c : item) {
        int d = HexDigit(c);
        if (d < 0) return "malformed hex byte \"" + std::string(item) + "\"";
        v = v * 16 + d;
      }
      bytes += static_cast<char>(v);
      if (comma == std::string_view::npos) break;
      items.remove_prefix(comma + 1);
      if (TrimLeft(items).empty()) break;  // a trailing comma
    }
    const bool text = op->type == REG_SZ || op->type == REG_EXPAND_SZ || op->type == REG_MULTI_SZ;
    if (text && version5_) {
      if (bytes.size() % 2) return "UTF-16 text data with an odd number of bytes";
      bytes = internal::Utf16LeToUtf8(bytes);
    } else if (text) {
      bytes = internal::LegacyToUtf8(bytes);
    }
    op->data = std::move(bytes);
    return {};
  }

  std::vector<std::string_view> lines_;
  std::vector<Op>* ops_;
  Op key_{Op::kKey, 0, {}, {}, REG_NONE, {}, 0};
  bool have_key_ = false;
  bool version5_ = false;
};

// The file's text as UTF-8, whatever its encoding. A UTF-8 mark in front of
// bytes that are not UTF-8 does not let them into the store as they are:
// they are read as any 8-bit file is, so every name and string the store
// holds is text that exports and imports back unchanged.
std::string Decode(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
      static_cast<uint8_t>(bytes[1]) == 0xFE)
    return internal::Utf16LeToUtf8(bytes.substr(2));
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return internal::LegacyToUtf8(bytes);
}

std::string TooLarge() {
  return "the file is larger than " + std::to_string(kMaxRegFileBytes >> 20) + " MiB";
}

LONG Apply(const Op& op) {
  UniqueKey key;
  LONG rc = ERROR_SUCCESS;
  switch (op.kind) {
    case Op::kKey:
      return RegCreateKeyEx(op.root, op.sub, 0, KEY_ALL_ACCESS, key.put());
    case Op::kDeleteKey:
      rc = RegDeleteTree(op.root, op.sub);
      return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
    case Op::kSet:
      rc = RegCreateKeyEx(op.root, op.sub, 0, KEY_ALL_ACCESS, key.put());
      if (rc != ERROR_SUCCESS) return rc;
      return RegSetValueEx(key.get(), op.name, op.type,
                           reinterpret_cast<const uint8_t*>(op.data.data()),
                           static_cast<DWORD>(op.data.size()));
    case Op::kDeleteValue:
      rc = RegOpenKeyEx(op.root, op.sub, 0, KEY_SET_VALUE, key.put());
      if (rc == ERROR_SUCCESS) rc = RegDeleteValue(key.get(), op.name);
      return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
  }
  return ERROR_INVALID_PARAMETER;
}

}  // namespace

const char* RootName(HKEY root) {
  for (const RootAlias& r : kRoots)
    if (r.root == root) return r.name.data();
  return nullptr;
}

bool ParseKeyName(std::string_view text, HKEY* root, std::string* sub_key) {
  const size_t slash = text.find('\\');
  const std::string_view head = text.substr(0, slash);
  for (const RootAlias& r : kRoots) {
    if (qv::text::AsciiEqualsIgnoreCase(head, r.name)) {
      *root = r.root;
      *sub_key = slash == std::string_view::npos ? std::string() : std::string(text.substr(slash + 1));
      return true;
    }
  }
  return false;
}

LONG ExportRegFile(HKEY root, std::string_view sub_key, const std::string& file, RegFormat format,
                   std::string* error) {
  UniqueKey key;
  LONG rc = RegOpenKeyEx(root, sub_key, 0, KEY_READ, key.put());
  if (rc != ERROR_SUCCESS) {
    *error = rc == ERROR_FILE_NOT_FOUND ? "the key does not exist" : ErrorText(rc);
    return rc;
  }
  const char* root_name = RootName(root);
  if (!root_name) return ERROR_INVALID_HANDLE;
  std::string name = root_name;
  std::string_view path = sub_key;
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (!path.empty()) name += "\\" + std::string(path);
  std::string text(format == RegFormat::kVersion5 ? kHeader5 : kHeader4);
  text += "\r\n\r\n";
  rc = ExportKey(key.get(), name, format, &text, error);
  if (rc != ERROR_SUCCESS) {
    if (!LastErrorDetail().empty()) *error += ": " + LastErrorDetail();
    return rc;
  }
  const std::string bytes =
      format == RegFormat::kVersion5 ? "\xFF\xFE" + internal::Utf8ToUtf16Le(text) : text;
  // Whole or not at all: a failed export never leaves half a file.
  const files::Status written = files::WriteWhole(file, bytes);
  if (written.ok()) return ERROR_SUCCESS;
  *error = written.detail();
  return ERROR_ACCESS_DENIED;
}

LONG ImportRegText(std::string_view bytes, std::string* error) {
  if (bytes.size() > kMaxRegFileBytes) {
    *error = TooLarge();
    return ERROR_INVALID_DATA;
  }
  const std::string text = Decode(bytes);
  std::vector<Op> ops;
  Parser parser(text, &ops);
  *error = parser.Parse();
  if (!error->empty()) return ERROR_INVALID_DATA;

  // The batch opens each hive's transaction once, however many lines name it.
  internal::Batch batch;
  for (const Op& op : ops) {
    LONG rc = batch.Add(op.root);
    if (rc != ERROR_SUCCESS) {
      *error = "line " + std::to_string(op.line) + ": " + ErrorText(rc);
      return rc;
    }
  }
  for (const Op& op : ops) {
    LONG rc = Apply(op);
    if (rc != ERROR_SUCCESS) {
      *error = "line " + std::to_string(op.line) + ": " + ErrorText(rc);
      return rc;
    }
  }
  LONG rc = batch.Commit();
  if (rc != ERROR_SUCCESS) *error = ErrorText(rc);
  return rc;
}

LONG ImportRegFile(const std::string& file, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + file + ": " + std::strerror(errno);
    return ERROR_FILE_NOT_FOUND;
  }
  // Read up to one byte past the limit: a file (or pipe) that holds more is
  // refused without reading the rest.
  std::string bytes;
  char chunk[1 << 16];
  LONG rc = ERROR_SUCCESS;
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "cannot read: " + std::string(std::strerror(errno));
      rc = ERROR_INVALID_DATA;
      break;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > kMaxRegFileBytes) {
      *error = TooLarge();
      rc = ERROR_INVALID_DATA;
      break;
    }
  }
  ::close(fd);
  if (rc == ERROR_SUCCESS) rc = ImportRegText(bytes, error);
  if (rc != ERROR_SUCCESS) *error = file + ": " + *error;
  return rc;
}

}  // namespace registry
