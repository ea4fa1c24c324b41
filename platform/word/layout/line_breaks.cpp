#include "layout/line_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace word::layout {

namespace {

// ICU's line iterator for the Unicode rules. An iterator holds the text it
// works on, so callers take the lock for as long as they use it. (One shared
// iterator rather than one per thread: thread-local objects with destructors
// in a library that is loaded and unloaded at run time are a known source of
// trouble for tools that walk thread storage, the leak checker among them.)
struct SharedLineIterator {
  std::mutex mu;
  std::unique_ptr<icu::BreakIterator> iterator;
};

SharedLineIterator& UnicodeLineIterator() {
  static SharedLineIterator* shared = [] {
    auto* s = new SharedLineIterator;  // lives as long as the process
    UErrorCode status = U_ZERO_ERROR;
    s->iterator.reset(icu::BreakIterator::createLineInstance(icu::Locale::getUS(), status));
    if (U_FAILURE(status)) s->iterator.reset();
    return s;
  }();
  return *shared;
}

// How far back a break after a slash looks for whitespace.
constexpr size_t kOverlyLongPath = 66;

}  // namespace

bool IsHangingSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }

namespace {

bool IsAsianLetter(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3041 && c <= 0x30FF) || (c >= 0x3131 && c <= 0x318F) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsOtherLetterOrDigit(char32_t c) { return !IsAsianLetter(c) && u_isalnum(static_cast<UChar32>(c)); }

}  // namespace

double AutospaceBefore(char32_t prev, char32_t c, double prev_size) {
  const bool change = (IsAsianLetter(prev) && IsOtherLetterOrDigit(c)) ||
                      (IsOtherLetterOrDigit(prev) && IsAsianLetter(c));
  return change ? prev_size / 5 : 0;
}

LineBreaker::LineBreaker(std::u32string_view text) : text_(text), opportunity_(text.size() + 1, false) {
  const size_t n = text.size();
  if (n == 0) return;
  opportunity_[n] = true;
  SharedLineIterator& shared = UnicodeLineIterator();
  std::lock_guard lock(shared.mu);
  if (icu::BreakIterator* it = shared.iterator.get()) {
    icu::UnicodeString u;
    std::vector<size_t> index_of;  // UTF-16 index -> character index
    index_of.reserve(n + 1);
    for (size_t i = 0; i < n; ++i) {
      const int32_t before = u.length();
      u.append(static_cast<UChar32>(text[i]));
      for (int32_t k = before; k < u.length(); ++k) index_of.push_back(i);
    }
    index_of.push_back(n);
    it->setText(u);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
      opportunity_[index_of[static_cast<size_t>(p)]] = true;
  }
  for (size_t i = 0; i + 1 < n; ++i)
    if (text[i] == U'-' && u_isalnum(static_cast<UChar32>(text[i + 1]))) opportunity_[i + 1] = true;
}

size_t LineBreaker::LineEnd(size_t start, size_t cut) const {
  const size_t n = text_.size();
  if (cut >= n) return n;
  if (text_[cut] == U' ') {
    while (cut < n && text_[cut] == U' ') ++cut;
    return cut;
  }
  size_t end = 0;
  if (opportunity_[cut] && text_[cut - 1] != U'/') {
    end = cut;
  } else {
    for (size_t p = cut; p-- > 1;)
      if (opportunity_[p]) {
        end = p;
        break;
      }
    // A break after a slash moves back to whitespace at most 66
    // characters before it, keeping a short path or URL whole; a longer
    // one breaks at the slash.
    if (end > 0 && text_[end - 1] == U'/') {
      for (size_t w = end - 1; w-- > 0 && end - w <= kOverlyLongPath;)
        if (u_isWhitespace(static_cast<UChar32>(text_[w]))) {
          end = w + 1;
          break;
        }
    }
  }
  if (end > start) return end;
  return cut > start ? cut : start + 1;  // no opportunity: cut the word
}

}  // namespace word::layout
