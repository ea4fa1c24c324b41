// Unicode services of the registry store, on ICU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace registry::internal {

// The form names are compared in: simple Unicode case folding of UTF-8
// text, character by character. Bytes that are not UTF-8 are kept.
std::string FoldCase(std::string_view utf8);

bool IsValidUtf8(std::string_view bytes);

// UTF-8 to UTF-16LE bytes and back. Invalid input becomes U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8);
std::string Utf16LeToUtf8(std::string_view utf16le);

// Text of unknown origin: kept when it is valid UTF-8, otherwise read as
// Windows-1252 (what Windows programs write as "ANSI" text).
std::string LegacyToUtf8(std::string_view bytes);

}  // namespace registry::internal
