// Where a line ends, as LibreOffice's text layout decides.
//
// LibreOffice fills a line until a character no longer fits (the "cut")
// and then asks where the line may end, with rules that differ from a
// plain Unicode line breaker in ways that move text between lines (each
// found by laying out small documents in LibreOffice and reading the lines
// back from its PDF; the unit tests hold those documents' texts):
//   - the break opportunities are Unicode's, except that a hyphen-minus
//     allows a break after it also before a digit and at the start of a
//     word ("SKU-|339810", "1-|2", " -|5"), where the Unicode rules keep it
//     with what follows;
//   - a space at the cut ends the line there, whatever follows it (" |)",
//     " |!"): the spaces hang into the margin;
//   - a break right after a slash (also when the first character that
//     does not fit follows the slash) moves back to whitespace at most 66
//     characters before it, if there is any: a short path or URL in a
//     sentence moves to the next line whole, and when that whitespace is
//     before the line's start, the line is cut at the margin; a longer
//     one, or one that opens the paragraph, breaks at its slashes;
//   - when the line holds no opportunity at all, the word is cut between
//     characters where it reaches the margin.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace word::layout {

class LineBreaker {
 public:
  // `text` must outlive the breaker.
  explicit LineBreaker(std::u32string_view text);

  // The end of a line that begins at `start` when the character at `cut`
  // (start <= cut < size) is the first one that does not fit: a position
  // in (start, size]. Spaces before the end hang in the margin.
  size_t LineEnd(size_t start, size_t cut) const;

  // Whether a line may end at `pos` (0 < pos <= size) by the break rules.
  bool IsOpportunity(size_t pos) const { return pos < opportunity_.size() && opportunity_[pos]; }

 private:
  std::u32string_view text_;
  std::vector<bool> opportunity_;  // [i]: a line may end after text_[i - 1]
};

// Characters that take no room at the end of a line.
bool IsHangingSpace(char32_t c);

// The room LibreOffice leaves between `prev` and `c` when one is an
// ideograph, kana or Hangul and the other a letter or digit of another
// script ("aa服", "服务xx", "12服"): a fifth of `prev_size`, the size of
// the text before. None beside spaces or punctuation ("aa 服", "服务.x").
double AutospaceBefore(char32_t prev, char32_t c, double prev_size);

}  // namespace word::layout
