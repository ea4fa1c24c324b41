#include <climits>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "automation/clock.h"
#include "automation/objects.h"
#include "docx/docx_writer.h"
#include "docx/file_save.h"
#include "layout/page_layout.h"
#include "model/toc.h"
#include "qv/dispatch.h"
#include "qv/text.h"
#include "qv/warning.h"
#include "word/constants.h"

namespace word {

const qv::InterfaceInfo& _Document::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Document>("_Document")
          .Get<&_Document::get_Name>("Name")
          .Get<&_Document::get_FullName>("FullName")
          .Method<&_Document::SaveAs>(
              "SaveAs",
              {qv::Optional("FileName"), qv::Optional("FileFormat"), qv::Optional("LockComments"),
               qv::Optional("Password"), qv::Optional("AddToRecentFiles"),
               qv::Optional("WritePassword"), qv::Optional("ReadOnlyRecommended"),
               qv::Optional("EmbedTrueTypeFonts"), qv::Optional("SaveNativePictureFormat"),
               qv::Optional("SaveFormsData"), qv::Optional("SaveAsAOCELetter"),
               qv::Optional("Encoding"), qv::Optional("InsertLineBreaks"),
               qv::Optional("AllowSubstitutions"), qv::Optional("LineEnding"),
               qv::Optional("AddBiDiMarks")})
          .Method<&_Document::Save>("Save")
          .Method<&_Document::UndoClear>("UndoClear")
          .Method<&_Document::Activate>("Activate")
          .Get<&_Document::get_Sections>("Sections")
          .Get<&_Document::get_Content>("Content")
          .Method<&_Document::Range>("Range", {qv::Optional("Start"), qv::Optional("End")})
          .Get<&_Document::get_ActiveWindow>("ActiveWindow")
          .Get<&_Document::get_TablesOfContents>("TablesOfContents")
          .Method<&_Document::ComputeStatistics>(
              "ComputeStatistics", {"Statistic", qv::Optional("IncludeFootnotesAndEndnotes")})
          .Build();
  return info;
}

const qv::InterfaceInfo& _Range::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Range>("Range")
          .Get<&_Range::get_Start>("Start")
          .Get<&_Range::get_End>("End")
          .Get<&_Range::get_Text>("Text")
          .Get<&_Range::get_Font>("Font")
          .Get<&_Range::get_ParagraphFormat>("ParagraphFormat")
          .Get<&_Range::get_Document>("Document")
          .Method<&_Range::Select>("Select")
          .Build();
  return info;
}

const qv::InterfaceInfo& _Sections::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Sections>("Sections")
                                            .Get<&_Sections::get_Count>("Count")
                                            .Method<&_Sections::Item>("Item", {"Index"})
                                            .Build();
  return info;
}

const qv::InterfaceInfo& _Section::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Section>("Section")
                                            .Get<&_Section::get_Index>("Index")
                                            .Get<&_Section::get_Range>("Range")
                                            .Get<&_Section::get_Headers>("Headers")
                                            .Get<&_Section::get_Footers>("Footers")
                                            .Build();
  return info;
}

namespace automation {

namespace {

std::string CurrentDirectory() {
  char* cwd = getcwd(nullptr, 0);
  std::string s = cwd ? cwd : ".";
  std::free(cwd);
  return s;
}

// The name a document is saved under: relative names are taken from the
// current directory, and a name without an extension gets ".docx" (a
// trailing point is dropped first), as the word processor does.
std::string ResolveSaveName(std::string name) {
  if (name.empty()) return name;
  if (name.front() != '/') name = CurrentDirectory() + "/" + name;
  const size_t slash = name.rfind('/');
  std::string base = name.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return name;
  while (!base.empty() && base.back() == '.') base.pop_back();
  if (base.empty()) return name;
  if (base.find('.', 1) == std::string::npos) base += ".docx";
  return name.substr(0, slash + 1) + base;
}

}  // namespace

namespace {

// Says so when the page model could not vouch for every number of the
// table of contents, naming the first heading whose number may be wrong.
// The table's field is marked for update in any case, so a word processor
// that updates fields corrects it.
void WarnOfUnsurePages(const model::Document& doc, const layout::PageMap& pages) {
  if (pages.unsure_paragraph < 0) return;
  const std::shared_ptr<model::TocSpec> toc = model::FindToc(doc);
  if (!toc) return;
  for (const model::TocEntry& e : model::CollectTocEntries(doc, *toc)) {
    if (static_cast<int>(e.paragraph) < pages.unsure_paragraph) continue;
    qv::ShowWarning("Word", "The page numbers in the table of contents may be wrong from \"" +
                                qv::text::ToUtf8(e.text) + "\" on (" + pages.unsure_why +
                                "); update the table of contents to correct them.");
    return;
  }
}

}  // namespace

void SaveDocument(DocState& doc, const std::string& path, layout::FontCatalog& fonts) {
  if (path.empty()) Raise(errors::kInvalidFileName, "no file name");
  if (path.find('\0') != std::string::npos) Raise(errors::kInvalidFileName, "NUL in the name");
  const std::time_t now = std::time(nullptr);
  docx::WriteContext context{ShortDate(now), ShortTime(now), W3cDateTime(now)};
  // The page model gives the table of contents and page fields the
  // numbers a reader will see.
  const layout::PageMap pages = layout::Paginate(doc.doc, fonts);
  WarnOfUnsurePages(doc.doc, pages);
  context.text_page = &pages.text_page;
  context.toc_pages = &pages.toc_pages;
  context.pages = pages.pages;
  std::string bytes;
  try {
    bytes = docx::BuildDocx(doc.doc, context);
  } catch (const std::runtime_error& e) {
    Raise(errors::kCommandFailed, e.what());
  }
  const docx::SaveResult r = docx::WriteFileReplacing(path, bytes);
  switch (r.status) {
    case docx::SaveStatus::kOk: break;
    case docx::SaveStatus::kBadName:
    case docx::SaveStatus::kNoFolder: Raise(errors::kInvalidFileName, r.detail);
    case docx::SaveStatus::kDenied: Raise(errors::kPermissionError, r.detail);
    case docx::SaveStatus::kFailed: Raise(errors::kCommandFailed, r.detail);
  }
  doc.full_name = path;
  doc.name = path.substr(path.rfind('/') + 1);
}

DocState& Document::Live() {
  app_->Check();
  return *doc_;
}

std::string Document::get_Name() { return Live().name; }

std::string Document::get_FullName() {
  DocState& d = Live();
  return d.full_name.empty() ? d.name : d.full_name;
}

void Document::SaveAs(const qv::Variant& FileName, const qv::Variant& FileFormat,
                      const qv::Variant&, const qv::Variant& Password, const qv::Variant&,
                      const qv::Variant& WritePassword, const qv::Variant&, const qv::Variant&,
                      const qv::Variant&, const qv::Variant&, const qv::Variant&,
                      const qv::Variant&, const qv::Variant&, const qv::Variant&,
                      const qv::Variant&, const qv::Variant&) {
  DocState& d = Live();
  const int32_t format = LongArg(FileFormat, wdFormatDocumentDefault);
  if (format != wdFormatDocument && format != wdFormatXMLDocument &&
      format != wdFormatDocumentDefault)
    Raise(errors::kBadParameter, "file format " + std::to_string(format) +
                                     " is not supported; documents are written as .docx");
  // Protection cannot be written; refusing is better than a file that
  // looks protected to its author and is not.
  if (!StringArg(Password, "").empty() || !StringArg(WritePassword, "").empty())
    Raise(errors::kBadParameter, "password protection is not supported");
  const std::string name = FileName.is_missing() ? d.name : FileName.ToString();
  SaveDocument(d, ResolveSaveName(name), app_->Fonts());
}

void Document::Save() {
  DocState& d = Live();
  if (d.full_name.empty()) Raise(errors::kCommandFailed, "the document has no file name yet");
  SaveDocument(d, d.full_name, app_->Fonts());
}

void Document::UndoClear() { Live(); }

void Document::Activate() {
  Live();
  app_->active = doc_;
}

std::shared_ptr<_Sections> Document::get_Sections() {
  Live();
  return std::make_shared<Sections>(app_, doc_);
}

std::shared_ptr<_Range> Document::get_Content() {
  DocState& d = Live();
  return std::make_shared<automation::Range>(app_, doc_, d.doc.body_ptr(), d.doc.body().Start(),
                                             d.doc.body().End());
}

std::shared_ptr<_Range> Document::Range(const qv::Variant& Start, const qv::Variant& End) {
  DocState& d = Live();
  const model::Story& body = d.doc.body();
  const int32_t last = static_cast<int32_t>(body.Index(body.End()));
  int32_t a = LongArg(Start, 0), b = LongArg(End, last);
  if (a < 0 || b < 0) Raise(errors::kValueOutOfRange, "negative position");
  a = std::min(a, last);
  b = std::min(b, last);
  if (b < a) std::swap(a, b);
  return std::make_shared<automation::Range>(app_, doc_, d.doc.body_ptr(),
                                             body.FromIndex(static_cast<size_t>(a)),
                                             body.FromIndex(static_cast<size_t>(b)));
}

std::shared_ptr<_Window> Document::get_ActiveWindow() {
  Live();
  return std::make_shared<Window>(app_, doc_);
}

std::shared_ptr<_TablesOfContents> Document::get_TablesOfContents() {
  Live();
  return std::make_shared<TablesOfContents>(app_, doc_);
}

int32_t Document::ComputeStatistics(int32_t Statistic, const qv::Variant&) {
  DocState& d = Live();
  constexpr int32_t kPages = 2, kParagraphs = 4;
  if (Statistic == kPages) return layout::Paginate(d.doc, app_->Fonts()).pages;
  if (Statistic == kParagraphs) return static_cast<int32_t>(d.doc.body().size());
  Raise(errors::kBadParameter, "statistic " + std::to_string(Statistic));
}

// --- Range -----------------------------------------------------------------

int32_t Range::get_Start() {
  app_->Check();
  return static_cast<int32_t>(story_->Index(start()));
}

int32_t Range::get_End() {
  app_->Check();
  return static_cast<int32_t>(story_->Index(end()));
}

std::string Range::get_Text() {
  app_->Check();
  return qv::text::ToUtf8(story_->Text(start(), end()));
}

std::shared_ptr<_Font> Range::get_Font() {
  app_->Check();
  return std::make_shared<Font>(Target{app_, doc_, story_, start(), end()});
}

std::shared_ptr<_ParagraphFormat> Range::get_ParagraphFormat() {
  app_->Check();
  return std::make_shared<ParagraphFormat>(Target{app_, doc_, story_, start(), end()});
}

std::shared_ptr<_Document> Range::get_Document() {
  app_->Check();
  return std::make_shared<Document>(app_, doc_);
}

void Range::Select() {
  app_->Check();
  model::Selection& sel = doc_->selection;
  sel.MoveTo(story_, start());
  sel.Select(start(), end());
}

// --- Sections --------------------------------------------------------------

std::shared_ptr<_HeadersFooters> Section::get_Headers() {
  return std::make_shared<HeadersFooters>(app_, doc_, Live(), false);
}

std::shared_ptr<_HeadersFooters> Section::get_Footers() {
  return std::make_shared<HeadersFooters>(app_, doc_, Live(), true);
}

int32_t Sections::get_Count() {
  app_->Check();
  return static_cast<int32_t>(doc_->doc.sections().size());
}

std::shared_ptr<_Section> Sections::Item(int32_t Index) {
  app_->Check();
  if (Index < 1 || static_cast<size_t>(Index) > doc_->doc.sections().size())
    Raise(errors::kNoSuchItem, "section " + std::to_string(Index));
  return std::make_shared<Section>(app_, doc_, static_cast<size_t>(Index) - 1);
}

size_t Section::Live() {
  app_->Check();
  if (index_ >= doc_->doc.sections().size())
    Raise(errors::kNoSuchItem, "section " + std::to_string(index_ + 1) + " was removed");
  return index_;
}

int32_t Section::get_Index() { return static_cast<int32_t>(Live() + 1); }

std::shared_ptr<_Range> Section::get_Range() {
  const size_t k = Live();
  const model::Document& d = doc_->doc;
  const size_t first = d.SectionStart(k);
  const size_t last = k + 1 < d.sections().size() ? d.SectionStart(k + 1) : d.body().size();
  // The range covers the section's paragraphs, its break included.
  const model::Pos end = last < d.body().size() ? model::Pos{last, 0} : d.body().End();
  return std::make_shared<automation::Range>(app_, doc_, d.body_ptr(), model::Pos{first, 0}, end);
}

}  // namespace automation
}  // namespace word
