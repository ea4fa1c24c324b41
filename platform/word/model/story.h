// A story: the paragraphs of one flow of text (the main text, or one
// header or footer), and the editing operations on it.
//
// A paragraph holds runs of equally formatted characters and ends with its
// paragraph mark, which carries the paragraph's style and formatting and a
// character format of its own (what an empty paragraph shows). Positions
// count characters within a paragraph: special characters are stored in the
// text (tab, line break U+000B, page break U+000C, column break U+000E),
// and an inline object (a field, a picture, a table of contents) is one
// character, U+FFFC, in a run of its own.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/format.h"
#include "model/objects.h"
#include "model/styles.h"

namespace word::model {

inline constexpr char32_t kTab = U'\t';
inline constexpr char32_t kLineBreak = U'\x0B';
inline constexpr char32_t kPageBreak = U'\x0C';
inline constexpr char32_t kColumnBreak = U'\x0E';
inline constexpr char32_t kParagraphMark = U'\r';  // how a mark reads in text
inline constexpr char32_t kObjectChar = U'\uFFFC';

struct Run {
  CharFormat format;
  std::u32string text;
  std::shared_ptr<const InlineObject> object;  // set: text is one kObjectChar
};

struct Paragraph {
  int style = kStyleNormal;
  ParaFormat format;
  std::vector<Run> runs;
  CharFormat mark;
  bool ends_section = false;  // the mark is a section break (main text only)

  size_t length() const;  // characters, without the mark
  std::u32string Text() const;
  bool HasVisibleText() const;  // anything but spaces and breaks
};

// A place between two characters: offset 0 is before the first character of
// the paragraph, offset length() before its mark.
struct Pos {
  size_t para = 0;
  size_t offset = 0;
  auto operator<=>(const Pos&) const = default;
};

class Story {
 public:
  Story();  // one empty paragraph

  std::vector<Paragraph>& paragraphs() { return paragraphs_; }
  const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
  Paragraph& at(size_t i) { return paragraphs_[i]; }
  const Paragraph& at(size_t i) const { return paragraphs_[i]; }
  size_t size() const { return paragraphs_.size(); }

  Pos Start() const { return {0, 0}; }
  Pos End() const;  // before the last paragraph mark

  // The character after `p` (kParagraphMark at the end of a paragraph); 0
  // at the end of the story.
  char32_t CharAfter(Pos p) const;
  // The run holding the character after `p`, or nullptr at a mark.
  const Run* RunAfter(Pos p) const;
  // One character forward or back across paragraph marks; false at the ends.
  bool Next(Pos* p) const;
  bool Prev(Pos* p) const;

  // Characters from `a` to `b`; each mark crossed reads as kParagraphMark.
  std::u32string Text(Pos a, Pos b) const;
  // Absolute character index of `p` (each mark counts one) and back.
  size_t Index(Pos p) const;
  Pos FromIndex(size_t index) const;

  // Inserts text formatted with `format` at `at`; returns the position
  // behind it. The text must not hold paragraph marks.
  Pos InsertText(Pos at, std::u32string_view text, const CharFormat& format);
  // Inserts an inline object (one character) at `at`.
  Pos InsertObject(Pos at, std::shared_ptr<const InlineObject> object, const CharFormat& format);
  // Ends the paragraph at `at` with a new mark formatted `mark`: the text
  // behind `at` moves to a new paragraph, which keeps the old mark (and so
  // the section break, if any) and a copy of the style and formatting.
  // Returns the start of the new paragraph.
  Pos SplitParagraph(Pos at, const CharFormat& mark);
  // Removes the characters from `a` to `b`. When marks are removed the
  // paragraphs join; the joined paragraph keeps the last mark, and the
  // style and formatting of the first paragraph when `keep_first` (and it
  // had text), else those of the last.
  void Delete(Pos a, Pos b, bool keep_first);

  // Calls `change` on the format of every run from `a` to `b` (runs split
  // at the ends) and on every paragraph mark in between.
  void FormatChars(Pos a, Pos b, const std::function<void(CharFormat&)>& change);
  // Calls `visit` for every run piece and mark from `a` to `b` with the
  // paragraph it belongs to.
  void VisitChars(Pos a, Pos b,
                  const std::function<void(const Paragraph&, const CharFormat&)>& visit) const;

  // The format of the character before `p` in its paragraph, else the first
  // one after it, else the paragraph's mark: what text typed at `p` gets.
  CharFormat FormatAt(Pos p) const;

 private:
  // Splits the run holding `offset` so that a run starts there; returns the
  // index of that run (runs.size() at the end).
  static size_t SplitAt(Paragraph& para, size_t offset);
  static void Merge(Paragraph& para);

  std::vector<Paragraph> paragraphs_;
};

}  // namespace word::model
