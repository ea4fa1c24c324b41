#include <gtest/gtest.h>

#include <optional>

#include "model/document.h"
#include "model/selection.h"
#include "model/shading.h"
#include "qv/text.h"

namespace word::model {
namespace {

std::u32string U(std::string_view s) { return qv::text::ToUtf32(s); }
std::string S(std::u32string_view s) { return qv::text::ToUtf8(s); }

struct Fixture {
  Document doc;
  Selection sel{&doc};
  std::string Selected() const { return S(sel.text().Text(sel.start(), sel.end())); }
  std::string All() const { return S(doc.body().Text(doc.body().Start(), doc.body().End())); }
};

TEST(WordUnitsTest, MoveLeftByWordsExtendsOverWordUnits) {
  struct Case {
    std::string before;  // a paragraph before the label, if any
    std::string label;
    int count;
    std::string selected;
    int moved;
  };
  const Case cases[] = {
      {"", "one two three four five six", 4, "three four five six", 4},
      {"Foo bar", "Very good", 4, "bar\rVery good", 4},  // reaches back over the mark
      {"", "Comments/Notes:", 4, "Comments/Notes:", 4},
      {"Intro", "Preferred Response:", 4, "\rPreferred Response:", 4},
      {"", "Comments/Notes for \"Q1\":", 4, "for \"Q1\":", 4},
      {"", "  lead", 2, "  lead", 2},  // leading spaces are a unit of their own
      {"", "don't stop", 2, "don't stop", 2},
      {"", "a\tb", 2, "\tb", 2},
      {"", "Wait... now", 2, "... now", 2},
      {"", "two words", 5, "two words", 2},  // stops at the start of the story
  };
  for (const Case& c : cases) {
    Fixture f;
    if (!c.before.empty()) {
      f.sel.TypeText(U(c.before));
      f.sel.TypeParagraph();
    }
    f.sel.TypeText(U(c.label));
    EXPECT_EQ(f.sel.MoveLeft(kUnitWord, c.count, true), c.moved) << c.label;
    EXPECT_EQ(f.Selected(), c.selected) << c.label;
  }
}

TEST(WordUnitsTest, MoveRightStopsAtUnitStarts) {
  Fixture f;
  f.sel.TypeText(U("Hello, big world"));
  f.sel.HomeKey(kUnitStory, false);
  EXPECT_EQ(f.sel.MoveRight(kUnitWord, 2, true), 2);
  EXPECT_EQ(f.Selected(), "Hello, ");
}

TEST(SelectionTest, TypingAndBackspaceEditTheStory) {
  struct Case {
    const char* name;
    void (*edit)(Selection&);
    std::string text;
    size_t paragraphs;
  };
  const Case cases[] = {
      {"type", [](Selection& s) { s.TypeText(U("abc")); }, "abc", 1},
      {"line ends begin paragraphs",
       [](Selection& s) { s.TypeText(U("a\r\nb\nc\rd")); }, "a\rb\rc\rd", 4},
      {"control characters dropped, tab and page break kept",
       [](Selection& s) { s.TypeText(U("a\x01\tb\x0c" "c")); }, "a\tb\x0c" "c", 1},
      {"backspace a character",
       [](Selection& s) {
         s.TypeText(U("abc"));
         s.TypeBackspace();
       },
       "ab", 1},
      {"backspace a paragraph mark joins",
       [](Selection& s) {
         s.TypeText(U("ab"));
         s.TypeParagraph();
         s.TypeBackspace();
         s.TypeText(U("cd"));
       },
       "abcd", 1},
      {"backspace at the start does nothing", [](Selection& s) { s.TypeBackspace(); }, "", 1},
      {"typing replaces a selection",
       [](Selection& s) {
         s.TypeText(U("one two"));
         s.MoveLeft(kUnitWord, 1, true);
         s.TypeText(U("three"));
       },
       "one three", 1},
      {"typing in the middle",
       [](Selection& s) {
         s.TypeText(U("ac"));
         s.MoveLeft(kUnitCharacter, 1, false);
         s.TypeText(U("b"));
       },
       "abc", 1},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.edit(f.sel);
    EXPECT_EQ(f.All(), c.text) << c.name;
    EXPECT_EQ(f.doc.body().size(), c.paragraphs) << c.name;
  }
}

TEST(SelectionTest, NewParagraphTakesTheFollowingStyle) {
  Fixture f;
  f.sel.TypeText(U("Heading"));
  f.sel.ApplyStyle(HeadingStyle(1));
  f.sel.FormatParagraphs([](Paragraph& p) { p.format.shading_texture = 100; });
  f.sel.TypeParagraph();
  EXPECT_EQ(f.doc.body().at(1).style, kStyleNormal);
  EXPECT_FALSE(f.doc.body().at(1).format.shading_texture);

  // Splitting inside the heading keeps the style on both sides.
  f.sel.MoveTo({0, 3});
  f.sel.TypeParagraph();
  EXPECT_EQ(f.doc.body().at(0).style, HeadingStyle(1));
  EXPECT_EQ(f.doc.body().at(1).style, HeadingStyle(1));

  // A style that follows itself carries direct formatting along.
  Fixture g;
  g.sel.FormatParagraphs([](Paragraph& p) { p.format.alignment = kAlignCenter; });
  g.sel.TypeText(U("centred"));
  g.sel.TypeParagraph();
  EXPECT_EQ(g.doc.body().at(1).format.alignment, kAlignCenter);
}

TEST(SelectionTest, BackspaceKeepsTheFirstParagraphsStyle) {
  Fixture f;
  f.sel.TypeText(U("Title"));
  f.sel.ApplyStyle(HeadingStyle(2));
  f.sel.TypeParagraph();  // an empty Normal paragraph
  f.sel.TypeBackspace();
  ASSERT_EQ(f.doc.body().size(), 1u);
  EXPECT_EQ(f.doc.body().at(0).style, HeadingStyle(2));
}

TEST(SelectionTest, StyleDropsCharacterFormattingOverHalfTheParagraph) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> pieces;  // text, bold
    bool bold_kept;
  };
  const Case cases[] = {
      {"all bold", {{"Title", true}}, false},
      {"a bold word", {{"a ", false}, {"bold", true}, {" sentence here", false}}, true},
      {"empty paragraph with a bold mark", {}, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.sel.FormatChars([](CharFormat& x) { x.bold = true; });
    for (const auto& [text, bold] : c.pieces) {
      const bool b = bold;
      f.sel.FormatChars([b](CharFormat& x) {
        if (b) x.bold = true;
        else x.bold.reset();
      });
      f.sel.TypeText(U(text));
    }
    f.sel.FormatChars([](CharFormat& x) { x.bold = true; });
    f.sel.ApplyStyle(kStyleNormal);
    bool any_bold = f.doc.body().at(0).mark.bold.value_or(false);
    for (const model::Run& r : f.doc.body().at(0).runs) any_bold |= r.format.bold.value_or(false);
    EXPECT_EQ(any_bold, c.bold_kept) << c.name;
  }
}

TEST(SelectionTest, StyleKeepsWhatWasSetOnTheInsertionPoint) {
  struct Case {
    const char* name;
    void (*before)(Selection&);  // what happens before the style is applied
    int style;
    std::optional<bool> bold;    // the insertion point's direct bold after it
    std::optional<double> size;
  };
  const Case cases[] = {
      {"bold switched on in an empty paragraph",
       [](Selection& s) { s.FormatChars([](CharFormat& f) { f.bold = true; }); }, kStyleList2,
       true, std::nullopt},
      {"bold switched on behind plain text",
       [](Selection& s) {
         s.TypeText(U("Answer "));
         s.FormatChars([](CharFormat& f) { f.bold = true; });
       },
       kStyleList2, true, std::nullopt},
      {"carried over a paragraph mark",
       [](Selection& s) {
         s.FormatChars([](CharFormat& f) { f.bold = true; });
         s.TypeParagraph();
       },
       kStyleList2, true, std::nullopt},
      {"bold switched off only restated Normal: a heading's own bold applies",
       [](Selection& s) { s.FormatChars([](CharFormat& f) { f.bold = false; }); }, HeadingStyle(4),
       std::nullopt, std::nullopt},
      {"formatting typed into the text follows the text",
       [](Selection& s) {
         s.FormatChars([](CharFormat& f) { f.size = 18; });
         s.TypeText(U(" "));
       },
       kStyleNormal, std::nullopt, std::nullopt},
      {"a move forgets what was set",
       [](Selection& s) {
         s.TypeText(U("ab"));
         s.FormatChars([](CharFormat& f) { f.bold = true; });
         s.MoveLeft(kUnitCharacter, 1, false);
       },
       kStyleList2, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.before(f.sel);
    f.sel.ApplyStyle(c.style);
    EXPECT_EQ(f.sel.insertion_format().bold, c.bold) << c.name;
    EXPECT_EQ(f.sel.insertion_format().size, c.size) << c.name;
  }
}

TEST(SelectionTest, SectionBreaksMakeAndJoinSections) {
  Fixture f;
  f.sel.TypeText(U("one"));
  ASSERT_TRUE(f.sel.InsertBreak(kBreakSectionNextPage));
  f.sel.TypeText(U("two"));
  ASSERT_TRUE(f.sel.InsertBreak(kBreakSectionContinuous));
  f.sel.TypeText(U("three"));
  ASSERT_EQ(f.doc.sections().size(), 3u);
  EXPECT_EQ(f.doc.SectionStart(1), 1u);
  EXPECT_EQ(f.doc.SectionStart(2), 2u);
  EXPECT_EQ(f.doc.sections()[2].start, kSectionContinuous);
  EXPECT_TRUE(f.doc.sections()[1].header.linked);
  EXPECT_FALSE(f.doc.sections()[0].header.linked);

  // Backspace at the start of section 3 removes the break before it: the
  // joined section keeps the later section's properties.
  f.sel.MoveTo({2, 0});
  f.sel.TypeBackspace();
  ASSERT_EQ(f.doc.sections().size(), 2u);
  EXPECT_EQ(f.doc.sections()[1].start, kSectionContinuous);
  EXPECT_EQ(f.All(), "one\rtwothree");

  // A page break is a character; a section break in a header is refused.
  ASSERT_TRUE(f.sel.InsertBreak(kBreakPage));
  EXPECT_EQ(f.All(), "one\rtwo\x0cthree");
  f.sel.MoveTo(f.doc.HeaderStory(0, false), {0, 0});
  EXPECT_FALSE(f.sel.InsertBreak(kBreakSectionNextPage));
  EXPECT_FALSE(f.sel.InsertBreak(99));
}

TEST(DocumentTest, HeadersLinkToThePreviousSection) {
  Fixture f;
  f.sel.InsertBreak(kBreakSectionNextPage);
  f.sel.InsertBreak(kBreakSectionNextPage);
  ASSERT_EQ(f.doc.sections().size(), 3u);
  EXPECT_EQ(f.doc.HeaderStory(2, false), f.doc.HeaderStory(0, false));
  f.doc.SetLinked(1, false, false);
  EXPECT_NE(f.doc.HeaderStory(1, false), f.doc.HeaderStory(0, false));
  EXPECT_EQ(f.doc.HeaderStory(2, false), f.doc.HeaderStory(1, false));
  f.doc.SetLinked(1, false, true);
  EXPECT_EQ(f.doc.HeaderStory(2, false), f.doc.HeaderStory(0, false));
}

TEST(ShadingTest, TexturesWithAPatternAreKeptOthersRefused) {
  struct Case {
    int texture;
    const char* pattern;  // nullptr: refused
  };
  const Case cases[] = {
      {0, "clear"},   {50, "pct5"},  {100, "pct10"}, {125, "pct12"}, {375, "pct37"},
      {875, "pct87"}, {950, "pct95"}, {1000, "solid"}, {123, nullptr}, {-1, nullptr},
      {1050, nullptr}, {25, nullptr},
  };
  for (const Case& c : cases) {
    const char* pattern = ShadingPattern(c.texture);
    if (!c.pattern) EXPECT_EQ(pattern, nullptr) << c.texture;
    else EXPECT_STREQ(pattern, c.pattern) << c.texture;
  }
}

}  // namespace
}  // namespace word::model
