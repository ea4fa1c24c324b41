#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "automation/word_test_fixture.h"
#include "qv/dispatch.h"

namespace word {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST_F(WordTest, IsReachedLateBoundByItsProgrammaticName) {
  qv::ObjectPtr word = qv::CreateObject("word.application");
  qv::Variant docs = qv::Invoke(*word, "Documents", qv::kPropertyGet);
  qv::Invoke(*docs.ToObject(), "Add", qv::kMethod);
  qv::Variant s = qv::Invoke(*word, "Selection", qv::kPropertyGet);
  qv::Variant font = qv::Invoke(*s.ToObject(), "Font", qv::kPropertyGet);
  qv::Invoke(*font.ToObject(), "Bold", qv::kPropertyPut, {qv::Variant(qv::True)});
  qv::Invoke(*s.ToObject(), "TypeText", qv::kMethod, {qv::Variant("bold")});
  qv::Invoke(*s.ToObject(), "MoveLeft", qv::kMethod, {qv::Variant(int16_t{2}), qv::Variant(int16_t{1}),
                                                      qv::Variant(int16_t{1})});
  EXPECT_EQ(qv::Invoke(*font.ToObject(), "Bold", qv::kPropertyGet), qv::Variant(int32_t{-1}));
  EXPECT_EQ(qv::Invoke(*s.ToObject(), "Text", qv::kPropertyGet), qv::Variant("bold"));
}

// The report body of the content operations, saved and read back.
TEST_F(WordTest, ReportBodyReadsBackWithPythonDocx) {
  Heading(wdStyleHeading1, "Survey Results");
  // A section title in a shadowed box.
  Type("Part A");
  sel->put_Style(qv::Variant(static_cast<int16_t>(wdStyleHeading3)));
  auto borders = sel->get_ParagraphFormat()->get_Borders();
  borders->put_Enable(-1);
  borders->put_DistanceFromTop(1);
  borders->put_DistanceFromLeft(4);
  borders->put_DistanceFromBottom(1);
  borders->put_DistanceFromRight(4);
  borders->put_Shadow(qv::True);
  sel->TypeParagraph();
  // A shaded question.
  sel->TypeParagraph();
  sel->put_Style(qv::Variant(static_cast<int16_t>(wdStyleHeading4)));
  sel->get_ParagraphFormat()->get_Shading()->put_Texture(wdTexture10Percent);
  Type("Q1. How was it?");
  sel->TypeParagraph();
  // A response with a box symbol and a bold branch text.
  sel->put_Style(qv::Variant(static_cast<int16_t>(wdStyleList2)));
  const std::string font = sel->get_Font()->get_Name();
  sel->get_Font()->put_Name("Wingdings");
  sel->TypeText("\xC2\xA8  ");
  sel->get_Font()->put_Name(font);
  Type("Fair");
  ToggleBold();
  Type(" (go to Q3)");
  ToggleBold();
  sel->TypeParagraph();
  // Labels: four word units bold, the two-word one reaching back.
  Label("Comments/Notes:", wdUnderlineSingle);
  Label("one two three four five six", wdUnderlineNone);
  Type("Plain text");
  sel->TypeParagraph();
  Label("Very good", wdUnderlineNone);
  sel->InsertBreak(wdSectionBreakNextPage);
  Heading(wdStyleHeading5, "Second part");
  SaveAs(doc, dir + "/body.docx");

  const auto lines = Dump(dir + "/body.docx");
  const std::vector<std::string> want = {
      "S 2",
      "P|Heading 1|Survey Results|align=-|before=-|keep=-|bdr=-|shd=-",
      "R|Survey Results|b=-|i=-|u=-|font=-|size=-|np=-",  // the mark comes after
      "P|Heading 3|Part A|align=-|before=-|keep=-|bdr=top:single/4/1/shadow,left:single/4/4/"
      "shadow,bottom:single/4/1/shadow,right:single/4/4/shadow|shd=-",
      "R|Part A|b=-|i=-|u=-|font=-|size=-|np=1",
      "P|Normal||align=-|before=-|keep=-|bdr=-|shd=-",
      "P|Heading 4|Q1. How was it?|align=-|before=-|keep=-|bdr=-|shd=pct10",
      // The box typed in Wingdings is stored as a symbol character.
      "P|List 2|{Wingdings F0A8}  Fair (go to Q3)|align=-|before=-|keep=-|bdr=-|shd=-",
      "R|{Wingdings F0A8}  |b=-|i=-|u=-|font=Wingdings|size=-|np=1",
      // The name saved and set back is direct formatting from here on.
      "R|Fair|b=-|i=-|u=-|font=Times New Roman|size=-|np=1",
      "R| (go to Q3)|b=1|i=-|u=-|font=Times New Roman|size=-|np=1",
      "P|List 2|Comments/Notes:|align=-|before=6|keep=1|bdr=-|shd=-",
      "R|Comments/Notes:|b=1|i=-|u=single|font=Times New Roman|size=-|np=1",
      "R|one two |b=0|i=-|u=none|font=Times New Roman|size=-|np=1",
      "R|three four five six|b=1|i=-|u=none|font=Times New Roman|size=-|np=1",
      "R|Plain |b=0|i=-|u=none|font=Times New Roman|size=-|np=1",
      "R|text|b=1|i=-|u=none|font=Times New Roman|size=-|np=1",  // two-word label reached back
      "R|Very good|b=1|i=-|u=none|font=Times New Roman|size=-|np=1",
      "P|Heading 5|Second part|align=-|before=-|keep=-|bdr=-|shd=-",
  };
  for (const std::string& line : want) EXPECT_THAT(lines, Contains(line));
}

TEST_F(WordTest, FontPropertiesToggleAndReportMixedSelections) {
  struct Case {
    const char* name;
    std::function<void(WordTest&)> act;
    std::function<int32_t(_Font&)> read;
    int32_t want;
  };
  const Case cases[] = {
      {"toggle at a plain insertion point", [](WordTest& t) { t.ToggleBold(); },
       [](_Font& f) { return f.get_Bold(); }, -1},
      {"toggle in a heading, bold by its style",
       [](WordTest& t) {
         t.sel->put_Style(qv::Variant(static_cast<int16_t>(wdStyleHeading1)));
         t.ToggleBold();
       },
       [](_Font& f) { return f.get_Bold(); }, 0},
      {"list text at a bold insertion point is written plain",
       [](WordTest& t) {
         t.sel->get_Font()->put_Bold(-1);
         t.ToggleBold();
         t.Type("plain");
         t.ToggleBold();
         t.sel->MoveLeft(wdWord, 1, wdExtend);
       },
       [](_Font& f) { return f.get_Bold(); }, 0},
      {"bold again after the list text",
       [](WordTest& t) {
         t.sel->get_Font()->put_Bold(-1);
         t.ToggleBold();
         t.Type("plain");
         t.ToggleBold();
       },
       [](_Font& f) { return f.get_Bold(); }, -1},
      {"mixed selection reads undefined",
       [](WordTest& t) {
         t.Type("a ");
         t.ToggleBold();
         t.Type("b");
         t.sel->HomeKey(wdLine, wdExtend);
       },
       [](_Font& f) { return f.get_Bold(); }, wdUndefined},
      {"toggle over a mixed selection sets bold",
       [](WordTest& t) {
         t.Type("a ");
         t.ToggleBold();
         t.Type("b");
         t.sel->HomeKey(wdLine, wdExtend);
         t.ToggleBold();
       },
       [](_Font& f) { return f.get_Bold(); }, -1},
      {"italic", [](WordTest& t) { t.sel->get_Font()->put_Italic(-1); },
       [](_Font& f) { return f.get_Italic(); }, -1},
      {"underline", [](WordTest& t) { t.sel->get_Font()->put_Underline(wdUnderlineDouble); },
       [](_Font& f) { return f.get_Underline(); }, wdUnderlineDouble},
      {"size rounds to half points",
       [](WordTest& t) { t.sel->get_Font()->put_Size(10.3); },
       [](_Font& f) { return static_cast<int32_t>(f.get_Size() * 10); }, 105},
  };
  for (const Case& c : cases) {
    SetUp();
    c.act(*this);
    EXPECT_EQ(c.read(*sel->get_Font()), c.want) << c.name;
    TearDown();
  }
}

TEST_F(WordTest, RefusesValuesOutOfRange) {
  struct Case {
    const char* name;
    std::function<void(WordTest&)> act;
    int32_t number;
  };
  const Case cases[] = {
      {"font size", [](WordTest& t) { t.sel->get_Font()->put_Size(0.5); }, errors::kValueOutOfRange},
      {"underline", [](WordTest& t) { t.sel->get_Font()->put_Underline(5); }, errors::kValueOutOfRange},
      {"texture", [](WordTest& t) { t.sel->get_ParagraphFormat()->get_Shading()->put_Texture(123); },
       errors::kValueOutOfRange},
      {"style number", [](WordTest& t) { t.sel->put_Style(qv::Variant(int32_t{-999})); },
       errors::kNoSuchStyle},
      {"style name", [](WordTest& t) { t.sel->put_Style(qv::Variant("No Such Style")); },
       errors::kNoSuchStyle},
      {"break type", [](WordTest& t) { t.sel->InsertBreak(qv::Variant(int32_t{99})); },
       errors::kBadParameter},
      {"move unit", [](WordTest& t) { t.sel->MoveLeft(qv::Variant(int32_t{77}), M, M); },
       errors::kBadParameter},
      {"section", [](WordTest& t) { t.doc->get_Sections()->Item(2); }, errors::kNoSuchItem},
      {"document", [](WordTest& t) { t.app->get_Documents()->Item(qv::Variant(int32_t{5})); },
       errors::kNoSuchItem},
  };
  for (const Case& c : cases) {
    try {
      c.act(*this);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.name;
      EXPECT_EQ(e.source(), "Word") << c.name;
      EXPECT_FALSE(e.description().empty()) << c.name;
    }
  }
}

TEST_F(WordTest, StylesBackspaceAndBreaksShapeTheDocument) {
  // The title page layout: centred title, two next-page section breaks.
  sel->get_Font()->put_Name("Arial");
  sel->get_ParagraphFormat()->put_Alignment(wdAlignParagraphCenter);
  sel->get_Font()->put_Size(24);
  Type("Title");
  sel->TypeParagraph();
  sel->InsertBreak(wdSectionBreakNextPage);
  sel->TypeText(" ");
  sel->put_Style(qv::Variant(static_cast<int16_t>(wdStyleNormal)));
  sel->InsertBreak(wdSectionBreakNextPage);
  EXPECT_EQ(doc->get_Sections()->get_Count(), 3);
  // The style dropped the 24-point Arial that covered the whole paragraph.
  EXPECT_EQ(sel->get_Font()->get_Size(), 12);
  EXPECT_EQ(sel->get_Font()->get_Name(), "Times New Roman");

  Heading(wdStyleHeading2, "");  // an empty heading still gets its style
  Type("Body");
  sel->InsertBreak(wdPageBreak);
  Type("after the break");
  sel->TypeParagraph();
  sel->TypeBackspace();  // joins nothing: removes the mark just typed
  EXPECT_EQ(sel->GoTo(qv::Variant(int16_t{0}), qv::Variant(int16_t{1}), qv::Variant(int16_t{2}), "")
                ->get_Start(),
            doc->get_Sections()->Item(2)->get_Range()->get_Start());
  sel->GoTo(M, qv::Variant(int32_t{wdGoToLast}), M, M);
  EXPECT_EQ(sel->get_Text(), "\r");  // the empty heading paragraph starts section 3
  sel->HomeKey(qv::Variant(int32_t{wdStory}), M);
  EXPECT_EQ(sel->get_Start(), 0);
  SaveAs(doc, dir + "/layout.docx");

  const auto lines = Dump(dir + "/layout.docx");
  EXPECT_THAT(lines, Contains("S 3"));
  EXPECT_THAT(lines, Contains("P|Normal|Title|align=1|before=-|keep=-|bdr=-|shd=-"));
  EXPECT_THAT(lines, Contains("R|Title|b=-|i=-|u=-|font=Arial|size=24|np=-"));
  EXPECT_THAT(lines, Contains("P|Normal| |align=-|before=-|keep=-|bdr=-|shd=-"));
  EXPECT_THAT(lines, Contains("P|Heading 2||align=-|before=-|keep=-|bdr=-|shd=-"));
  EXPECT_THAT(lines, Contains("P|Normal|Body\\nafter the break|align=-|before=-|keep=-|bdr=-|shd=-"));
}

TEST_F(WordTest, SaveErrorsCarryWordNumbersAndLeaveFilesAlone) {
  const std::string existing = dir + "/kept.docx";
  testing_support::WriteFile(existing, "old contents");
  std::filesystem::create_directory(dir + "/folder.docx");
  struct Case {
    std::string name;
    qv::Variant format, password;
    int32_t number;
  };
  const Case cases[] = {
      {"", M, M, errors::kInvalidFileName},
      {dir + "/missing/x.docx", M, M, errors::kInvalidFileName},
      {dir + "/folder.docx", M, M, errors::kInvalidFileName},
      {existing + "/x.docx", M, M, errors::kInvalidFileName},  // a file used as a folder
      {"/sys/qv-test.docx", M, M, errors::kPermissionError},
      {existing, qv::Variant(int32_t{17}), M, errors::kBadParameter},
      {existing, M, qv::Variant("secret"), errors::kBadParameter},
  };
  for (const Case& c : cases) {
    try {
      doc->SaveAs(c.name, c.format, M, c.password, M, M, M, M, M, M, M, M, M, M, M, M);
      ADD_FAILURE() << c.name << ": saved";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.name << ": " << e.description();
    }
  }
  EXPECT_EQ(testing_support::ReadFile(existing), "old contents");
  EXPECT_EQ(doc->get_Name(), "Document1");
  EXPECT_THROW(doc->Save(), qv::Error);  // no name yet

  // A name without an extension gets ".docx"; another extension is kept.
  SaveAs(doc, dir + "/report");
  EXPECT_EQ(doc->get_FullName(), dir + "/report.docx");
  EXPECT_EQ(doc->get_Name(), "report.docx");
  SaveAs(doc, dir + "/report.txt");
  EXPECT_EQ(doc->get_FullName(), dir + "/report.txt");
  Type("more <&> \"Zo\xC3\xAB\"\x01");  // escaped in the file; the control character dropped
  doc->Save();
  EXPECT_THAT(Dump(dir + "/report.txt"),
              Contains("P|Normal|more <&> \"Zo\xC3\xAB\"|align=-|before=-|keep=-|bdr=-|shd=-"));
  // Saving over a file replaces it whole and leaves no temporary file.
  SaveAs(doc, existing);
  EXPECT_THAT(Dump(existing), Contains("S 1"));
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    EXPECT_NE(e.path().filename().string().substr(0, 2), ".~") << e.path();
    ++files;
  }
  EXPECT_EQ(files, 4u);  // kept, folder, report.docx, report.txt
}

TEST_F(WordTest, EveryCallFailsAfterQuit) {
  auto options = app->get_Options();
  auto docs = app->get_Documents();
  auto font = sel->get_Font();
  auto range = doc->get_Content();
  app->Quit(M, M, M);
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"Visible", [&] { app->get_Visible(); }},
      {"Selection", [&] { app->get_Selection(); }},
      {"Quit again", [&] { app->Quit(M, M, M); }},
      {"Activate", [&] { app->Activate(); }},
      {"Options", [&] { options->get_CheckSpellingAsYouType(); }},
      {"Documents.Add", [&] { docs->Add(M, M, M, M); }},
      {"Document.Name", [&] { doc->get_Name(); }},
      {"Document.SaveAs", [&] { SaveAs(doc, dir + "/late.docx"); }},
      {"Document.UndoClear", [&] { doc->UndoClear(); }},
      {"TypeText", [&] { sel->TypeText("x"); }},
      {"Font.Bold", [&] { font->put_Bold(-1); }},
      {"Range.Text", [&] { range->get_Text(); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      ADD_FAILURE() << name << ": no error";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.number(), errors::kServerUnavailable) << name;
      EXPECT_THAT(e.description(), HasSubstr("unavailable")) << name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/late.docx"));
}

TEST_F(WordTest, OptionsAndVisibilityKeepTheirState) {
  auto options = app->get_Options();
  EXPECT_EQ(options->get_AllowFastSave(), qv::False);
  EXPECT_EQ(options->get_CheckSpellingAsYouType(), qv::True);
  EXPECT_EQ(options->get_CheckGrammarAsYouType(), qv::True);
  app->get_Options()->put_CheckSpellingAsYouType(qv::False);
  EXPECT_EQ(options->get_CheckSpellingAsYouType(), qv::False);

  // Showing the application hands the saved document to the desktop, when
  // there is one.
  const std::string opener = dir + "/opener.sh", log = dir + "/opened.txt";
  testing_support::WriteFile(opener, "#!/bin/sh\necho \"$1\" >> " + log + "\n");
  chmod(opener.c_str(), 0755);
  setenv("QV_OPEN_COMMAND", opener.c_str(), 1);
  SaveAs(doc, dir + "/shown.docx");
  app->put_Visible(qv::True);  // no desktop: nothing opened
  EXPECT_EQ(app->get_Visible(), qv::True);
  app->put_Visible(qv::False);
  setenv("DISPLAY", ":99", 1);
  app->put_Visible(qv::True);
  app->Activate();
  unsetenv("DISPLAY");
  unsetenv("QV_OPEN_COMMAND");
  EXPECT_EQ(testing_support::ReadFile(log), dir + "/shown.docx\n");
}

}  // namespace
}  // namespace word
