#include "model/word_units.h"

#include <unicode/uchar.h>

namespace word::model {

namespace {

enum class Kind { kSpace, kWord, kPunct, kSingle, kNone };

Kind Classify(char32_t c) {
  if (c == 0) return Kind::kNone;
  if (c == U' ' || c == U'\u00A0' || c == U'\u3000') return Kind::kSpace;
  if (c == kParagraphMark || c == kTab || c == kLineBreak || c == kPageBreak ||
      c == kColumnBreak || c == kObjectChar)
    return Kind::kSingle;
  if (u_isalnum(static_cast<UChar32>(c)) || c == U'_') return Kind::kWord;
  return Kind::kPunct;
}

bool IsApostrophe(char32_t c) { return c == U'\'' || c == U'\u2019'; }

// The kind of the character before `p`, with an apostrophe between two
// word characters counted as a word character.
Kind KindBefore(const Story& story, Pos p) {
  Pos q = p;
  if (!story.Prev(&q)) return Kind::kNone;
  const char32_t c = story.CharAfter(q);
  if (IsApostrophe(c)) {
    Pos before = q;
    if (story.Prev(&before) && Classify(story.CharAfter(before)) == Kind::kWord &&
        Classify(story.CharAfter(p)) == Kind::kWord)
      return Kind::kWord;
  }
  return Classify(c);
}

Kind KindAfter(const Story& story, Pos p) {
  const char32_t c = story.CharAfter(p);
  if (IsApostrophe(c)) {
    Pos next = p;
    if (story.Next(&next) && Classify(story.CharAfter(next)) == Kind::kWord &&
        KindBefore(story, p) == Kind::kWord)
      return Kind::kWord;
  }
  return Classify(c);
}

}  // namespace

Pos PreviousUnitStart(const Story& story, Pos p) {
  // Trailing spaces belong to the unit before them.
  bool skipped = false;
  while (KindBefore(story, p) == Kind::kSpace) {
    story.Prev(&p);
    skipped = true;
  }
  const Kind kind = KindBefore(story, p);
  if (kind == Kind::kNone || (skipped && kind == Kind::kSingle)) return p;
  if (kind == Kind::kSingle) {
    story.Prev(&p);
    return p;
  }
  while (KindBefore(story, p) == kind) story.Prev(&p);
  return p;
}

Pos NextUnitStart(const Story& story, Pos p) {
  const Kind kind = KindAfter(story, p);
  switch (kind) {
    case Kind::kNone: return p;
    case Kind::kSingle: story.Next(&p); return p;
    case Kind::kSpace: break;
    default:
      while (KindAfter(story, p) == kind) story.Next(&p);
      break;
  }
  while (KindAfter(story, p) == Kind::kSpace) story.Next(&p);
  return p;
}

}  // namespace word::model
