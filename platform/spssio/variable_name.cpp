#include "spssio/variable_name.h"

#include <unicode/uchar.h>

#include <array>

#include "qv/text.h"
#include "spssio/spssio.h"

namespace spssio {

namespace {

bool IsReservedWord(std::string_view name) {
  static constexpr std::array<std::string_view, 13> kReserved = {
      "ALL", "AND", "BY", "EQ", "GE", "GT", "LE", "LT", "NE", "NOT", "OR", "TO", "WITH"};
  for (std::string_view word : kReserved) {
    if (qv::text::AsciiEqualsIgnoreCase(name, word)) return true;
  }
  return false;
}

// Decodes one code point strictly: -1 for bytes that are not UTF-8.
int32_t NextStrict(std::string_view s, size_t* pos) {
  const size_t start = *pos;
  const char32_t cp = qv::text::NextCodePoint(s, pos);
  // NextCodePoint turns each invalid byte into U+FFFD; a real U+FFFD takes
  // three bytes.
  if (cp == 0xFFFD && *pos - start != 3) return -1;
  return static_cast<int32_t>(cp);
}

}  // namespace

bool IsValidVariableName(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxNameBytes)) return false;
  if (name.back() == '.' || IsReservedWord(name)) return false;
  size_t pos = 0;
  bool first = true;
  while (pos < name.size()) {
    const int32_t c = NextStrict(name, &pos);
    if (c < 0) return false;
    const bool ok = first ? (c == '@' || u_isalpha(c))
                          : (u_isalnum(c) || c == '.' || c == '_' || c == '@' || c == '#' ||
                             c == '$' || u_hasBinaryProperty(c, UCHAR_ID_CONTINUE));
    if (!ok) return false;
    first = false;
  }
  return true;
}

std::string FoldName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t pos = 0;
  while (pos < name.size()) {
    const unsigned char b = static_cast<unsigned char>(name[pos]);
    if (b < 0x80) {
      out.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : static_cast<char>(b));
      ++pos;
      continue;
    }
    const size_t start = pos;
    const int32_t c = NextStrict(name, &pos);
    if (c < 0) {
      out.append(name.substr(start, pos - start));  // kept as it is
      continue;
    }
    qv::text::AppendUtf8(&out, static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
  }
  return out;
}

}  // namespace spssio
