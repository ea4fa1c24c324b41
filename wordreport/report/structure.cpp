// The frame of the report: the title page, the table of contents, the
// header with date and page number, the footer, pictures and page breaks.
//
// QVAddTitle lays the document out in three sections, each on a new page:
// the title page, a place for the contents, the body. QVAddTOC and
// QVAddHeader find their places by section number.
#include <ctime>

#include "report/report_log.h"
#include "report/typing.h"
#include "report/word_report.h"
#include "shell/date_format.h"
#include "word/constants.h"

namespace qvofcmed {

namespace {

// Not of an automation Boolean: every bit reversed (True -1 <-> False 0).
qv::Bool Not(const qv::Variant& value) {
  return static_cast<qv::Bool>(static_cast<int16_t>(~static_cast<int16_t>(value.ToBoolean())));
}

}  // namespace

void WordReport::QVAddTitle(const std::string& vstrTitle) {
  Frame("QVAddTitle - ", [&] {
    const WordObject sel = Selection();
    sel.Object("Font").Set("Name", "Arial");
    sel.Object("ParagraphFormat").Set("Alignment", word::wdAlignParagraphCenter);
    sel.Object("Font").Set("Size", 24.0);
    sel.Object("Font").Set("Bold", qv::True);
    for (int i = 0; i < 4; ++i) NewParagraph(sel);
    Type(sel, vstrTitle);
    NewParagraph(sel);
    NewParagraph(sel);
    sel.Object("ParagraphFormat").Set("Alignment", word::wdAlignParagraphCenter);
    sel.Object("Font").Set("Size", 18.0);
    sel.Object("Font").Set("Bold", qv::True);
    sel.Object("Font").Set("Italic", qv::True);
    sel.Call("TypeText", {"Published: " + shell::ShortDate(std::time(nullptr))});
    sel.Object("Font").Set("Bold", qv::False);
    sel.Object("Font").Set("Italic", qv::False);
    NewParagraph(sel);
    // Section 2 holds one paragraph where the contents go; section 3 the body.
    sel.Call("InsertBreak", {word::wdSectionBreakNextPage});
    sel.Call("TypeText", {" "});
    SetStyle(sel, word::wdStyleNormal);
    sel.Call("InsertBreak", {word::wdSectionBreakNextPage});
  });
}

void WordReport::QVAddTOC() {
  Frame("QVAddTOC - ", [&] {
    const WordObject sel = Selection();
    sel.Call("GoTo", {word::wdGoToSection, word::wdGoToFirst, int32_t{2}, ""});
    // The selection's document, fetched afresh for each step. Heading 1 to
    // 4; fields and table identifier, hyperlinks, web page numbers and
    // outline levels as Word's defaults.
    sel.Object("Document")
        .Object("TablesOfContents")
        .Call("Add", {sel.Get("Range"), qv::True, int32_t{1}, int32_t{4}, qv::Variant::Missing(),
                      qv::Variant::Missing(), qv::True, qv::True, ""});
    sel.Object("Document")
        .Object("TablesOfContents")
        .Object("Item", {int32_t{1}})
        .Set("TabLeader", word::wdTabLeaderSpaces);
    sel.Object("Document").Object("TablesOfContents").Set("Format", word::wdTOCFancy);
    sel.Set("NoProofing", qv::True);
  });
}

void WordReport::QVAddHeader() {
  Frame("QVAddHeader - ", [&] {
    const WordObject sel = Selection();
    auto view = [&] { return DocumentWindow().Object("ActivePane").Object("View"); };
    sel.Call("GoTo", {word::wdGoToSection, word::wdGoToFirst, int32_t{1}, ""});
    if (DocumentWindow().Object("View").Get("SplitSpecial").ToLong() != word::wdPaneNone)
      DocumentWindow().Object("Panes").Object("Item", {int32_t{2}}).Call("Close");
    // Both comparisons read the view type, as an Or of two tests does.
    const bool normal = view().Get("Type").ToLong() == word::wdNormalView;
    const bool outline = view().Get("Type").ToLong() == word::wdOutlineView;
    if (normal || outline) view().Set("Type", word::wdPrintView);
    view().Set("SeekView", word::wdSeekCurrentPageHeader);
    // Section 2's header: unlinked from the title page's.
    view().Call("NextHeaderFooter");
    sel.Object("HeaderFooter")
        .Set("LinkToPrevious", Not(sel.Object("HeaderFooter").Get("LinkToPrevious")));
    // Section 3's header, which shows section 2's: date, two tabs, page.
    view().Call("NextHeaderFooter");
    sel.Object("Fields").Call("Add", {sel.Get("Range"), word::wdFieldDate});
    sel.Call("TypeText", {"\t\t"});
    sel.Object("Fields").Call("Add", {sel.Get("Range"), word::wdFieldPage});
    word_app_.Object("ActiveWindow")
        .Object("ActivePane")
        .Object("View")
        .Set("SeekView", word::wdSeekMainDocument);
  });
}

void WordReport::QVAddFooter(const std::string& vstrFooter) {
  Frame("QVAddFooter - ", [&] {
    auto view = [&] { return word_app_.Object("ActiveWindow").Object("ActivePane").Object("View"); };
    view().Set("SeekView", word::wdSeekCurrentPageHeader);
    const WordObject sel = Selection();
    if (sel.Object("HeaderFooter").Get("IsHeader").ToLong() == -1)
      view().Set("SeekView", word::wdSeekCurrentPageFooter);
    else
      view().Set("SeekView", word::wdSeekCurrentPageHeader);
    sel.Object("Range").Object("ParagraphFormat").Set("Alignment", word::wdAlignParagraphCenter);
    Type(sel, vstrFooter);
    view().Set("SeekView", word::wdSeekMainDocument);
  });
}

void WordReport::QVAddPicture(const std::string& vstrPicture) {
  Frame("QVAddPicture - ", [&] {
    const WordObject sel = Selection();
    // Stored in the document, not linked.
    sel.Object("InlineShapes").Call("AddPicture", {vstrPicture, qv::False, qv::True});
    NewParagraph(sel);
    document_.Call("UndoClear");
  });
}

void WordReport::QVPageBreak() {
  Frame("QVPageBreak - ", [&] {
    const WordObject sel = Selection();
    SetStyle(sel, word::wdStyleNormal);
    sel.Call("InsertBreak", {word::wdPageBreak});
  });
}

void WordReport::QVPageBreak1() {
  Frame("QVPageBreak1 - ", [&] { Selection().Call("InsertBreak", {word::wdPageBreak}); });
}

}  // namespace qvofcmed
