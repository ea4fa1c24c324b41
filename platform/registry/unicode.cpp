#include "registry/unicode.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

namespace registry::internal {

std::string FoldCase(std::string_view utf8) {
  // Simple (one character to one character) folding, as the Windows
  // registry compares names: "Straße" and "STRASSE" stay different names.
  std::string out;
  out.reserve(utf8.size());
  int32_t i = 0;
  const int32_t n = static_cast<int32_t>(utf8.size());
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(utf8[static_cast<size_t>(i)]);
    if (b < 0x80) {  // ASCII, the common case
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
      ++i;
      continue;
    }
    const int32_t at = i;
    UChar32 c;
    U8_NEXT(utf8.data(), i, n, c);
    if (c < 0) {  // not UTF-8: the bytes stay as they are
      out.append(utf8.substr(static_cast<size_t>(at), static_cast<size_t>(i - at)));
      continue;
    }
    c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    char buf[4];
    int32_t len = 0;
    U8_APPEND_UNSAFE(buf, len, c);
    out.append(buf, static_cast<size_t>(len));
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  int32_t i = 0;
  const int32_t n = static_cast<int32_t>(bytes.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(bytes.data(), i, n, c);
    if (c < 0) return false;
  }
  return true;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  int32_t i = 0;
  const int32_t n = static_cast<int32_t>(utf8.size());
  auto put = [&out](uint16_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  while (i < n) {
    UChar32 c;
    U8_NEXT(utf8.data(), i, n, c);
    if (c < 0) c = 0xFFFD;
    if (c >= 0x10000) {
      put(static_cast<uint16_t>(U16_LEAD(c)));
      put(static_cast<uint16_t>(U16_TRAIL(c)));
    } else {
      put(static_cast<uint16_t>(c));
    }
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view utf16le) {
  std::vector<UChar> units(utf16le.size() / 2);
  for (size_t k = 0; k < units.size(); ++k)
    units[k] = static_cast<UChar>(static_cast<uint8_t>(utf16le[2 * k]) |
                                  (static_cast<uint8_t>(utf16le[2 * k + 1]) << 8));
  std::string out;
  out.reserve(units.size());
  int32_t i = 0;
  const int32_t n = static_cast<int32_t>(units.size());
  while (i < n) {
    UChar32 c;
    U16_NEXT(units.data(), i, n, c);
    if (U_IS_SURROGATE(c)) c = 0xFFFD;
    char buf[4];
    int32_t len = 0;
    U8_APPEND_UNSAFE(buf, len, c);
    out.append(buf, static_cast<size_t>(len));
  }
  return out;
}

std::string LegacyToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(ucnv_open("windows-1252", &status),
                                                         ucnv_close);
  if (U_FAILURE(status)) return std::string(bytes);
  std::vector<UChar> units(bytes.size() + 1);
  int32_t n = ucnv_toUChars(cnv.get(), units.data(), static_cast<int32_t>(units.size()),
                            bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return std::string(bytes);
  std::string le;
  le.reserve(static_cast<size_t>(n) * 2);
  for (int32_t k = 0; k < n; ++k) {
    le.push_back(static_cast<char>(units[static_cast<size_t>(k)] & 0xFF));
    le.push_back(static_cast<char>(units[static_cast<size_t>(k)] >> 8));
  }
  return Utf16LeToUtf8(le);
}

}  // namespace registry::internal
