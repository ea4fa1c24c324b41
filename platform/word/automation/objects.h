// The automation classes: thin objects over the shared application and
// document state. Each member first checks that the application still
// runs, then does its work on the document model.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "automation/state.h"
#include "word/application.h"
#include "word/content.h"
#include "word/document.h"
#include "word/selection.h"
#include "word/window.h"

namespace word::automation {

using AppPtr = std::shared_ptr<AppState>;
using DocPtr = std::shared_ptr<DocState>;

class Application final : public qv::Implements<_Application> {
 public:
  Application();

  qv::Bool get_Visible() override;
  void put_Visible(qv::Bool value) override;
  std::shared_ptr<_Options> get_Options() override;
  std::shared_ptr<_Documents> get_Documents() override;
  std::shared_ptr<_Document> get_ActiveDocument() override;
  std::shared_ptr<_Selection> get_Selection() override;
  void Quit(const qv::Variant& SaveChanges, const qv::Variant& OriginalFormat,
            const qv::Variant& RouteDocument) override;
  void Activate() override;
  std::string get_Name() override;
  std::shared_ptr<_Window> get_ActiveWindow() override;

 private:
  AppPtr app_;
};

class Options final : public qv::Implements<_Options> {
 public:
  explicit Options(AppPtr app) : app_(std::move(app)) {}
  qv::Bool get_AllowFastSave() override;
  void put_AllowFastSave(qv::Bool value) override;
  qv::Bool get_CheckSpellingAsYouType() override;
  void put_CheckSpellingAsYouType(qv::Bool value) override;
  qv::Bool get_CheckGrammarAsYouType() override;
  void put_CheckGrammarAsYouType(qv::Bool value) override;

 private:
  AppPtr app_;
};

class Documents final : public qv::Implements<_Documents> {
 public:
  explicit Documents(AppPtr app) : app_(std::move(app)) {}
  std::shared_ptr<_Document> Add(const qv::Variant& Template, const qv::Variant& NewTemplate,
                                 const qv::Variant& DocumentType,
                                 const qv::Variant& Visible) override;
  int32_t get_Count() override;
  std::shared_ptr<_Document> Item(const qv::Variant& Index) override;

 private:
  AppPtr app_;
};

class Document final : public qv::Implements<_Document> {
 public:
  Document(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  std::string get_Name() override;
  std::string get_FullName() override;
  void SaveAs(const qv::Variant& FileName, const qv::Variant& FileFormat,
              const qv::Variant& LockComments, const qv::Variant& Password,
              const qv::Variant& AddToRecentFiles, const qv::Variant& WritePassword,
              const qv::Variant& ReadOnlyRecommended, const qv::Variant& EmbedTrueTypeFonts,
              const qv::Variant& SaveNativePictureFormat, const qv::Variant& SaveFormsData,
              const qv::Variant& SaveAsAOCELetter, const qv::Variant& Encoding,
              const qv::Variant& InsertLineBreaks, const qv::Variant& AllowSubstitutions,
              const qv::Variant& LineEnding, const qv::Variant& AddBiDiMarks) override;
  void Save() override;
  void UndoClear() override;
  void Activate() override;
  std::shared_ptr<_Sections> get_Sections() override;
  std::shared_ptr<_Range> get_Content() override;
  std::shared_ptr<_Range> Range(const qv::Variant& Start, const qv::Variant& End) override;
  std::shared_ptr<_Window> get_ActiveWindow() override;
  std::shared_ptr<_TablesOfContents> get_TablesOfContents() override;
  int32_t ComputeStatistics(int32_t Statistic,
                            const qv::Variant& IncludeFootnotesAndEndnotes) override;

 private:
  DocState& Live();
  AppPtr app_;
  DocPtr doc_;
};

// Saves `doc` under `path` (already resolved), raising the engine's errors.
void SaveDocument(DocState& doc, const std::string& path, layout::FontCatalog& fonts);

class Range final : public qv::Implements<_Range> {
 public:
  Range(AppPtr app, DocPtr doc, std::shared_ptr<model::Story> story, model::Pos a, model::Pos b)
      : app_(std::move(app)), doc_(std::move(doc)), story_(std::move(story)), a_(a), b_(b) {}
  int32_t get_Start() override;
  int32_t get_End() override;
  std::string get_Text() override;
  std::shared_ptr<_Font> get_Font() override;
  std::shared_ptr<_ParagraphFormat> get_ParagraphFormat() override;
  std::shared_ptr<_Document> get_Document() override;
  void Select() override;

  const std::shared_ptr<model::Story>& story() const { return story_; }
  const DocPtr& doc() const { return doc_; }
  model::Pos start() const { return Clamp(*story_, a_); }
  model::Pos end() const { return Clamp(*story_, b_); }

 private:
  AppPtr app_;
  DocPtr doc_;
  std::shared_ptr<model::Story> story_;
  model::Pos a_, b_;
};

class Sections final : public qv::Implements<_Sections> {
 public:
  Sections(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  int32_t get_Count() override;
  std::shared_ptr<_Section> Item(int32_t Index) override;

 private:
  AppPtr app_;
  DocPtr doc_;
};

class Section final : public qv::Implements<_Section> {
 public:
  Section(AppPtr app, DocPtr doc, size_t index)
      : app_(std::move(app)), doc_(std::move(doc)), index_(index) {}
  int32_t get_Index() override;
  std::shared_ptr<_Range> get_Range() override;
  std::shared_ptr<_HeadersFooters> get_Headers() override;
  std::shared_ptr<_HeadersFooters> get_Footers() override;

 private:
  size_t Live();  // the index, checked against the present sections
  AppPtr app_;
  DocPtr doc_;
  size_t index_;
};

class Selection final : public qv::Implements<_Selection> {
 public:
  Selection(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  void TypeText(const std::string& Text) override;
  void TypeParagraph() override;
  void TypeBackspace() override;
  qv::Variant get_Style() override;
  void put_Style(const qv::Variant& value) override;
  int32_t get_NoProofing() override;
  void put_NoProofing(int32_t value) override;
  std::shared_ptr<_Font> get_Font() override;
  std::shared_ptr<_ParagraphFormat> get_ParagraphFormat() override;
  int32_t MoveLeft(const qv::Variant& Unit, const qv::Variant& Count,
                   const qv::Variant& Extend) override;
  int32_t MoveRight(const qv::Variant& Unit, const qv::Variant& Count,
                    const qv::Variant& Extend) override;
  int32_t HomeKey(const qv::Variant& Unit, const qv::Variant& Extend) override;
  int32_t EndKey(const qv::Variant& Unit, const qv::Variant& Extend) override;
  void InsertBreak(const qv::Variant& Type) override;
  std::shared_ptr<_Range> GoTo(const qv::Variant& What, const qv::Variant& Which,
                               const qv::Variant& Count, const qv::Variant& Name) override;
  std::shared_ptr<_Range> get_Range() override;
  std::shared_ptr<_Document> get_Document() override;
  std::string get_Text() override;
  int32_t get_Start() override;
  int32_t get_End() override;
  std::shared_ptr<_Fields> get_Fields() override;
  std::shared_ptr<_HeaderFooter> get_HeaderFooter() override;
  std::shared_ptr<_InlineShapes> get_InlineShapes() override;

 private:
  model::Selection& Live();
  int32_t Move(const qv::Variant& Unit, const qv::Variant& Count, const qv::Variant& Extend,
               bool left);
  AppPtr app_;
  DocPtr doc_;
};

// Where formatting applies: the live selection of a document, or a fixed
// stretch of one story (a range).
struct Target {
  AppPtr app;
  DocPtr doc;
  std::shared_ptr<model::Story> story;  // null: the selection
  model::Pos a, b;

  model::Story& Text();
  void FormatChars(const std::function<void(model::CharFormat&)>& change);
  template <class T>
  std::optional<T> CharValue(T model::ResolvedChar::*member);
  std::pair<size_t, size_t> ParagraphSpan();
  // The style sheet of the document, checking that the application runs.
  const model::StyleSheet& Styles();
};

class Font final : public qv::Implements<_Font> {
 public:
  explicit Font(Target target) : t_(std::move(target)) {}
  std::string get_Name() override;
  void put_Name(const std::string& value) override;
  double get_Size() override;
  void put_Size(double value) override;
  int32_t get_Bold() override;
  void put_Bold(int32_t value) override;
  int32_t get_Italic() override;
  void put_Italic(int32_t value) override;
  int32_t get_Underline() override;
  void put_Underline(int32_t value) override;

 private:
  void SetFlag(std::optional<bool> model::CharFormat::*field, bool model::ResolvedChar::*resolved,
               int32_t value);
  Target t_;
};

class ParagraphFormat final : public qv::Implements<_ParagraphFormat> {
 public:
  explicit ParagraphFormat(Target target) : t_(std::move(target)) {}
  int32_t get_Alignment() override;
  void put_Alignment(int32_t value) override;
  double get_SpaceBefore() override;
  void put_SpaceBefore(double value) override;
  double get_SpaceAfter() override;
  void put_SpaceAfter(double value) override;
  int32_t get_KeepWithNext() override;
  void put_KeepWithNext(int32_t value) override;
  int32_t get_KeepTogether() override;
  void put_KeepTogether(int32_t value) override;
  int32_t get_PageBreakBefore() override;
  void put_PageBreakBefore(int32_t value) override;
  double get_LeftIndent() override;
  void put_LeftIndent(double value) override;
  double get_FirstLineIndent() override;
  void put_FirstLineIndent(double value) override;
  std::shared_ptr<_Borders> get_Borders() override;
  std::shared_ptr<_Shading> get_Shading() override;

 private:
  Target t_;
};

class Borders final : public qv::Implements<_Borders> {
 public:
  explicit Borders(Target target) : t_(std::move(target)) {}
  int32_t get_Enable() override;
  void put_Enable(int32_t value) override;
  int32_t get_DistanceFromTop() override;
  void put_DistanceFromTop(int32_t value) override;
  int32_t get_DistanceFromLeft() override;
  void put_DistanceFromLeft(int32_t value) override;
  int32_t get_DistanceFromBottom() override;
  void put_DistanceFromBottom(int32_t value) override;
  int32_t get_DistanceFromRight() override;
  void put_DistanceFromRight(int32_t value) override;
  qv::Bool get_Shadow() override;
  void put_Shadow(qv::Bool value) override;

 private:
  int32_t GetDistance(double model::Borders::*side);
  void SetDistance(double model::Borders::*side, int32_t value);
  Target t_;
};

class Shading final : public qv::Implements<_Shading> {
 public:
  explicit Shading(Target target) : t_(std::move(target)) {}
  int32_t get_Texture() override;
  void put_Texture(int32_t value) override;

 private:
  Target t_;
};

// --- windows and views (window.cpp) ---

// Opens the header or footer `target` (a wdSeek number) of the section the
// selection is in, or goes back to the main text (wdSeekMainDocument).
void Seek(DocState& doc, int32_t target);
// After headers were linked or unlinked: the selection of an open header
// or footer moves into the story its section now shows.
void Reseat(DocState& doc);

class Window final : public qv::Implements<_Window> {
 public:
  Window(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  std::shared_ptr<_Pane> get_ActivePane() override;
  std::shared_ptr<_Panes> get_Panes() override;
  std::shared_ptr<_View> get_View() override;
  qv::Bool get_Split() override;
  void put_Split(qv::Bool value) override;
  void Activate() override;

 private:
  AppPtr app_;
  DocPtr doc_;
};

class Panes final : public qv::Implements<_Panes> {
 public:
  Panes(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  int32_t get_Count() override;
  std::shared_ptr<_Pane> Item(int32_t Index) override;

 private:
  AppPtr app_;
  DocPtr doc_;
};

class Pane final : public qv::Implements<_Pane> {
 public:
  Pane(AppPtr app, DocPtr doc, int32_t index)
      : app_(std::move(app)), doc_(std::move(doc)), index_(index) {}
  std::shared_ptr<_View> get_View() override;
  int32_t get_Index() override;
  void Close() override;

 private:
  AppPtr app_;
  DocPtr doc_;
  int32_t index_;
};

class View final : public qv::Implements<_View> {
 public:
  View(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  int32_t get_Type() override;
  void put_Type(int32_t value) override;
  int32_t get_SeekView() override;
  void put_SeekView(int32_t value) override;
  int32_t get_SplitSpecial() override;
  void put_SplitSpecial(int32_t value) override;
  void NextHeaderFooter() override;
  void PreviousHeaderFooter() override;
  std::shared_ptr<_Zoom> get_Zoom() override;

 private:
  WindowState& Live();
  void Step(int delta);
  AppPtr app_;
  DocPtr doc_;
};

class Zoom final : public qv::Implements<_Zoom> {
 public:
  Zoom(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  int32_t get_Percentage() override;
  void put_Percentage(int32_t value) override;

 private:
  AppPtr app_;
  DocPtr doc_;
};

class HeaderFooter final : public qv::Implements<_HeaderFooter> {
 public:
  HeaderFooter(AppPtr app, DocPtr doc, size_t section, bool footer)
      : app_(std::move(app)), doc_(std::move(doc)), section_(section), footer_(footer) {}
  qv::Bool get_IsHeader() override;
  qv::Bool get_LinkToPrevious() override;
  void put_LinkToPrevious(qv::Bool value) override;
  std::shared_ptr<_Range> get_Range() override;
  int32_t get_Index() override;
  qv::Bool get_Exists() override;

 private:
  size_t Live();
  AppPtr app_;
  DocPtr doc_;
  size_t section_;
  bool footer_;
};

class HeadersFooters final : public qv::Implements<_HeadersFooters> {
 public:
  HeadersFooters(AppPtr app, DocPtr doc, size_t section, bool footer)
      : app_(std::move(app)), doc_(std::move(doc)), section_(section), footer_(footer) {}
  int32_t get_Count() override;
  std::shared_ptr<_HeaderFooter> Item(int32_t Index) override;

 private:
  AppPtr app_;
  DocPtr doc_;
  size_t section_;
  bool footer_;
};

// --- fields, tables of contents, pictures (content.cpp) ---

class Fields final : public qv::Implements<_Fields> {
 public:
  Fields(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  int32_t get_Count() override;
  std::shared_ptr<_Field> Add(const std::shared_ptr<_Range>& Range, const qv::Variant& Type,
                              const qv::Variant& Text,
                              const qv::Variant& PreserveFormatting) override;

 private:
  AppPtr app_;
  DocPtr doc_;
};

class Field final : public qv::Implements<_Field> {
 public:
  Field(AppPtr app, std::shared_ptr<const model::InlineObject> field)
      : app_(std::move(app)), field_(std::move(field)) {}
  int32_t get_Type() override;
  std::string get_Code() override;
  std::string get_Result() override;

 private:
  AppPtr app_;
  std::shared_ptr<const model::InlineObject> field_;
};

class TablesOfContents final : public qv::Implements<_TablesOfContents> {
 public:
  TablesOfContents(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  std::shared_ptr<_TableOfContents> Add(
      const std::shared_ptr<_Range>& Range, const qv::Variant& UseHeadingStyles,
      const qv::Variant& UpperHeadingLevel, const qv::Variant& LowerHeadingLevel,
      const qv::Variant& UseFields, const qv::Variant& TableID,
      const qv::Variant& RightAlignPageNumbers, const qv::Variant& IncludePageNumbers,
      const qv::Variant& AddedStyles, const qv::Variant& UseHyperlinks,
      const qv::Variant& HidePageNumbersInWeb, const qv::Variant& UseOutlineLevels) override;
  int32_t get_Count() override;
  std::shared_ptr<_TableOfContents> Item(int32_t Index) override;
  int32_t get_Format() override;
  void put_Format(int32_t value) override;

 private:
  AppPtr app_;
  DocPtr doc_;
};

class TableOfContents final : public qv::Implements<_TableOfContents> {
 public:
  TableOfContents(AppPtr app, DocPtr doc, std::shared_ptr<model::TocSpec> spec)
      : app_(std::move(app)), doc_(std::move(doc)), spec_(std::move(spec)) {}
  int32_t get_TabLeader() override;
  void put_TabLeader(int32_t value) override;
  int32_t get_UpperHeadingLevel() override;
  int32_t get_LowerHeadingLevel() override;
  void Update() override;

 private:
  model::TocSpec& Live();
  AppPtr app_;
  DocPtr doc_;
  std::shared_ptr<model::TocSpec> spec_;
};

class InlineShapes final : public qv::Implements<_InlineShapes> {
 public:
  InlineShapes(AppPtr app, DocPtr doc) : app_(std::move(app)), doc_(std::move(doc)) {}
  int32_t get_Count() override;
  std::shared_ptr<_InlineShape> AddPicture(const std::string& FileName,
                                           const qv::Variant& LinkToFile,
                                           const qv::Variant& SaveWithDocument,
                                           const qv::Variant& Range) override;

 private:
  AppPtr app_;
  DocPtr doc_;
};

class InlineShape final : public qv::Implements<_InlineShape> {
 public:
  InlineShape(AppPtr app, double width, double height)
      : app_(std::move(app)), width_(width), height_(height) {}
  double get_Width() override;
  double get_Height() override;

 private:
  AppPtr app_;
  double width_, height_;
};

// The range `range` (one of ours) of document `doc`, or a raised error.
Range& OwnRange(const std::shared_ptr<_Range>& range, const DocState& doc);

}  // namespace word::automation
