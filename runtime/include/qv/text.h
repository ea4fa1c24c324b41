// Text helpers shared by the libraries.
//
// Text is UTF-8 std::string everywhere. Where the documentation counts
// characters (cuts to n characters, trims, positions) it counts Unicode code
// points; these helpers do that counting. Invalid UTF-8 bytes count as one
// character each and decode to U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "qv/export.h"

namespace qv::text {

// Decodes the code point at s[*pos] and advances *pos past it.
QV_EXPORT char32_t NextCodePoint(std::string_view s, size_t* pos);

QV_EXPORT void AppendUtf8(std::string* out, char32_t cp);
QV_EXPORT std::u32string ToUtf32(std::string_view s);
QV_EXPORT std::string ToUtf8(std::u32string_view s);

// Number of characters (code points) in s.
QV_EXPORT size_t Length(std::string_view s);
// The first n characters of s (all of s when it is shorter).
QV_EXPORT std::string Left(std::string_view s, size_t n);

// ASCII-only case mapping and comparison, for names that match "without
// regard to ASCII case" (member names, programmatic names).
QV_EXPORT std::string AsciiLower(std::string_view s);
QV_EXPORT std::string AsciiUpper(std::string_view s);
QV_EXPORT bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b);

// `s` without the leading and trailing characters found in `blanks`. The
// default removes spaces only, as the host languages' Trim does.
QV_EXPORT std::string_view Trim(std::string_view s, std::string_view blanks = " ");

// Percent-encodes every byte except unreserved characters (RFC 3986) and
// those in `keep`, for a value put into a query or a path of a URL.
QV_EXPORT std::string PercentEncode(std::string_view value, std::string_view keep = {});

}  // namespace qv::text
