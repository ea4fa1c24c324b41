// The report's frame: title page, table of contents, header and footer,
// pictures, windows and views.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <functional>

#include "automation/word_test_fixture.h"
#include "qv/warning.h"
#include "testing/errors.h"

namespace word {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::ErrorNumberOf;

qv::Variant I(int32_t v) { return qv::Variant(v); }

class FrameTest : public WordTest {
 public:
  std::shared_ptr<_View> View() { return doc->get_ActiveWindow()->get_ActivePane()->get_View(); }

  // The report library's frame operations, call for call.
  void AddTitle(const std::string& title) {
    sel->get_Font()->put_Name("Arial");
    sel->get_ParagraphFormat()->put_Alignment(wdAlignParagraphCenter);
    sel->get_Font()->put_Size(24);
    sel->get_Font()->put_Bold(-1);
    for (int i = 0; i < 4; ++i) sel->TypeParagraph();
    Type(title);
    sel->TypeParagraph();
    sel->TypeParagraph();
    sel->get_ParagraphFormat()->put_Alignment(wdAlignParagraphCenter);
    sel->get_Font()->put_Size(18);
    sel->get_Font()->put_Bold(-1);
    sel->get_Font()->put_Italic(-1);
    sel->TypeText("Published: 01/02/03");
    sel->get_Font()->put_Bold(0);
    sel->get_Font()->put_Italic(0);
    sel->TypeParagraph();
    sel->InsertBreak(I(wdSectionBreakNextPage));
    sel->TypeText(" ");
    sel->put_Style(I(wdStyleNormal));
    sel->InsertBreak(I(wdSectionBreakNextPage));
  }
  void AddToc() {
    sel->GoTo(I(wdGoToSection), I(wdGoToFirst), I(2), "");
    auto tocs = sel->get_Document()->get_TablesOfContents();
    tocs->Add(sel->get_Range(), qv::True, I(1), I(4), M, M, qv::True, qv::True, "", M, M, M);
    sel->get_Document()->get_TablesOfContents()->Item(1)->put_TabLeader(wdTabLeaderSpaces);
    sel->get_Document()->get_TablesOfContents()->put_Format(wdTOCFancy);
    sel->put_NoProofing(-1);
  }
  void AddHeader() {
    sel->GoTo(I(wdGoToSection), I(wdGoToFirst), I(1), "");
    auto window = doc->get_ActiveWindow();
    if (window->get_View()->get_SplitSpecial() != wdPaneNone) window->get_Panes()->Item(2)->Close();
    if (View()->get_Type() == wdNormalView || View()->get_Type() == wdOutlineView)
      View()->put_Type(wdPrintView);
    View()->put_SeekView(wdSeekCurrentPageHeader);
    View()->NextHeaderFooter();
    auto hf = sel->get_HeaderFooter();
    hf->put_LinkToPrevious(qv::ToBool(!qv::IsTrue(hf->get_LinkToPrevious())));
    View()->NextHeaderFooter();
    sel->get_Fields()->Add(sel->get_Range(), I(wdFieldDate), M, M);
    sel->TypeText("\t\t");
    sel->get_Fields()->Add(sel->get_Range(), I(wdFieldPage), M, M);
    app->get_ActiveWindow()->get_ActivePane()->get_View()->put_SeekView(wdSeekMainDocument);
  }
  void AddFooter(const std::string& text) {
    auto view = app->get_ActiveWindow()->get_ActivePane()->get_View();
    view->put_SeekView(wdSeekCurrentPageHeader);
    if (sel->get_HeaderFooter()->get_IsHeader() == qv::True) view->put_SeekView(wdSeekCurrentPageFooter);
    else view->put_SeekView(wdSeekCurrentPageHeader);
    sel->get_Range()->get_ParagraphFormat()->put_Alignment(wdAlignParagraphCenter);
    Type(text);
    view->put_SeekView(wdSeekMainDocument);
  }
  std::string Logo() { return std::string(std::getenv("QV_SOURCE_DIR")) + "/examples/survey-logo.png"; }
  void AddPicture(const std::string& file) {
    sel->get_InlineShapes()->AddPicture(file, qv::Variant(qv::False), qv::Variant(qv::True), M);
    sel->TypeParagraph();
    doc->UndoClear();
  }
};

TEST_F(FrameTest, ReportFrameReadsBackWithPythonDocx) {
  AddTitle("Customer Survey");
  Heading(wdStyleHeading1, "Results");
  AddPicture(Logo());
  Heading(wdStyleHeading2, "Part One");
  sel->TypeParagraph();
  sel->put_Style(I(wdStyleHeading4));
  sel->get_ParagraphFormat()->get_Shading()->put_Texture(wdTexture10Percent);
  Type("Q1. Was it good?");
  sel->TypeParagraph();
  Heading(wdStyleHeading5, "Scoring");
  sel->put_Style(I(wdStyleNormal));
  sel->InsertBreak(I(wdPageBreak));
  Heading(wdStyleHeading3, "Section after a break");
  AddToc();
  AddHeader();
  AddFooter("Confidential");
  EXPECT_EQ(doc->ComputeStatistics(2, M), 4);  // title, contents, two body pages
  SaveAs(doc, dir + "/frame.docx");

  const auto lines = Dump(dir + "/frame.docx");
  EXPECT_THAT(lines, Contains("S 3"));
  // Section 2's header is its own, with the date and page fields; section
  // 3 shows it (linked); section 1's stays empty.
  EXPECT_THAT(lines, Contains("H|1|"));
  EXPECT_THAT(lines, Contains("HX|2|DATE \\* MERGEFORMAT;PAGE \\* MERGEFORMAT"));
  EXPECT_THAT(lines, Not(Contains(HasSubstr("H|3|"))));
  EXPECT_THAT(lines, Contains("F|1|Confidential"));
  EXPECT_THAT(lines, Contains("TX|TOC \\o \"1-4\" \\h \\z \\u"));
  EXPECT_THAT(lines, Contains("T|toc 1|Results|3"));
  EXPECT_THAT(lines, Contains("T|toc 2|Part One|3"));
  EXPECT_THAT(lines, Contains("T|toc 4|Q1. Was it good?|3"));
  EXPECT_THAT(lines, Contains("T|toc 3|Section after a break|4"));
  for (const std::string& l : lines)  // Heading 5 is not listed
    EXPECT_FALSE(l.rfind("T|", 0) == 0 && l.find("Scoring") != std::string::npos) << l;
  EXPECT_THAT(lines, Contains("U|true"));
  // The logo is 300 x 90 pixels at 150 dpi: 2 x 0.6 inches.
  bool picture = false;
  for (const std::string& l : lines) {
    long w = 0, h = 0;
    char type[64] = "";
    if (std::sscanf(l.c_str(), "I|%ld|%ld|%63s", &w, &h, type) == 3) {
      picture = true;
      EXPECT_NEAR(w, 2 * 914400, 1000);
      EXPECT_NEAR(h, 0.6 * 914400, 1000);
      EXPECT_STREQ(type, "image/png");
    }
  }
  EXPECT_TRUE(picture);
}

TEST_F(FrameTest, ViewsSeekHeadersAndFootersAsWordDoes) {
  Type("main text");
  sel->InsertBreak(I(wdSectionBreakNextPage));
  Type("second section");
  auto window = doc->get_ActiveWindow();
  // A split window: its second pane is closed first.
  View()->put_SplitSpecial(15);
  EXPECT_EQ(window->get_Panes()->get_Count(), 2);
  EXPECT_EQ(window->get_View()->get_SplitSpecial(), 15);
  window->get_Panes()->Item(2)->Close();
  EXPECT_EQ(window->get_Panes()->get_Count(), 1);
  EXPECT_EQ(window->get_View()->get_SplitSpecial(), wdPaneNone);
  // Headers open in print layout only.
  View()->put_Type(wdNormalView);
  EXPECT_EQ(ErrorNumberOf([&] { View()->put_SeekView(wdSeekCurrentPageHeader); }),
            errors::kNotAvailable)
      << "opened a header in normal view";
  View()->put_Type(wdPrintView);
  View()->put_SeekView(wdSeekCurrentPageHeader);  // section 2, where the selection is
  EXPECT_EQ(sel->get_HeaderFooter()->get_IsHeader(), qv::True);
  EXPECT_EQ(sel->get_HeaderFooter()->get_LinkToPrevious(), qv::True);
  // Typing in a linked header edits the one it is linked to.
  sel->TypeText("shared");
  EXPECT_EQ(doc->get_Sections()->Item(1)->get_Headers()->Item(1)->get_Range()->get_Text(), "shared");
  sel->get_HeaderFooter()->put_LinkToPrevious(qv::False);
  sel->TypeText(" own");
  EXPECT_EQ(doc->get_Sections()->Item(1)->get_Headers()->Item(1)->get_Range()->get_Text(), "shared");
  EXPECT_EQ(doc->get_Sections()->Item(2)->get_Headers()->Item(1)->get_Range()->get_Text(),
            "shared own");
  View()->put_SeekView(wdSeekCurrentPageFooter);
  EXPECT_EQ(sel->get_HeaderFooter()->get_IsHeader(), qv::False);
  View()->PreviousHeaderFooter();
  sel->TypeText("footer 1");
  View()->put_SeekView(wdSeekMainDocument);
  EXPECT_EQ(doc->get_Sections()->Item(2)->get_Footers()->Item(1)->get_Range()->get_Text(), "footer 1");
  // Back in the main text where the selection was.
  sel->TypeText("!");
  EXPECT_EQ(doc->get_Content()->get_Text(), "main text\rsecond section!");
  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"HeaderFooter in the main text", [&] { sel->get_HeaderFooter(); }},
      {"NextHeaderFooter in the main text", [&] { View()->NextHeaderFooter(); }},
      {"linking the first section", [&] {
         doc->get_Sections()->Item(1)->get_Headers()->Item(1)->put_LinkToPrevious(qv::True);
       }},
      {"closing the only pane", [&] { window->get_ActivePane()->Close(); }},
  };
  for (const auto& [name, call] : refused) EXPECT_EQ(ErrorNumberOf(call), errors::kNotAvailable) << name;
  EXPECT_EQ(View()->get_Zoom()->get_Percentage(), 100);
  View()->get_Zoom()->put_Percentage(150);
  EXPECT_EQ(app->get_ActiveWindow()->get_View()->get_Zoom()->get_Percentage(), 150);
  EXPECT_THROW(View()->get_Zoom()->put_Percentage(5), qv::Error);
}

// Saving a document whose contents page the page model cannot vouch for
// says so through the warning handler, naming the first heading whose
// number may be wrong; a document it can vouch for saves silently.
TEST_F(FrameTest, SavingWarnsWhenTheContentsPageMayBeWrong) {
  std::vector<std::string> warnings;
  const qv::WarningHandler previous = qv::SetWarningHandler(
      [&](const std::string& title, const std::string& text) { warnings.push_back(title + ": " + text); });
  AddTitle("Survey");
  AddToc();
  sel->EndKey(I(wdStory), M);
  auto heading = [&](const std::string& text) {
    Type(text);
    sel->put_Style(I(wdStyleHeading1));
    sel->TypeParagraph();
  };
  heading("First");
  Type("Text in a known font.");
  sel->TypeParagraph();
  SaveAs(doc, dir + "/sure.docx");
  EXPECT_THAT(warnings, ::testing::IsEmpty());

  heading("Second");
  sel->get_Font()->put_Name("No Such Family Anywhere");
  Type("Text in a font that is not installed.");
  sel->TypeParagraph();
  heading("Third");
  SaveAs(doc, dir + "/unsure.docx");
  qv::SetWarningHandler(previous);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Word: The page numbers in the table of contents may be wrong "
                                     "from \"Third\" on (the font \"No Such Family Anywhere\" is "
                                     "not installed)"));
}

TEST_F(FrameTest, PicturesAreEmbeddedAtTheirRealSize) {
  // Fixtures written by stb_image_write, with the resolution fields set.
  std::vector<unsigned char> pixels(2000 * 100 * 3, 90);
  auto write = [&](const std::string& name, auto fn) {
    const std::string path = dir + "/" + name;
    fn(path.c_str());
    return path;
  };
  const std::string png = write("plain.png", [&](const char* p) { stbi_write_png(p, 96, 48, 3, pixels.data(), 96 * 3); });
  const std::string wide = write("wide.png", [&](const char* p) { stbi_write_png(p, 2000, 100, 3, pixels.data(), 2000 * 3); });
  const std::string jpeg = write("photo.jpg", [&](const char* p) { stbi_write_jpg(p, 120, 60, 3, pixels.data(), 90); });
  const std::string bmp = write("scan.bmp", [&](const char* p) { stbi_write_bmp(p, 100, 50, 3, pixels.data()); });
  auto patch = [](const std::string& path, size_t at, std::vector<unsigned char> bytes) {
    std::string data = testing_support::ReadFile(path);
    for (size_t i = 0; i < bytes.size(); ++i) data[at + i] = static_cast<char>(bytes[i]);
    testing_support::WriteFile(path, data);
  };
  patch(jpeg, 13, {1, 0x01, 0x2C, 0x01, 0x2C});  // JFIF: 300 dots per inch
  patch(bmp, 38, {0x61, 0x0F, 0, 0, 0x61, 0x0F, 0, 0});  // 3937 per metre: 100 dpi
  const std::string gif = dir + "/icon.gif";
  static const char kGif[] =
      "GIF89a\x30\x00\x18\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"  // 48 x 24, two colours
      ",\x00\x00\x00\x00\x30\x00\x18\x00\x00\x02\x02\x44\x01\x00;";
  testing_support::WriteFile(gif, std::string(kGif, sizeof kGif - 1));
  struct Case {
    std::string file;
    double width, height;  // points
  };
  const Case cases[] = {
      {Logo(), 144, 43.2},   // PNG with pHYs: 150 dpi
      {png, 72, 36},         // no resolution: 96 dpi
      {jpeg, 28.8, 14.4},    // JFIF density
      {bmp, 72, 36},         // pixels per metre
      {gif, 36, 18},         // GIF has none: 96 dpi
      {wide, 432, 21.6},     // 1500 points wide, scaled to the 6-inch text width
  };
  for (const Case& c : cases) {
    auto shape = sel->get_InlineShapes()->AddPicture(c.file, M, M, M);
    EXPECT_NEAR(shape->get_Width(), c.width, 0.1) << c.file;
    EXPECT_NEAR(shape->get_Height(), c.height, 0.1) << c.file;
    sel->TypeParagraph();
  }
  // A missing file and a file that is no picture change nothing.
  testing_support::WriteFile(dir + "/notes.png", "not a picture at all");
  testing_support::WriteFile(dir + "/cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
  const std::string before = doc->get_Content()->get_Text();
  const std::pair<std::string, int32_t> bad[] = {
      {dir + "/missing.png", errors::kInvalidFileName},
      {dir, errors::kInvalidFileName},
      {dir + "/notes.png", errors::kCommandFailed},
      {dir + "/cut.png", errors::kCommandFailed},
  };
  for (const auto& [file, number] : bad)
    EXPECT_EQ(ErrorNumberOf([&] { sel->get_InlineShapes()->AddPicture(file, M, M, M); }), number)
        << file;
  EXPECT_EQ(doc->get_Content()->get_Text(), before);
  EXPECT_EQ(sel->get_InlineShapes()->get_Count(), 6);

  SaveAs(doc, dir + "/pictures.docx");
  std::vector<std::string> types;
  for (const std::string& l : Dump(dir + "/pictures.docx"))
    if (l.rfind("I|", 0) == 0) types.push_back(l.substr(l.rfind('|') + 1));
  EXPECT_EQ(types, (std::vector<std::string>{"image/png", "image/png", "image/jpeg", "image/bmp",
                                             "image/gif", "image/png"}));
}

}  // namespace
}  // namespace word
