// The body of the report, written like a person typing at Word's insertion
// point: headings, paragraphs, sections, questions, responses, labels, and
// the small moves of the insertion point.
#include "report/report_log.h"
#include "report/typing.h"
#include "report/word_report.h"
#include "word/constants.h"

namespace qvofcmed {

namespace {

void ToggleBold(const WordObject& sel) { sel.Object("Font").Set("Bold", word::wdToggle); }

// The character of code 168 in the Windows code page (U+00A8), a box in
// Wingdings, and two spaces.
constexpr const char* kBoxSymbol = "\u00A8  ";

}  // namespace

// --- Headings and paragraphs ----------------------------------------------

void WordReport::StyledParagraph(const char* log_name, const std::string& text, int16_t style) {
  Frame(log_name, [&] {
    const WordObject sel = Selection();
    Type(sel, text);
    // After the text: the style belongs to the paragraph that holds it.
    SetStyle(sel, style);
    NewParagraph(sel);
  });
}

void WordReport::QVHeading1(const std::string& v) { StyledParagraph("QVHeading1 - ", v, word::wdStyleHeading1); }
void WordReport::QVHeading2(const std::string& v) { StyledParagraph("QVHeading2 - ", v, word::wdStyleHeading2); }
void WordReport::QVHeading3(const std::string& v) { StyledParagraph("QVHeading3 - ", v, word::wdStyleHeading3); }
void WordReport::QVHeading4(const std::string& v) { StyledParagraph("QVHeading4 - ", v, word::wdStyleHeading4); }
void WordReport::QVHeading5(const std::string& v) { StyledParagraph("QVHeading5 - ", v, word::wdStyleHeading5); }
void WordReport::QVNormal(const std::string& v) { StyledParagraph("QVNormal - ", v, word::wdStyleNormal); }

void WordReport::QVSection(const std::string& vstrSection) {
  Frame("QVSection - ", [&] {
    const WordObject sel = Selection();
    Type(sel, vstrSection);
    SetStyle(sel, word::wdStyleHeading3);
    const WordObject borders = sel.Object("ParagraphFormat").Object("Borders");
    borders.Set("Enable", qv::True);
    borders.Set("DistanceFromTop", int32_t{1});
    borders.Set("DistanceFromLeft", int32_t{4});
    borders.Set("DistanceFromBottom", int32_t{1});
    borders.Set("DistanceFromRight", int32_t{4});
    borders.Set("Shadow", qv::True);
    NewParagraph(sel);
  });
}

void WordReport::QVQuestion(const std::string& vstrQuestion) {
  Frame("QVQuestion - ", [&] {
    const WordObject sel = Selection();
    NewParagraph(sel);
    SetStyle(sel, word::wdStyleHeading4);
    sel.Object("ParagraphFormat").Object("Shading").Set("Texture", word::wdTexture10Percent);
    Type(sel, vstrQuestion);
    NewParagraph(sel);
  });
}

void WordReport::QVQuestion1(const std::string& vstrQuestion1) {
  Frame("QVQuestion1 - ", [&] {
    const WordObject sel = Selection();
    Type(sel, vstrQuestion1);
    SetStyle(sel, word::wdStyleHeading4);
    sel.Object("ParagraphFormat").Object("Shading").Set("Texture", word::wdTexture10Percent);
    NewParagraph(sel);
  });
}

// --- Responses -------------------------------------------------------------

void WordReport::QVList2(const std::string& vstrList2) {
  Frame("QVList2 - ", [&] {
    const WordObject sel = Selection();
    SetStyle(sel, word::wdStyleList2);
    ToggleBold(sel);
    Type(sel, vstrList2);
    ToggleBold(sel);
  });
}

void WordReport::ResponseTail(const WordObject& sel, const std::string& response,
                              const std::string& branch) {
  Type(sel, response);
  ToggleBold(sel);
  Type(sel, branch);
  ToggleBold(sel);
  NewParagraph(sel);
}

void WordReport::QVList2A(const std::string& vstrResponse, const std::string& vstrBranchText) {
  Frame("QVList2A - ", [&] {
    const WordObject sel = Selection();
    SetStyle(sel, word::wdStyleList2);
    const qv::Variant font = sel.Object("Font").Get("Name");
    sel.Object("Font").Set("Name", "Wingdings");
    sel.Call("TypeText", {kBoxSymbol});  // no proofing mark after the box
    sel.Object("Font").Set("Name", font);
    ResponseTail(sel, vstrResponse, vstrBranchText);
  });
}

void WordReport::QVList2B(const std::string& vstrResponse, const std::string& vstrBranchText) {
  Frame("QVList2B - ", [&] {
    const WordObject sel = Selection();
    SetStyle(sel, word::wdStyleList2);
    Type(sel, "[   ] ");
    ResponseTail(sel, vstrResponse, vstrBranchText);
  });
}

// --- Labels ----------------------------------------------------------------

void WordReport::Label(const char* log_name, const std::string& text, int32_t underline) {
  Frame(log_name, [&] {
    const WordObject sel = Selection();
    Type(sel, text);
    sel.Object("ParagraphFormat").Set("SpaceBefore", 6.0);
    sel.Object("ParagraphFormat").Set("KeepWithNext", qv::True);
    // Four word units whatever the label's length.
    sel.Call("MoveLeft", {word::wdWord, int32_t{4}, word::wdExtend});
    sel.Object("Font").Set("Underline", underline);
    sel.Object("Font").Set("Bold", qv::True);
    sel.Call("EndKey", {word::wdLine});
    NewParagraph(sel);
    sel.Object("Font").Set("Underline", word::wdUnderlineNone);
    sel.Object("Font").Set("Bold", qv::False);
  });
}

void WordReport::QVCommentsHeader() {
  Label("QVCommentsHeader - ", "Comments/Notes:", word::wdUnderlineSingle);
}

void WordReport::QVScoringResponseHeader() {
  Label("QVScoringResponseHeader - ", "Preferred Response:", word::wdUnderlineSingle);
}

void WordReport::QVBold(const std::string& vstrQVBold) {
  Label("QVBold - ", vstrQVBold, word::wdUnderlineNone);
}

void WordReport::QVBoldUnderlined(const std::string& vstrQVBoldUnderlined) {
  Label("QVBoldUnderlined - ", vstrQVBoldUnderlined, word::wdUnderlineSingle);
}

void WordReport::QVCommentsHeader1(const std::string& vstrCommentsHeader1) {
  Frame("QVCommentsHeader1 - ", [&] {
    const WordObject sel = Selection();
    sel.Object("Font").Set("Underline", word::wdUnderlineSingle);
    sel.Object("Font").Set("Bold", qv::True);
    Type(sel, "Comments/Notes for \"");
    Type(sel, vstrCommentsHeader1 + "\":");
    sel.Object("ParagraphFormat").Set("SpaceBefore", 6.0);
    sel.Object("ParagraphFormat").Set("KeepWithNext", qv::True);
    NewParagraph(sel);
    sel.Object("Font").Set("Underline", word::wdUnderlineNone);
    sel.Object("Font").Set("Bold", qv::False);
  });
}

// --- The insertion point ---------------------------------------------------

void WordReport::QVTypeParagraph(int16_t vintLoop) {
  Frame("QVTypeParagraph - ", [&] {
    if (vintLoop < 1) return;  // nothing reaches Word
    const WordObject sel = Selection();
    for (int i = 1; i <= vintLoop; ++i) NewParagraph(sel);
  });
}

void WordReport::QVBackSpace() {
  Frame("QVBackSpace - ", [&] { Selection().Call("TypeBackspace"); });
}

void WordReport::QVGoToTop() {
  Frame("QVGoToTop - ", [&] { Selection().Call("HomeKey", {word::wdStory}); });
}

}  // namespace qvofcmed
