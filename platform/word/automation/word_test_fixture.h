// The fixture of the automation tests: a Word.Application created by its
// programmatic name, with one document, and the report library's ways of
// typing.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qv/component.h"
#include "testing/process.h"
#include "word/application.h"
#include "word/constants.h"
#include "word/content.h"
#include "word/document.h"
#include "word/office.h"
#include "word/selection.h"
#include "word/window.h"

namespace word {

const qv::Variant M = qv::Variant::Missing();

// Reads a saved document back with python-docx: one line per section
// count, paragraph and run (tests/word/docx_dump.py).
inline std::vector<std::string> Dump(const std::string& path) { return word_testing::DumpDocx(path); }

class WordTest : public ::testing::Test {
 public:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    app = qv::CreateObject<_Application>("Word.Application");
    doc = app->get_Documents()->Add(M, M, M, M);
    sel = app->get_Selection();
    dir = testing_support::MakeTempDir("word");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void SaveAs(std::shared_ptr<_Document> d, const std::string& name) {
    d->SaveAs(name, M, M, M, M, M, M, M, M, M, M, M, M, M, M, M);
  }
  // What the report library calls "typing": the text, then the proofing mark.
  void Type(const std::string& text) {
    sel->TypeText(text);
    sel->put_NoProofing(-1);
  }
  void Heading(int style, const std::string& text) {
    Type(text);
    sel->put_Style(qv::Variant(static_cast<int16_t>(style)));
    sel->TypeParagraph();
  }
  void Label(const std::string& text, int underline) {
    Type(text);
    sel->get_ParagraphFormat()->put_SpaceBefore(6.0);
    sel->get_ParagraphFormat()->put_KeepWithNext(-1);
    sel->MoveLeft(wdWord, 4, wdExtend);
    sel->get_Font()->put_Underline(underline);
    sel->get_Font()->put_Bold(-1);
    sel->EndKey(wdLine, M);
    sel->TypeParagraph();
    sel->get_Font()->put_Underline(wdUnderlineNone);
    sel->get_Font()->put_Bold(0);
  }
  void ToggleBold() { sel->get_Font()->put_Bold(wdToggle); }

  std::shared_ptr<_Application> app;
  std::shared_ptr<_Document> doc;
  std::shared_ptr<_Selection> sel;
  std::string dir;
};


}  // namespace word
