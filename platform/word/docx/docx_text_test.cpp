// The main story's text: paragraph and run properties, special
// characters, fields and the table of contents.
#include <gtest/gtest.h>

#include <functional>

#include "docx/docx_test_support.h"

namespace word::docx::testing {
namespace {

const std::string kDocument = "word/document.xml";
// The model's break characters, as UTF-8.
const std::string kLineBreak = "\x0B", kPageBreak = "\x0C", kColumnBreak = "\x0E";

model::CharFormat Bold() {
  model::CharFormat f;
  f.bold = true;
  return f;
}

TEST(DocxParagraphTest, DirectFormattingBecomesParagraphProperties) {
  struct Case {
    const char* name;
    std::function<void(model::Paragraph&)> change;
    const char* xpath;  // on the paragraph's w:pPr
    const char* expected;
  };
  const Case cases[] = {
      {"Normal is not named", [](model::Paragraph&) {}, "count(*)", "0"},
      {"style", [](model::Paragraph& p) { p.style = model::kStyleList2; }, "w:pStyle/@w:val",
       "List2"},
      {"centered", [](model::Paragraph& p) { p.format.alignment = model::kAlignCenter; },
       "w:jc/@w:val", "center"},
      {"justified", [](model::Paragraph& p) { p.format.alignment = model::kAlignJustify; },
       "w:jc/@w:val", "both"},
      {"space before only", [](model::Paragraph& p) { p.format.space_before = 6; },
       "concat(w:spacing/@w:before, '/', count(w:spacing/@w:after))", "120/0"},
      {"space after", [](model::Paragraph& p) { p.format.space_after = 3.5; }, "w:spacing/@w:after",
       "70"},
      {"hanging indent",
       [](model::Paragraph& p) {
         p.format.left_indent = 36;
         p.format.first_line_indent = -18;
       },
       "concat(w:ind/@w:left, ' ', w:ind/@w:hanging, ' ', count(w:ind/@w:firstLine))", "720 360 0"},
      {"first line indent", [](model::Paragraph& p) { p.format.first_line_indent = 18; },
       "w:ind/@w:firstLine", "360"},
      {"keep with next turned off", [](model::Paragraph& p) { p.format.keep_with_next = false; },
       "w:keepNext/@w:val", "0"},
      {"keep lines together", [](model::Paragraph& p) { p.format.keep_together = true; },
       "w:keepLines/@w:val", "1"},
      {"page break before", [](model::Paragraph& p) { p.format.page_break_before = true; },
       "w:pageBreakBefore/@w:val", "1"},
      {"box with shadow",
       [](model::Paragraph& p) {
         p.format.borders.enabled = true;
         p.format.borders.shadow = true;
         p.format.borders.left = 6;
       },
       "concat(count(w:pBdr/*[@w:val='single'][@w:shadow='1']), ' ', w:pBdr/w:left/@w:space)",
       "4 6"},
      {"box kept off", [](model::Paragraph& p) { p.format.borders.shadow = true; }, "count(w:pBdr)",
       "0"},
      {"shading 10 percent", [](model::Paragraph& p) { p.format.shading_texture = 100; },
       "w:shd/@w:val", "pct10"},
      {"shading solid", [](model::Paragraph& p) { p.format.shading_texture = 1000; },
       "w:shd/@w:val", "solid"},
      {"shading without a pattern is clear",
       [](model::Paragraph& p) { p.format.shading_texture = 123; }, "w:shd/@w:val", "clear"},
      {"the mark's format", [](model::Paragraph& p) { p.mark.bold = true; }, "w:rPr/w:b/@w:val",
       "1"},
      {"properties in the order the format requires",
       [](model::Paragraph& p) {
         p.style = model::HeadingStyle(2);
         p.format.alignment = model::kAlignRight;
         p.format.shading_texture = 500;
         p.format.keep_with_next = true;
         p.format.space_before = 12;
         p.mark.italic = true;
       },
       "concat(name(*[1]), ' ', name(*[2]), ' ', name(*[3]), ' ', name(*[4]), ' ', name(*[5]), ' "
       "', "
       "name(*[6]))",
       "w:pStyle w:keepNext w:shd w:spacing w:jc w:rPr"},
  };
  for (const Case& c : cases) {
    model::Document doc = EmptyDocument();
    c.change(Add(doc.body(), {Text("text")}));
    const OpenedPackage pkg = Write(doc);
    EXPECT_EQ(pkg.Eval(kDocument, c.xpath, "//w:body/w:p[1]/w:pPr"), c.expected) << c.name;
  }
}

TEST(DocxRunTest, RunsSplitAtTabsBreaksAndSymbolCharacters) {
  model::CharFormat wingdings, symbol, underline_dot_dash, wavy, unknown_underline, sized;
  wingdings.font = "wingdings";  // any ASCII case
  symbol.font = "Symbol";
  underline_dot_dash.underline = model::kUnderlineDotDash;
  wavy.underline = model::kUnderlineWavy;
  unknown_underline.underline = 5;
  sized.size = 10.5;
  sized.no_proof = true;
  sized.italic = false;
  struct Case {
    const char* name;
    std::vector<model::Run> runs;
    const char* xpath;  // on the first paragraph
    const char* expected;
  };
  const Case cases[] = {
      {"spaces kept",
       {Text("  two  spaces ")},
       "concat('[', w:r/w:t, ']', w:r/w:t/@xml:space)",
       "[  two  spaces ]preserve"},
      {"markup characters", {Text("a<b & \"c\"")}, "w:r/w:t", "a<b & \"c\""},
      {"a tab splits the text in one run",
       {Text("one\ttwo")},
       "concat(count(w:r), ' ', count(w:r/w:tab), ' ', w:r/w:t[1], '+', w:r/w:t[2])",
       "1 1 one+two"},
      {"breaks",
       {Text("a" + kLineBreak + "b" + kPageBreak + "c" + kColumnBreak + "d")},
       "concat(count(w:r/w:br), ' ', count(w:r/w:br[not(@w:type)]))",
       "3 1"},
      {"break kinds",
       {Text("a" + kLineBreak + "b" + kPageBreak + "c" + kColumnBreak + "d")},
       "w:r/w:br/@w:type",
       "page|column"},
      {"runs keep their own format",
       {Text("plain "), Text("bold", Bold())},
       "concat(count(w:r[1]/w:rPr), ' ', w:r[2]/w:rPr/w:b/@w:val, w:r[2]/w:rPr/w:bCs/@w:val)",
       "0 11"},
      {"size in half points, false values written",
       {Text("x", sized)},
       "concat(w:r/w:rPr/w:sz/@w:val, ' ', w:r/w:rPr/w:i/@w:val, ' ', w:r/w:rPr/w:noProof/@w:val)",
       "21 0 1"},
      {"dot-dash underline", {Text("x", underline_dot_dash)}, "w:r/w:rPr/w:u/@w:val", "dotDash"},
      {"wavy underline", {Text("x", wavy)}, "w:r/w:rPr/w:u/@w:val", "wave"},
      {"underline without a name", {Text("x", unknown_underline)}, "w:r/w:rPr/w:u/@w:val", "none"},
      {"a symbol font's characters are symbols",
       {Text("\xC2\xA8"
             "A",
             wingdings)},
       "concat(count(w:r), ' ', w:r/w:sym[1]/@w:char, ' ', w:r/w:sym[2]/@w:char, ' ', "
       "w:r/w:sym/@w:font)",
       "1 F0A8 F041 wingdings"},
      {"a space between symbols stays text",
       {Text("A B", symbol)},
       "concat(count(w:r/w:sym), '[', w:r/w:t, ']')",
       "2[ ]"},
      {"beyond the symbol range stays text",
       {Text("\xE2\x82\xAC", wingdings)},
       "concat(count(w:r/w:sym), ' ', w:r/w:t)",
       "0 \xE2\x82\xAC"},
      {"a symbol font's name in another font is text", {Text("Symbol")}, "count(w:r/w:sym)", "0"},
  };
  for (const Case& c : cases) {
    model::Document doc = EmptyDocument();
    Add(doc.body(), c.runs);
    const OpenedPackage pkg = Write(doc);
    EXPECT_EQ(pkg.Eval(kDocument, c.xpath, "//w:body/w:p[1]"), c.expected) << c.name;
  }
}

TEST(DocxFieldTest, FieldsAreFiveRunsShowingTheirComputedResult) {
  struct Case {
    int type;
    const char* code;
    const char* stored;  // the model's result
    bool in_header;
    const char* shown;
  };
  const Case cases[] = {
      {model::kFieldDate, " DATE ", "12/31/25", false, "01/02/26"},
      {model::kFieldTime, " TIME \\* MERGEFORMAT ", "9:00 AM", false, "10:30 AM"},
      {model::kFieldPage, " PAGE ", "1", false, "4"},  // the page its paragraph starts on
      {model::kFieldPage, " PAGE ", "1", true, "1"},  // a reader's word processor numbers each page
      {model::kFieldNumPages, " NUMPAGES ", "1", false, "7"},
      {model::kFieldNumPages, " NUMPAGES ", "1", true, "7"},
      {model::kFieldEmpty, " QUOTE \"as given\" ", "as given", false, "as given"},
  };
  const std::vector<int> text_page = {4};
  WriteContext context;
  context.date_text = "01/02/26";
  context.time_text = "10:30 AM";
  context.pages = 7;
  context.text_page = &text_page;
  for (const Case& c : cases) {
    model::Document doc = EmptyDocument();
    model::Run field = Object({model::Field{c.type, c.code, c.stored}}, Bold());
    Add(doc.body(), c.in_header ? std::vector<model::Run>{} : std::vector<model::Run>{field});
    if (c.in_header) Add(*doc.sections()[0].header.story, {field});
    const OpenedPackage pkg = Write(doc, context);
    const std::string part = c.in_header ? "word/header1.xml" : kDocument;
    const std::string p = "//w:p[w:r]";
    EXPECT_EQ(pkg.Eval(part, "w:r/w:fldChar/@w:fldCharType", p), "begin|separate|end") << c.code;
    EXPECT_EQ(pkg.Eval(part, "w:r/w:instrText", p), c.code);
    EXPECT_EQ(pkg.Eval(part, "w:r/w:t", p), c.shown) << c.code;
    // Begin, code, separator, result and end all carry the run's format.
    EXPECT_EQ(pkg.Eval(part, "concat(count(w:r), ' ', count(w:r[w:rPr/w:b/@w:val='1']))", p),
              "5 5");
    EXPECT_EQ(pkg.Eval(part, "concat(name(w:r[2]/*[2]), ' ', name(w:r[4]/*[2]))", p),
              "w:instrText w:t");
  }
}

// A table of contents on the first page, then headings; paragraph 3 is a
// heading that starts with a page break.
model::Document DocumentWithContents(std::shared_ptr<model::TocSpec> spec) {
  model::Document doc = EmptyDocument();
  Add(doc.body(), {Object({std::move(spec)})});
  Add(doc.body(), {Text("Introduction")}, model::HeadingStyle(1));
  Add(doc.body(), {Text("Body text.")});
  Add(doc.body(), {Text(kPageBreak + "Details", Bold())}, model::HeadingStyle(2));
  Add(doc.body(), {Text("  ")}, model::HeadingStyle(1));  // nothing visible: not listed
  Add(doc.body(), {Text("Title text")}, model::kStyleTitle);
  return doc;
}

TEST(DocxTocTest, EntriesLinkToBookmarksAroundTheirHeadings) {
  const std::vector<int> toc_pages = {2, 5};
  WriteContext context;
  context.toc_pages = &toc_pages;
  model::Document doc = DocumentWithContents(std::make_shared<model::TocSpec>());
  // The table ends its section: its last entry carries the section's end.
  doc.body().at(0).ends_section = true;
  doc.sections().emplace_back();
  const OpenedPackage pkg = Write(doc, context);

  struct Case {
    const char* xpath;
    const char* expected;
  };
  const Case cases[] = {
      {"//w:body/w:p[w:pPr/w:pStyle[starts-with(@w:val, 'TOC')]]/w:pPr/w:pStyle/@w:val",
       "TOC1|TOC2"},
      {"//w:hyperlink/w:r[1]/w:t", "Introduction|Details"},
      {"//w:hyperlink/@w:anchor", "_Toc100000001|_Toc100000003"},
      {"//w:bookmarkStart/@w:name", "_Toc100000001|_Toc100000003"},
      {"//w:bookmarkStart/@w:id", "0|1"},
      {"//w:bookmarkEnd/@w:id", "0|1"},
      {"//w:hyperlink//w:instrText", " PAGEREF _Toc100000001 \\h | PAGEREF _Toc100000003 \\h "},
      {"//w:hyperlink/w:r[w:t][w:rPr/w:webHidden]/w:t", "2|5"},
      // The table is one field: it begins in the first entry, ends in the last.
      {"//w:body/w:p[1]/w:r/w:fldChar/@w:fldCharType", "begin|separate"},
      {"//w:body/w:p[1]/w:r/w:instrText", " TOC \\o \"1-9\" \\h \\z \\u "},
      {"//w:body/w:p[2]/w:r/w:fldChar/@w:fldCharType", "end"},
      {"count(//w:body/w:p[2]/w:pPr/w:sectPr)", "1"},
      // Right-aligned numbers stand at the right margin: 432 pt of text.
      {"//w:body/w:p[1]/w:pPr/w:tabs/w:tab/@w:pos", "8640"},
      {"//w:body/w:p[1]/w:pPr/w:tabs/w:tab/@w:leader", "dot"},
      // The bookmark starts after the page break, at the heading's text.
      {"count(//w:body/w:p[5]/w:bookmarkStart/preceding-sibling::w:r[w:br])", "1"},
      {"//w:body/w:p[5]/w:bookmarkStart/following-sibling::w:r[1]/w:t", "Details"},
      {"//w:body/w:p[5]/w:r[w:t]/w:rPr/w:b/@w:val", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(pkg.Eval(kDocument, c.xpath), c.expected) << c.xpath;
  EXPECT_EQ(pkg.Eval("word/settings.xml", "//w:updateFields/@w:val"), "true");
}

TEST(DocxTocTest, OptionsChangeTheFieldCodeAndTheEntries) {
  struct Case {
    const char* name;
    std::function<void(model::TocSpec&)> change;
    const char* code;
    const char* xpath;  // on the main document
    const char* expected;
  };
  const Case cases[] = {
      {"defaults", [](model::TocSpec&) {}, " TOC \\o \"1-9\" \\h \\z \\u ", "count(//w:hyperlink)",
       "2"},
      {"levels",
       [](model::TocSpec& s) {
         s.upper_level = 2;
         s.lower_level = 3;
       },
       " TOC \\o \"2-3\" \\h \\z \\u ", "//w:hyperlink/w:r[1]/w:t", "Details"},
      {"without links", [](model::TocSpec& s) { s.use_hyperlinks = false; },
       " TOC \\o \"1-9\" \\z \\u ",
       "concat(count(//w:hyperlink), ' ', count(//w:instrText[contains(., 'PAGEREF')]))", "0 2"},
      {"without page numbers", [](model::TocSpec& s) { s.include_page_numbers = false; },
       " TOC \\o \"1-9\" \\h \\z \\n \\u ",
       "concat(count(//w:instrText[contains(., 'PAGEREF')]), ' ', count(//w:tabs))", "0 0"},
      {"numbers after the text", [](model::TocSpec& s) { s.right_align_page_numbers = false; },
       " TOC \\o \"1-9\" \\h \\z \\u ",
       "concat(count(//w:tabs), '[', //w:hyperlink[1]/w:r[2]/w:t, ']')", "0[ ]"},
      {"added styles only",
       [](model::TocSpec& s) {
         s.use_heading_styles = false;
         s.added_styles = {{"Title", 1}, {"heading 2", 3}};
         s.use_fields = true;
         s.use_outline_levels = false;
         s.hide_page_numbers_in_web = false;
       },
       " TOC \\h \\f \\t \"Title,1,heading 2,3\" ",
       "concat(//w:hyperlink/w:r[1]/w:t, ' ', //w:body/w:p[w:hyperlink]/w:pPr/w:pStyle/@w:val)",
       "Details TOC3"},
      {"leader", [](model::TocSpec& s) { s.tab_leader = model::kLeaderSpaces; },
       " TOC \\o \"1-9\" \\h \\z \\u ", "//w:body/w:p[1]/w:pPr/w:tabs/w:tab/@w:leader", "none"},
  };
  for (const Case& c : cases) {
    auto spec = std::make_shared<model::TocSpec>();
    c.change(*spec);
    const OpenedPackage pkg = Write(DocumentWithContents(spec));
    EXPECT_EQ(pkg.Eval(kDocument, "(//w:body/w:p[1]/w:r/w:instrText)[1]"), c.code) << c.name;
    EXPECT_EQ(pkg.Eval(kDocument, c.xpath), c.expected) << c.name;
  }
}

TEST(DocxTocTest, NothingToListLeavesOneParagraphSayingSo) {
  model::Document doc = EmptyDocument();
  Add(doc.body(), {Object({std::make_shared<model::TocSpec>()})}).format.alignment =
      model::kAlignCenter;
  Add(doc.body(), {Text("No headings here.")});
  const OpenedPackage pkg = Write(doc);
  EXPECT_EQ(pkg.Eval(kDocument, "count(//w:body/w:p)"), "2");
  EXPECT_EQ(pkg.Eval(kDocument, "//w:body/w:p[1]/w:pPr/w:jc/@w:val"), "center");
  EXPECT_EQ(pkg.Eval(kDocument, "//w:body/w:p[1]/w:r/w:fldChar/@w:fldCharType"),
            "begin|separate|end");
  EXPECT_EQ(pkg.Eval(kDocument, "//w:body/w:p[1]/w:r/w:t"), "No table of contents entries found.");
  EXPECT_EQ(pkg.Eval(kDocument, "count(//w:bookmarkStart)"), "0");
  // The reader's word processor fills it in when it opens the document.
  EXPECT_EQ(pkg.Eval("word/settings.xml", "//w:updateFields/@w:val"), "true");
}

}  // namespace
}  // namespace word::docx::testing
