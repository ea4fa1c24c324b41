// WordReport: the qvofcmed.WordReport class. Its state is the Word it
// started and the report document; everything else lives in Word.
//
// word_report.cpp holds construction, destruction and the document's
// lifecycle, content.cpp the body's operations (headings, questions,
// responses, labels, moves of the insertion point), structure.cpp the
// frame (title page, contents, header, footer, pictures, page breaks).
#pragma once

#include <string>

#include "boundary/word_object.h"
#include "qv/object.h"
#include "qv/variant.h"
#include "qvofcmed/word_report.h"

namespace qvofcmed {

class WordReport final : public qv::Implements<_WordReport> {
 public:
  // Starts Word.Application, hides it, switches fast saves and as-you-type
  // proofing off (noting the proofing options found). A failure is logged
  // under "Class_Initialize - " and the object is still made; only a log
  // that cannot be written makes the construction fail.
  WordReport();
  // Releases Word and the document without ending Word, closing the
  // document or restoring the options.
  ~WordReport() override;

  void QVAddHeader() override;
  void QVAddTOC() override;
  void QVAddTitle(const std::string& vstrTitle) override;
  void QVHeading1(const std::string& vstrHeading1) override;
  void QVHeading2(const std::string& vstrHeading2) override;
  void QVHeading3(const std::string& vstrHeading3) override;
  void QVHeading4(const std::string& vstrHeading4) override;
  void QVHeading5(const std::string& vstrHeading5) override;
  void QVNormal(const std::string& vstrNormal) override;
  void QVSection(const std::string& vstrSection) override;
  void QVQuestion(const std::string& vstrQuestion) override;
  void QVQuestion1(const std::string& vstrQuestion1) override;
  void QVList2(const std::string& vstrList2) override;
  void QVList2A(const std::string& vstrResponse, const std::string& vstrBranchText) override;
  void QVList2B(const std::string& vstrResponse, const std::string& vstrBranchText) override;
  void QVTypeParagraph(int16_t vintLoop) override;
  void QVPageBreak() override;
  void QVPageBreak1() override;
  void QVAddPicture(const std::string& vstrPicture) override;
  void QVCommentsHeader() override;
  void QVCommentsHeader1(const std::string& vstrCommentsHeader1) override;
  void QVBold(const std::string& vstrQVBold) override;
  void QVBoldUnderlined(const std::string& vstrQVBoldUnderlined) override;
  void QVAddFooter(const std::string& vstrFooter) override;
  void QVGoToTop() override;
  void QVBackSpace() override;
  void QVScoringResponseHeader() override;
  qv::Bool get_Connected() override;
  void AddDoc() override;
  void SaveAs(const std::string& vstrFileName) override;
  void Save() override;
  void UndoClear() override;
  void ResetOptions() override;
  void Quit() override;
  void Show() override;

 private:
  WordObject Selection() const { return word_app_.Object("Selection"); }
  // The report document's window, fetched afresh for each use.
  WordObject DocumentWindow() const { return document_.Object("ActiveWindow"); }
  // The text styled `style` (a built-in style number), then a new paragraph.
  void StyledParagraph(const char* log_name, const std::string& text, int16_t style);
  // A label: the text, set off by 6 points and kept with what follows, its
  // last four word units bold and underlined as `underline` says.
  void Label(const char* log_name, const std::string& text, int32_t underline);
  // A response in List 2 after its marker: the response in the current
  // weight, the branch text in the reversed one, a new paragraph.
  void ResponseTail(const WordObject& sel, const std::string& response, const std::string& branch);

  WordObject word_app_;             // Word.Application; empty when it could not be created
  qv::Bool connected_ = qv::False;  // what Connected returns
  qv::Variant check_spelling_;      // CheckSpellingAsYouType as found; Empty until read
  qv::Bool check_grammar_ = qv::False;  // CheckGrammarAsYouType as found
  WordObject document_;             // the report document; empty before AddDoc
  std::string file_name_;           // the name last given to SaveAs
};

}  // namespace qvofcmed
