#include "report/word_report.h"

#include "qv/dispatch.h"
#include "report/report_log.h"
#include "word/constants.h"

namespace qvofcmed {

const qv::InterfaceInfo& _WordReport::Describe() {
  using W = _WordReport;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<W>("_WordReport")
          .Method<&W::QVAddHeader>("QVAddHeader")
          .Method<&W::QVAddTOC>("QVAddTOC")
          .Method<&W::QVAddTitle>("QVAddTitle", {"vstrTitle"})
          .Method<&W::QVHeading1>("QVHeading1", {"vstrHeading1"})
          .Method<&W::QVHeading2>("QVHeading2", {"vstrHeading2"})
          .Method<&W::QVHeading3>("QVHeading3", {"vstrHeading3"})
          .Method<&W::QVHeading4>("QVHeading4", {"vstrHeading4"})
          .Method<&W::QVHeading5>("QVHeading5", {"vstrHeading5"})
          .Method<&W::QVNormal>("QVNormal", {"vstrNormal"})
          .Method<&W::QVSection>("QVSection", {"vstrSection"})
          .Method<&W::QVQuestion>("QVQuestion", {"vstrQuestion"})
          .Method<&W::QVQuestion1>("QVQuestion1", {"vstrQuestion1"})
          .Method<&W::QVList2>("QVList2", {"vstrList2"})
          .Method<&W::QVList2A>("QVList2A", {"vstrResponse", "vstrBranchText"})
          .Method<&W::QVList2B>("QVList2B", {"vstrResponse", "vstrBranchText"})
          .Method<&W::QVTypeParagraph>("QVTypeParagraph", {"vintLoop"})
          .Method<&W::QVPageBreak>("QVPageBreak")
          .Method<&W::QVPageBreak1>("QVPageBreak1")
          .Method<&W::QVAddPicture>("QVAddPicture", {"vstrPicture"})
          .Method<&W::QVCommentsHeader>("QVCommentsHeader")
          .Method<&W::QVCommentsHeader1>("QVCommentsHeader1", {"vstrCommentsHeader1"})
          .Method<&W::QVBold>("QVBold", {"vstrQVBold"})
          .Method<&W::QVBoldUnderlined>("QVBoldUnderlined", {"vstrQVBoldUnderlined"})
          .Method<&W::QVAddFooter>("QVAddFooter", {"vstrFooter"})
          .Method<&W::QVGoToTop>("QVGoToTop")
          .Method<&W::QVBackSpace>("QVBackSpace")
          .Method<&W::QVScoringResponseHeader>("QVScoringResponseHeader")
          .Get<&W::get_Connected>("Connected")
          .Method<&W::AddDoc>("AddDoc")
          .Method<&W::SaveAs>("SaveAs", {"vstrFileName"})
          .Method<&W::Save>("Save")
          .Method<&W::UndoClear>("UndoClear")
          .Method<&W::ResetOptions>("ResetOptions")
          .Method<&W::Quit>("Quit")
          .Method<&W::Show>("Show")
          .Build();
  return info;
}

WordReport::WordReport() {
  // Word is created on this computer; the runtime creates every object
  // locally, so naming the local computer as the server needs no argument.
  Frame("Class_Initialize - ", [&] {
    word_app_ = WordObject::Create("Word.Application");
    word_app_.Set("Visible", qv::False);
    word_app_.Object("Options").Set("AllowFastSave", qv::False);
    connected_ = qv::True;
    check_spelling_ =
        qv::Variant(word_app_.Object("Options").Get("CheckSpellingAsYouType").ToBoolean());
    check_grammar_ = word_app_.Object("Options").Get("CheckGrammarAsYouType").ToBoolean();
    word_app_.Object("Options").Set("CheckSpellingAsYouType", qv::False);
    word_app_.Object("Options").Set("CheckGrammarAsYouType", qv::False);
  });
}

WordReport::~WordReport() {
  try {
    Frame("Class_Terminate - ", [&] {
      word_app_.Release();
      document_.Release();
    });
  } catch (...) {
    // A log that cannot be written has nobody to tell during release.
  }
}

qv::Bool WordReport::get_Connected() {
  Frame("Connected - ", [] {});
  return connected_;
}

void WordReport::AddDoc() {
  Frame("AddDoc - ", [&] {
    document_ = word_app_.Object("Documents").Object("Add");
    word_app_.Object("ActiveWindow")
        .Object("ActivePane")
        .Object("View")
        .Object("Zoom")
        .Set("Percentage", int32_t{100});
  });
}

void WordReport::SaveAs(const std::string& vstrFileName) {
  Frame("SaveAs - ", [&] {
    // Stored first: a refused save still leaves the name for Save.
    file_name_ = vstrFileName;
    document_.Call("SaveAs", {file_name_});
    document_.Call("UndoClear");
  });
}

void WordReport::Save() {
  Frame("Save - ", [&] {
    document_.Call("SaveAs", {file_name_});
    document_.Call("UndoClear");
  });
}

void WordReport::UndoClear() {
  Frame("UndoClear - ", [&] { document_.Call("UndoClear"); });
}

void WordReport::ResetOptions() {
  Frame("ResetOptions - ", [&] {
    word_app_.Object("Options").Set("CheckSpellingAsYouType", check_spelling_.ToBoolean());
    word_app_.Object("Options").Set("CheckGrammarAsYouType", check_grammar_);
  });
}

void WordReport::Quit() {
  Frame("Quit - ", [&] { word_app_.Call("Quit"); });
}

void WordReport::Show() {
  Frame("Show - ", [&] {
    word_app_.Set("Visible", qv::True);
    word_app_.Call("Activate");
  });
}

}  // namespace qvofcmed
