#include <cstdlib>
#include <sys/stat.h>

#include "automation/objects.h"
#include "qv/dispatch.h"
#include "qv/text.h"
#include "shell/paper_size.h"
#include "shell/shell_execute.h"
#include "word/constants.h"

namespace word {

const qv::InterfaceInfo& _Application::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Application>("_Application")
          .Get<&_Application::get_Visible>("Visible")
          .Put<&_Application::put_Visible>("Visible", {"Visible"})
          .Get<&_Application::get_Options>("Options")
          .Get<&_Application::get_Documents>("Documents")
          .Get<&_Application::get_ActiveDocument>("ActiveDocument")
          .Get<&_Application::get_Selection>("Selection")
          .Method<&_Application::Quit>("Quit", {qv::Optional("SaveChanges"),
                                                qv::Optional("OriginalFormat"),
                                                qv::Optional("RouteDocument")})
          .Method<&_Application::Activate>("Activate")
          .Get<&_Application::get_Name>("Name")
          .Get<&_Application::get_ActiveWindow>("ActiveWindow")
          .Build();
  return info;
}

const qv::InterfaceInfo& _Options::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Options>("_Options")
          .Get<&_Options::get_AllowFastSave>("AllowFastSave")
          .Put<&_Options::put_AllowFastSave>("AllowFastSave", {"AllowFastSave"})
          .Get<&_Options::get_CheckSpellingAsYouType>("CheckSpellingAsYouType")
          .Put<&_Options::put_CheckSpellingAsYouType>("CheckSpellingAsYouType",
                                                      {"CheckSpellingAsYouType"})
          .Get<&_Options::get_CheckGrammarAsYouType>("CheckGrammarAsYouType")
          .Put<&_Options::put_CheckGrammarAsYouType>("CheckGrammarAsYouType",
                                                     {"CheckGrammarAsYouType"})
          .Build();
  return info;
}

const qv::InterfaceInfo& _Documents::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Documents>("Documents")
          .Method<&_Documents::Add>("Add", {qv::Optional("Template"), qv::Optional("NewTemplate"),
                                            qv::Optional("DocumentType"), qv::Optional("Visible")})
          .Get<&_Documents::get_Count>("Count")
          .Method<&_Documents::Item>("Item", {"Index"})
          .Build();
  return info;
}

namespace automation {

namespace {

bool HasDesktop() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace

Application::Application() : app_(std::make_shared<AppState>()) {}

qv::Bool Application::get_Visible() {
  app_->Check();
  return qv::ToBool(app_->visible);
}

void Application::put_Visible(qv::Bool value) {
  app_->Check();
  const bool show = qv::IsTrue(value);
  const bool was = app_->visible;
  app_->visible = show;
  // The engine has no window of its own: showing it hands the saved
  // document to the desktop's word processor.
  if (show && !was && HasDesktop() && app_->active && !app_->active->full_name.empty()) {
    struct stat st {};
    if (stat(app_->active->full_name.c_str(), &st) == 0)
      shell::ShellExecute("open", app_->active->full_name);
  }
}

std::shared_ptr<_Options> Application::get_Options() {
  app_->Check();
  return std::make_shared<Options>(app_);
}

std::shared_ptr<_Documents> Application::get_Documents() {
  app_->Check();
  return std::make_shared<Documents>(app_);
}

std::shared_ptr<_Document> Application::get_ActiveDocument() {
  return std::make_shared<Document>(app_, app_->Active());
}

std::shared_ptr<_Selection> Application::get_Selection() {
  return std::make_shared<Selection>(app_, app_->Active());
}

void Application::Quit(const qv::Variant& SaveChanges, const qv::Variant&, const qv::Variant&) {
  app_->Check();
  if (LongArg(SaveChanges, wdDoNotSaveChanges) == wdSaveChanges) {
    for (const DocPtr& d : app_->documents)
      if (!d->full_name.empty()) SaveDocument(*d, d->full_name, app_->Fonts());
  }
  app_->quit = true;
  app_->documents.clear();
  app_->active.reset();
}

void Application::Activate() { app_->Check(); }

std::shared_ptr<_Window> Application::get_ActiveWindow() {
  return std::make_shared<Window>(app_, app_->Active());
}

std::string Application::get_Name() {
  app_->Check();
  return "Word";
}

// --- Options ---------------------------------------------------------------

qv::Bool Options::get_AllowFastSave() {
  app_->Check();
  return qv::ToBool(app_->allow_fast_save);
}
void Options::put_AllowFastSave(qv::Bool value) {
  app_->Check();
  app_->allow_fast_save = qv::IsTrue(value);
}
qv::Bool Options::get_CheckSpellingAsYouType() {
  app_->Check();
  return qv::ToBool(app_->check_spelling);
}
void Options::put_CheckSpellingAsYouType(qv::Bool value) {
  app_->Check();
  app_->check_spelling = qv::IsTrue(value);
}
qv::Bool Options::get_CheckGrammarAsYouType() {
  app_->Check();
  return qv::ToBool(app_->check_grammar);
}
void Options::put_CheckGrammarAsYouType(qv::Bool value) {
  app_->Check();
  app_->check_grammar = qv::IsTrue(value);
}

// --- Documents -------------------------------------------------------------

std::shared_ptr<_Document> Documents::Add(const qv::Variant& Template,
                                          const qv::Variant& NewTemplate,
                                          const qv::Variant& DocumentType,
                                          const qv::Variant& Visible) {
  app_->Check();
  const std::string tmpl = StringArg(Template, "");
  if (!tmpl.empty() && !qv::text::AsciiEqualsIgnoreCase(tmpl, "Normal") &&
      !qv::text::AsciiEqualsIgnoreCase(tmpl, "Normal.dotm") &&
      !qv::text::AsciiEqualsIgnoreCase(tmpl, "Normal.dot"))
    Raise(errors::kInvalidFileName, "only the blank document template is available: " + tmpl);
  if (BoolArg(NewTemplate, false)) Raise(errors::kBadParameter, "templates cannot be made");
  if (LongArg(DocumentType, 0) != 0) Raise(errors::kBadParameter, "only documents can be made");
  (void)Visible;
  auto doc = std::make_shared<DocState>();
  // A blank document has the region's paper, as in the word processor.
  const shell::PaperSize paper = shell::LocalPaperSize();
  doc->doc.sections()[0].page.page_width = paper.width;
  doc->doc.sections()[0].page.page_height = paper.height;
  doc->name = "Document" + std::to_string(app_->next_number++);
  app_->documents.push_back(doc);
  app_->active = doc;
  return std::make_shared<Document>(app_, doc);
}

int32_t Documents::get_Count() {
  app_->Check();
  return static_cast<int32_t>(app_->documents.size());
}

std::shared_ptr<_Document> Documents::Item(const qv::Variant& Index) {
  app_->Check();
  if (Index.is_string()) {
    for (const DocPtr& d : app_->documents)
      if (qv::text::AsciiEqualsIgnoreCase(d->name, *Index.AsString()) ||
          d->full_name == *Index.AsString())
        return std::make_shared<Document>(app_, d);
    Raise(errors::kNoSuchItem, *Index.AsString());
  }
  const int32_t n = Index.ToLong();
  if (n < 1 || static_cast<size_t>(n) > app_->documents.size())
    Raise(errors::kNoSuchItem, std::to_string(n));
  return std::make_shared<Document>(app_, app_->documents[static_cast<size_t>(n) - 1]);
}

}  // namespace automation
}  // namespace word
