#include <gtest/gtest.h>

#include <memory>

#include "layout/page_layout.h"
#include "model/selection.h"
#include "model/toc.h"
#include "qv/text.h"

namespace word::layout {
namespace {

using model::Selection;

TEST(FontsTest, LineHeightsFollowLibreOfficeRounding) {
  // Heights LibreOffice gives single-spaced lines of the metric-compatible
  // faces (measured from its PDF output): ascent, descent and line gap
  // each in whole dots of its 8640-dpi reference device.
  struct Case {
    const char* family;
    bool bold;
    double size, height;
  };
  const Case cases[] = {
      {"Times New Roman", false, 12, 13.80}, {"Times New Roman", false, 10, 11.55},
      {"Times New Roman", true, 14, 16.10},  {"Arial", true, 16, 18.45},
      {"Arial", false, 13, 15.00},           {"Arial", false, 24, 27.60},
      {"Calibri", false, 11, 13.45},         {"Calibri", false, 10.5, 12.80},
      {"Courier New", false, 12, 13.60},     {"Courier New", false, 14, 15.85},
      // What stands in for a missing Wingdings (twenty empty paragraphs
      // in it took 280 points).
      {"DejaVu Sans", false, 12, 14.00},     {"DejaVu Sans", false, 36, 41.90},
  };
  FontCatalog fonts;
  for (const Case& c : cases)
    EXPECT_NEAR(FontCatalog::LineHeight(fonts.Get(c.family, c.bold, false), c.size), c.height, 0.001)
        << c.family << " " << c.size;
  // Words are measured with real advances: bold is wider, and a wider
  // face is wider.
  const auto& regular = fonts.Get("Times New Roman", false, false);
  const double w = fonts.Width(regular, 12, U"Customer satisfaction");
  EXPECT_GT(w, 80);
  EXPECT_LT(w, 140);
  EXPECT_GT(fonts.Width(fonts.Get("Times New Roman", true, false), 12, U"Customer satisfaction"), w);
  EXPECT_GT(fonts.Width(fonts.Get("Arial", false, false), 12, U"Customer satisfaction"), w);
}

TEST(FontsTest, KnowsWhichFamiliesItHas) {
  FontCatalog fonts;
  // The families themselves or their configured stand-ins.
  for (const char* family : {"Times New Roman", "Arial", "Courier New", "Calibri", "Liberation Serif"})
    EXPECT_TRUE(fonts.Has(family, false, false)) << family;
  EXPECT_TRUE(fonts.Has("Arial", true, true));
  // Anything else falls back to a default face.
  for (const char* family : {"No Such Family Anywhere", "Wingdings 7"})
    EXPECT_FALSE(fonts.Has(family, false, false)) << family;
}

// A document built by typing, and its page map.
struct Doc {
  model::Document doc;
  Selection sel{&doc};
  FontCatalog fonts;
  void Lines(int n, const char* text = "line") {
    for (int i = 0; i < n; ++i) {
      sel.TypeText(qv::text::ToUtf32(text));
      sel.TypeParagraph();
    }
  }
  // Lines kept with the next paragraph.
  void Kept(int n, const char* text = "kept") {
    for (int i = 0; i < n; ++i) {
      sel.TypeText(qv::text::ToUtf32(text));
      sel.FormatParagraphs([](model::Paragraph& p) { p.format.keep_with_next = true; });
      sel.TypeParagraph();
    }
    sel.FormatParagraphs([](model::Paragraph& p) { p.format.keep_with_next = false; });
  }
  void Heading(int level, const char* text) {
    sel.TypeText(qv::text::ToUtf32(text));
    sel.ApplyStyle(model::HeadingStyle(level));
    sel.TypeParagraph();
  }
  // A paragraph of `text` that ends with a page break.
  void EndingInPageBreak(const char* text) {
    sel.TypeText(qv::text::ToUtf32(text));
    sel.InsertBreak(model::kBreakPage);
    sel.TypeParagraph();
  }
  // A paragraph holding only a picture of `height` points.
  void Picture(double height) {
    model::Picture pic;
    pic.format = "png";
    pic.width = 300;
    pic.height = height;
    sel.InsertObject(std::make_shared<model::InlineObject>(model::InlineObject{pic}));
    sel.TypeParagraph();
  }
  PageMap Map() { return Paginate(doc, fonts); }
};

// Two lines of text at the full width.
constexpr const char* kTwoLines =
    "LONG word word word word word word word word word word word word word word word word word word "
    "word word word word word word word word word word word word TAIL";

TEST(PageLayoutTest, FillsPagesAndBreaksWhereLibreOfficeDoes) {
  struct Case {
    const char* name;
    void (*build)(Doc&);
    size_t paragraph;  // whose page is checked
    int page;
    int pages;
  };
  const Case cases[] = {
      // 46 lines of 13.8 points fit the 648-point text area; the 47th does not.
      {"46 lines fit", [](Doc& d) { d.Lines(46); }, 45, 1, 2},
      {"the 47th line starts page 2", [](Doc& d) { d.Lines(47); }, 46, 2, 2},
      // Characters the font lacks are drawn in a fallback face that does
      // not make the line taller: lines of "abc 服务" are 13.8 points too.
      {"46 lines with ideographs fit", [](Doc& d) { d.Lines(46, "abc 服务 스태프"); }, 45, 1, 2},
      {"the 47th line with ideographs starts page 2", [](Doc& d) { d.Lines(47, "abc 服务 스태프"); }, 46, 2,
       2},
      // An empty paragraph whose mark is in Wingdings, which is not
      // installed, is as high as the face standing in for Wingdings (14
      // points), not as LibreOffice's symbol font (12.7): twenty of them
      // between two lines of text took 280 points in LibreOffice.
      {"an empty line in a missing symbol font leaves no room for a 46th line",
       [](Doc& d) {
         d.Lines(45);
         d.sel.FormatChars([](model::CharFormat& f) { f.font = "Wingdings"; });
         d.sel.TypeParagraph();
         d.sel.FormatChars([](model::CharFormat& f) { f.font.reset(); });
         d.Lines(1, "after");
       },
       46, 2, 2},
      // A heading kept with the next paragraph moves when that paragraph's
      // first line would not follow it.
      {"kept heading moves",
       [](Doc& d) {
         d.Lines(44);
         d.Heading(1, "Kept");
         d.Lines(2);
       },
       44, 2, 2},
      {"kept heading stays when the next lines fit",
       [](Doc& d) {
         d.Lines(43);
         d.Heading(1, "Kept");
         d.Lines(2);
       },
       43, 1, 2},
      // Orphan control is off, but a paragraph dealt to the next page (see
      // the chains below) comes back to this one only with two lines: in a
      // small document the paragraph after the heading is dealt to page 2,
      // does not come back, and the heading goes with it. Dealt further on,
      // one line comes back, and the heading stays.
      {"kept heading moves with a paragraph dealt to the next page",
       [](Doc& d) {
         d.Lines(43);
         d.Heading(1, "Kept");
         d.Lines(1, kTwoLines);
       },
       43, 2, 2},
      {"kept heading stays above a paragraph dealt further on",
       [](Doc& d) {
         d.Lines(43);
         d.Heading(1, "Kept");
         d.Lines(1, kTwoLines);
         d.Lines(80, "after");
       },
       43, 1, 3},
      // A kept heading moves ahead of a picture as tall as the text area,
      // though they cannot share a page: the picture goes on to the next.
      {"kept heading moves ahead of a full-height picture",
       [](Doc& d) {
         d.Lines(20);
         d.Heading(1, "Kept");
         d.Picture(648);
         d.Lines(1, "after");
       },
       20, 2, 4},
      {"the picture goes on after the moved heading",
       [](Doc& d) {
         d.Lines(20);
         d.Heading(1, "Kept");
         d.Picture(648);
       },
       21, 3, 4},
      {"page break",
       [](Doc& d) {
         d.Lines(2);
         d.sel.InsertBreak(model::kBreakPage);
         d.Heading(1, "After the break");
       },
       2, 2, 2},
      // A page break that ends a paragraph leaves no empty line for the
      // mark on the next page (45 lines and the last, empty paragraph fill
      // it), and the paragraphs after it are dealt out from there: a chain
      // cut by that dealing stays cut where it was (page_model_random.py
      // --shape "9x12:1;1x12B:1;5x12:1;45x12k:1;1x12:1;60x12:1").
      {"page break ending a paragraph leaves no line for the mark",
       [](Doc& d) {
         d.Lines(1);
         d.EndingInPageBreak("end");
         d.Lines(45);
       },
       46, 2, 2},
      {"the dealing starts again after it",
       [](Doc& d) {
         d.Lines(9);
         d.EndingInPageBreak("end");
         d.Lines(5);
         d.Kept(45);
         d.Lines(61);
       },
       31, 3, 4},
      // A paragraph holding only a page break stays where it is; when it
      // does not fit below a full page, it opens a page the break leaves
      // blank.
      {"page break alone in a paragraph",
       [](Doc& d) {
         d.Lines(45);
         d.sel.InsertBreak(model::kBreakPage);
         d.sel.TypeParagraph();
         d.Lines(1, "next");
       },
       46, 2, 2},
      {"page break alone in a paragraph below a full page",
       [](Doc& d) {
         d.Lines(46);
         d.sel.InsertBreak(model::kBreakPage);
         d.sel.TypeParagraph();
         d.Lines(1, "next");
       },
       47, 3, 3},
      {"section break",
       [](Doc& d) {
         d.Lines(1);
         d.sel.InsertBreak(model::kBreakSectionNextPage);
         d.Lines(1, "next section");
       },
       2, 2, 2},
      {"odd-page section break leaves a blank page",
       [](Doc& d) {
         d.Lines(1);
         d.sel.InsertBreak(model::kBreakSectionNextPage);
         d.Lines(1);
         d.sel.InsertBreak(model::kBreakSectionOddPage);
         d.Lines(1, "odd");
       },
       4, 3, 3},
      // Chains of kept lines longer than a page, laid out as LibreOffice
      // laid out the same documents. It deals paragraphs out on pages by
      // count first (20 on the first page of a document of more than 100
      // nodes, 21 on the others); a kept line dealt to a later page comes
      // back only when the rest of its chain fits.
      {"a chain from the top is cut where the first dealt page ends",
       [](Doc& d) { d.Kept(100); d.Lines(1, "end"); }, 19, 1, 4},
      {"the next cut is a dealt page later", [](Doc& d) { d.Kept(100); d.Lines(1, "end"); }, 20, 2, 4},
      {"the third part starts on page 3", [](Doc& d) { d.Kept(100); d.Lines(1, "end"); }, 41, 3, 4},
      {"the rest comes back once it fits", [](Doc& d) { d.Kept(100); d.Lines(1, "end"); }, 99, 4, 4},
      // A chain below other text that does not fit but fits on a page of
      // its own moves there whole, across the dealt pages.
      {"a chain that fits on a page moves whole",
       [](Doc& d) { d.Lines(54); d.Kept(40); d.Lines(21, "after"); }, 54, 3, 4},
      {"and its end follows",
       [](Doc& d) { d.Lines(54); d.Kept(40); d.Lines(21, "after"); }, 94, 3, 4},
      // A two-line paragraph at the bottom of a page splits (orphan
      // control is off) unless it is kept with the next one.
      {"a paragraph splits at the page end",
       [](Doc& d) { d.Lines(45); d.Lines(1, kTwoLines); d.Lines(61, "after"); }, 45, 1, 3},
      {"a kept paragraph moves whole",
       [](Doc& d) { d.Lines(45); d.Kept(1, kTwoLines); d.Lines(61, "after"); }, 45, 2, 3},
      // On a page that holds just its dealt paragraphs (nothing came to it
      // or left), a chain cut by the dealing stays cut, though it would
      // fit on the next page whole.
      {"a chain on an untouched page stays where it is cut",
       [](Doc& d) { d.Lines(10); d.Kept(40); d.Lines(1, "end"); }, 24, 1, 2},
      {"and goes on on the next",
       [](Doc& d) { d.Lines(10); d.Kept(40); d.Lines(1, "end"); }, 25, 2, 2},
      // The dealing's limit is 25 up to 98 paragraphs (the trailing empty
      // one counted) and 20 from 99 on; a picture's paragraph counts as
      // one like any other. A chain from the top shows it where it is cut.
      {"97 paragraphs with a picture deal 25 to the first page",
       [](Doc& d) { d.Kept(60); d.Lines(1, "end"); d.Lines(35, "after"); d.Picture(10); }, 20, 1, 3},
      {"98 with two pictures deal 20",
       [](Doc& d) {
         d.Kept(60);
         d.Lines(1, "end");
         d.Lines(35, "after");
         d.Picture(10);
         d.Picture(10);
       },
       20, 2, 3},
      {"even-page section break after page 1 needs no blank page",
       [](Doc& d) {
         d.Lines(1);
         d.sel.InsertBreak(model::kBreakSectionEvenPage);
         d.Lines(1, "even");
       },
       2, 2, 2},
  };
  for (const Case& c : cases) {
    Doc d;
    c.build(d);
    const PageMap map = d.Map();
    ASSERT_LT(c.paragraph, map.text_page.size()) << c.name;
    EXPECT_EQ(map.text_page[c.paragraph], c.page) << c.name;
    EXPECT_EQ(map.pages, c.pages) << c.name;
  }
}

// Where the model cannot tell, it says from which paragraph on.
TEST(PageLayoutTest, SaysFromWhereThePagesAreGuesses) {
  struct Case {
    const char* name;
    void (*build)(Doc&);
    int unsure;  // the paragraph, or -1
    const char* why;
  };
  const Case cases[] = {
      {"plain text and headings", [](Doc& d) { d.Lines(3); d.Heading(1, "H"); d.Lines(60); }, -1, ""},
      {"a font that is not installed",
       [](Doc& d) {
         d.Lines(3);
         d.sel.FormatChars([](model::CharFormat& f) { f.font = "No Such Family Anywhere"; });
         d.Lines(2);
       },
       3, "\"No Such Family Anywhere\" is not installed"},
      {"a character no font has", [](Doc& d) { d.Lines(2); d.Lines(1, "a \U0010FFFD b"); }, 2,
       "U+10FFFD"},
  };
  for (const Case& c : cases) {
    Doc d;
    c.build(d);
    const PageMap map = d.Map();
    EXPECT_EQ(map.unsure_paragraph, c.unsure) << c.name;
    EXPECT_NE(map.unsure_why.find(c.why), std::string::npos) << c.name << ": " << map.unsure_why;
  }
}

TEST(PageLayoutTest, TallHeadersAndFootersShortenTheBody) {
  // Lines of 12 pt text in the header and footer (half an inch from the
  // edge, one-inch margins), and how many one-line paragraphs LibreOffice
  // put on page 1: the body starts right below a header that is taller
  // than its margin and ends right above such a footer.
  struct Case {
    int header_lines, footer_lines, body_lines;
  };
  const Case cases[] = {
      {1, 1, 46}, {3, 1, 46}, {4, 1, 45}, {6, 1, 43}, {1, 3, 46}, {1, 4, 45}, {1, 6, 43},
  };
  auto fill = [](model::Story& story, int lines) {
    const int style = story.at(0).style;
    story.paragraphs().resize(static_cast<size_t>(lines));
    for (model::Paragraph& p : story.paragraphs()) {
      p.style = style;
      p.runs.assign(1, model::Run{{}, U"H", nullptr});
    }
  };
  for (const Case& c : cases) {
    Doc d;
    d.Lines(60);
    fill(*d.doc.sections()[0].header.story, c.header_lines);
    fill(*d.doc.sections()[0].footer.story, c.footer_lines);
    const PageMap map = d.Map();
    const auto last = static_cast<size_t>(c.body_lines - 1);
    EXPECT_EQ(map.text_page[last], 1) << c.header_lines << " " << c.footer_lines;
    EXPECT_EQ(map.text_page[last + 1], 2) << c.header_lines << " " << c.footer_lines;
  }
}

TEST(PageLayoutTest, LongParagraphsWrapAtTheMargin) {
  // 432 points of text per line: as many words as fit, and the rest on
  // the next lines and pages.
  Doc d;
  const auto& face = d.fonts.Get("Times New Roman", false, false);
  const double word = d.fonts.Width(face, 12, U"word ");
  const int per_line = static_cast<int>((432 + d.fonts.Width(face, 12, U" ")) / word);
  std::string text;
  for (int i = 0; i < per_line * 50; ++i) text += "word ";  // 50 lines
  d.Lines(1, text.c_str());
  d.Lines(1, "after");
  const PageMap map = d.Map();
  EXPECT_EQ(map.text_page[1], 2);  // 46 lines on page 1, 4 and "after" on page 2
  EXPECT_EQ(map.pages, 2);
}

TEST(PageLayoutTest, LinesHoldWhatLibreOfficeFitsOnThem) {
  // The narrowest text width, in twips, at which LibreOffice keeps each
  // text on one line (paragraphs whose indent grows a twip at a time, in a
  // document written for Word 2013): the sum of its glyphs' advances in
  // whole dots of 8640 per inch, which is up to two twips off the exact
  // advances here; italic text keeps a twelfth of its line's height free
  // at the end (23 twips at 12 points, 24 at 13).
  const char* sku = "SKU-96680290497-AD01 of quickly price website support recommend overall";
  struct Case {
    const char* family;
    bool bold, italic;
    double size;
    const char* text;
    int twips;
  };
  const Case cases[] = {
      {"Times New Roman", false, false, 13, sku, 8252},  // exact advances: 8253.2
      {"Arial", false, false, 14, sku, 9601},            // 9602.9
      {"Arial", true, false, 12, sku, 8752},             // 8750.0
      {"Times New Roman", false, false, 13, "|iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", 2939},  // 2941.5
      {"Times New Roman", true, true, 13, sku, 8321},    // 8297.8 and 24 free
      {"Times New Roman", false, true, 12, sku, 7561},   // 7538.7 and 23 free
      {"Arial", false, true, 13, sku, 8944},             // 8916.9 and 25 free (a 15-point line)
  };
  for (const Case& c : cases) {
    for (const int twips : {c.twips - 1, c.twips}) {
      // 44 lines, then the text, then one more line: on page 1 when the
      // text takes one line, on page 2 when it takes two.
      Doc d;
      d.Lines(44);
      d.sel.FormatChars([&](model::CharFormat& f) {
        f.font = c.family;
        f.size = c.size;
        f.bold = c.bold;
        f.italic = c.italic;
      });
      d.sel.FormatParagraphs([&](model::Paragraph& p) { p.format.left_indent = (8640 - twips) / 20.0; });
      d.sel.TypeText(qv::text::ToUtf32(c.text));
      d.sel.TypeParagraph();
      d.sel.FormatParagraphs([](model::Paragraph& p) { p.format.left_indent = 0; });
      d.sel.FormatChars([](model::CharFormat& f) { f = model::CharFormat{}; });
      d.Lines(1, "after");
      const PageMap map = d.Map();
      EXPECT_EQ(map.text_page[45], twips < c.twips ? 2 : 1)
          << c.family << " " << c.size << (c.bold ? " bold" : "") << (c.italic ? " italic" : "") << " in "
          << twips << " twips: " << c.text;
    }
  }
}

TEST(PageLayoutTest, TableOfContentsTakesItsNumbersFromThePages) {
  Doc d;
  d.Lines(1, " ");
  d.sel.InsertBreak(model::kBreakSectionNextPage);
  d.Heading(1, "First");
  d.Lines(60);
  d.Heading(2, "Second");
  d.Heading(5, "Not listed");
  auto spec = std::make_shared<model::TocSpec>();
  spec->upper_level = 1;
  spec->lower_level = 4;
  auto object = std::make_shared<model::InlineObject>();
  object->value = spec;
  model::Story& body = d.doc.body();
  body.SplitParagraph({0, 0}, {});
  body.InsertObject({0, 0}, object, {});
  const PageMap map = d.Map();
  ASSERT_EQ(map.toc_pages.size(), 2u);
  EXPECT_EQ(map.toc_pages[0], 2);  // the table on page 1, "First" on page 2
  EXPECT_EQ(map.toc_pages[1], 3);  // after 60 lines
  EXPECT_EQ(model::CollectTocEntries(d.doc, *spec).size(), 2u);
}

}  // namespace
}  // namespace word::layout
