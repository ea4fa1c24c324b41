// The selection of a document window: one insertion point (or a selected
// stretch) in one story, and the character formatting that text typed there
// gets. Everything a person does by typing goes through it, and it behaves
// as a word processor's does:
//
// - Typed text takes the insertion point's formatting and the insertion
//   point moves behind it. Formatting set while nothing is selected changes
//   the insertion point's formatting (and the mark of an empty paragraph).
// - A new paragraph mark ends the paragraph; at the end of a paragraph whose
//   style names another following style (a heading's is Normal), the new
//   paragraph takes that style without the old one's direct formatting;
//   otherwise it copies style and formatting.
// - Applying a paragraph style replaces the paragraph's direct paragraph
//   formatting and drops each direct character property that covers more
//   than half of the paragraph's text (the mark, for an empty paragraph).
//   The insertion point keeps what was set on it since it last moved or
//   typed (bold switched on before the style, say), except a value that
//   only restated the old style's; the rest of its formatting follows the
//   text it stands in.
// - Moving by words counts units as word_units.h describes. Without a line
//   layout, a "line" is the paragraph: HomeKey and EndKey by line go to the
//   start and the end of the paragraph's text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "model/document.h"

namespace word::model {

// Movement units and break kinds (the automation numbers).
inline constexpr int kUnitCharacter = 1;
inline constexpr int kUnitWord = 2;
inline constexpr int kUnitParagraph = 4;
inline constexpr int kUnitLine = 5;
inline constexpr int kUnitStory = 6;

inline constexpr int kBreakSectionNextPage = 2;
inline constexpr int kBreakSectionContinuous = 3;
inline constexpr int kBreakSectionEvenPage = 4;
inline constexpr int kBreakSectionOddPage = 5;
inline constexpr int kBreakLine = 6;
inline constexpr int kBreakPage = 7;
inline constexpr int kBreakColumn = 8;
inline constexpr int kBreakTextWrapping = 11;

// Paragraphs the stretch from `a` to `b` touches: [first, last]. A stretch
// that reaches just past a mark does not touch the next paragraph.
std::pair<size_t, size_t> ParagraphSpan(Pos a, Pos b);

// The value of a resolved character property over the characters (and
// marks) from `a` to `b`, or nullopt when it differs between them.
template <class T>
std::optional<T> CharValue(const Story& story, const StyleSheet& styles, Pos a, Pos b,
                           T ResolvedChar::*member) {
  std::optional<T> value;
  bool mixed = false;
  story.VisitChars(a, b, [&](const Paragraph& para, const CharFormat& f) {
    T v = Resolve(styles.Get(para.style).chars, f).*member;
    if (!value) value = v;
    else if (!(*value == v)) mixed = true;
  });
  if (mixed) return std::nullopt;
  return value;
}

class Selection {
 public:
  explicit Selection(Document* doc);

  Document& document() { return *doc_; }
  const std::shared_ptr<Story>& story() const { return story_; }
  Story& text() { return *story_; }
  const Story& text() const { return *story_; }
  bool in_main_story() const { return story_ == doc_->body_ptr(); }

  Pos anchor() const { return anchor_; }
  Pos active() const { return active_; }
  Pos start() const { return std::min(anchor_, active_); }
  Pos end() const { return std::max(anchor_, active_); }
  bool collapsed() const { return anchor_ == active_; }

  // Collapses at `p` of the current story (or of `story`), taking the
  // formatting found there.
  void MoveTo(Pos p);
  void MoveTo(std::shared_ptr<Story> story, Pos p);
  // Selects from `a` to `b`, the active end at `b`.
  void Select(Pos a, Pos b);
  // Collapses at `p`, keeping the insertion point's formatting (text was
  // inserted at the selection by other means, and carries what was set on
  // the insertion point).
  void Place(Pos p) {
    anchor_ = active_ = p;
    pending_ = CharFormat{};
  }
  // Keeps the selection where it is after `count` characters were inserted
  // at `at` by someone else (a range): positions at or behind move along.
  void ShiftForInsert(Pos at, size_t count);

  // --- typing ---
  // Text with "\r", "\n" or "\r\n" begins new paragraphs; tab, U+000B (line
  // break) and U+000C (page break) are kept; other control characters are
  // dropped.
  void TypeText(std::u32string_view text);
  void TypeParagraph();
  void TypeBackspace();
  // False for a kind that is not a break (or a section break outside the
  // main text).
  bool InsertBreak(int kind);
  void InsertObject(std::shared_ptr<const InlineObject> object);
  // Removes the selected stretch and collapses; false when nothing was
  // selected.
  bool DeleteSelection();

  // --- formatting ---
  // The insertion point's own formatting (what typing uses).
  const CharFormat& insertion_format() const { return ip_; }
  // The part of it set on the collapsed insertion point since it last moved
  // or typed: what no text carries yet.
  const CharFormat& pending_format() const { return pending_; }
  // Puts back an insertion point's formatting saved from these two (the
  // selection returning to where it was).
  void RestoreFormat(const CharFormat& format, const CharFormat& pending) {
    ip_ = format;
    pending_ = pending;
  }
  void FormatChars(const std::function<void(CharFormat&)>& change);
  // The value of a resolved character property over the selection, or
  // nullopt when it differs between characters.
  template <class T>
  std::optional<T> CharValue(T ResolvedChar::*member) const;

  // Paragraphs the selection touches: [first, last].
  std::pair<size_t, size_t> ParagraphSpan() const { return model::ParagraphSpan(start(), end()); }
  void FormatParagraphs(const std::function<void(Paragraph&)>& change);
  void ApplyStyle(int number);

  // --- moving ---
  // Each returns the number of units (or characters, for the keys) moved.
  int32_t MoveLeft(int unit, int32_t count, bool extend) { return Move(unit, count, extend, true); }
  int32_t MoveRight(int unit, int32_t count, bool extend) {
    return Move(unit, count, extend, false);
  }
  int32_t HomeKey(int unit, bool extend);
  int32_t EndKey(int unit, bool extend);

 private:
  int32_t Move(int unit, int32_t count, bool extend, bool left);
  void ClearDirectChars(size_t para, const ResolvedChar& old_style);

  Document* doc_;
  std::shared_ptr<Story> story_;
  Pos anchor_, active_;
  CharFormat ip_;
  CharFormat pending_;  // the properties of ip_ set since the last move or typing
};

template <class T>
std::optional<T> Selection::CharValue(T ResolvedChar::*member) const {
  const StyleSheet& styles = doc_->styles();
  if (collapsed()) {
    const Paragraph& para = story_->at(active_.para);
    return Resolve(styles.Get(para.style).chars, ip_).*member;
  }
  return model::CharValue(*story_, styles, start(), end(), member);
}

}  // namespace word::model
