// qvofcmed.WordReport: writes a survey report into a word-processing
// document through the automation object model of Word.Application.
//
// The object starts its own Word.Application, created by programmatic name
// (so whichever engine is registered under that name does the work), keeps
// it hidden with fast saves and as-you-type proofing switched off, and
// drives it late bound, member by member, like a person typing: every
// content operation writes at the application's insertion point and leaves
// it behind what it wrote, so the report grows in the order of the calls.
//
// Typical use: AddDoc; QVAddTitle (three sections: title page, a place for
// the contents, the body); the body (QVHeading1..., QVQuestion, QVList2A,
// ...); QVAddTOC; QVAddHeader; QVAddFooter; SaveAs; ResetOptions; Quit.
//
// Errors: no member raises what Word reports. The first failing step ends
// the operation (nothing is undone), one line
//     "<member> - <number>: <description>"   (in double quotes, then CR LF)
// is appended to qvofcmed.log in the current directory, and the call
// returns normally. Only a log that cannot be opened or written is raised,
// as the operation's error (numbers 70 permission denied, 76 path not
// found, 61 disk full, 75 path/file access error; source "qvofcmed").
// When Word.Application cannot be created the object still exists:
// Connected is False, and every later operation logs its own line.
#pragma once

#include <cstdint>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"

namespace qvofcmed {

class _WordReport : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B1E7C24-93A0-4F6D-8E21-0A4C6D9F0100}");
  static const qv::InterfaceInfo& Describe();

  // The frame: a title page, the table of contents, header and footer,
  // pictures and page breaks.
  // Section 3's header (unlinked from the title page's): the date field,
  // two tabs and the page-number field. Leaves the view in print layout.
  virtual void QVAddHeader() = 0;
  // A table of contents of Heading 1 to Heading 4 at the start of section 2.
  virtual void QVAddTOC() = 0;
  // At the start of the new document: the title page (Arial, centred,
  // the title 24 pt bold, "Published: " and today's short date 18 pt bold
  // italic), a section for the contents, and the section of the body.
  virtual void QVAddTitle(const std::string& vstrTitle) = 0;

  // Paragraphs in Heading 1 to 5 and Normal: the text, the style, a new
  // paragraph.
  virtual void QVHeading1(const std::string& vstrHeading1) = 0;
  virtual void QVHeading2(const std::string& vstrHeading2) = 0;
  virtual void QVHeading3(const std::string& vstrHeading3) = 0;
  virtual void QVHeading4(const std::string& vstrHeading4) = 0;
  virtual void QVHeading5(const std::string& vstrHeading5) = 0;
  virtual void QVNormal(const std::string& vstrNormal) = 0;
  // Heading 3 in a shadowed box.
  virtual void QVSection(const std::string& vstrSection) = 0;
  // Heading 4, shaded 10 %, in a paragraph of its own (QVQuestion) or in
  // the paragraph already begun (QVQuestion1).
  virtual void QVQuestion(const std::string& vstrQuestion) = 0;
  virtual void QVQuestion1(const std::string& vstrQuestion1) = 0;
  // List 2, the text in the reversed weight; no new paragraph.
  virtual void QVList2(const std::string& vstrList2) = 0;
  // A response in List 2: a box (Wingdings 168, QVList2A) or "[   ] "
  // (QVList2B), the response, the branch text in the reversed weight.
  virtual void QVList2A(const std::string& vstrResponse, const std::string& vstrBranchText) = 0;
  virtual void QVList2B(const std::string& vstrResponse, const std::string& vstrBranchText) = 0;
  // vintLoop new paragraphs (none for 0 or less).
  virtual void QVTypeParagraph(int16_t vintLoop) = 0;
  // A page break, after setting the style Normal (QVPageBreak) or not.
  virtual void QVPageBreak() = 0;
  virtual void QVPageBreak1() = 0;
  // The picture file, embedded inline, and a new paragraph.
  virtual void QVAddPicture(const std::string& vstrPicture) = 0;
  // Labels: "Comments/Notes:", "Comments/Notes for "<text>":", a bold
  // text, a bold underlined text; the last four word units bold.
  virtual void QVCommentsHeader() = 0;
  virtual void QVCommentsHeader1(const std::string& vstrCommentsHeader1) = 0;
  virtual void QVBold(const std::string& vstrQVBold) = 0;
  virtual void QVBoldUnderlined(const std::string& vstrQVBoldUnderlined) = 0;
  // The text, centred, in the footer of the current section.
  virtual void QVAddFooter(const std::string& vstrFooter) = 0;
  // The insertion point to the start of its story; one backspace.
  virtual void QVGoToTop() = 0;
  virtual void QVBackSpace() = 0;
  // "Preferred Response:" as a label.
  virtual void QVScoringResponseHeader() = 0;

  // The lifecycle.
  // True once Word.Application was created, hidden and its fast saves
  // switched off; never False again (also not after Quit).
  virtual qv::Bool get_Connected() = 0;
  // A new blank document (the report), zoom 100 %. A second AddDoc starts
  // another and leaves the first open.
  virtual void AddDoc() = 0;
  // Stores the name (also when the save then fails), saves under it as
  // Word chooses, clears the undo list.
  virtual void SaveAs(const std::string& vstrFileName) = 0;
  // Saves under the name last given to SaveAs ("" before any).
  virtual void Save() = 0;
  virtual void UndoClear() = 0;
  // Puts back the as-you-type spelling and grammar options found at
  // creation; fast saves stay off.
  virtual void ResetOptions() = 0;
  // Ends Word; the object stays Connected and later operations log.
  virtual void Quit() = 0;
  // Shows Word and brings it to the front.
  virtual void Show() = 0;
};

}  // namespace qvofcmed
