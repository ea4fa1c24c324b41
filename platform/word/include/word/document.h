// Documents, ranges and sections of the word-processing engine.
#pragma once

#include <memory>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace word {

class _Font;
class _ParagraphFormat;
class _Range;
class _Sections;
class _Section;
class _Window;
class _TablesOfContents;
class _HeadersFooters;

class _Document : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000201}");
  static const qv::InterfaceInfo& Describe();

  virtual std::string get_Name() = 0;      // "Document1", or the saved file's name
  virtual std::string get_FullName() = 0;  // the saved file's absolute path, else the name
  // Writes the document as an Office Open XML document (.docx), whatever
  // the name's extension; ".docx" is appended to a name without one. The
  // file is written beside the target and renamed over it, so a failed
  // save leaves an existing file as it was. FileFormat may be omitted or
  // wdFormatDocument (0), wdFormatXMLDocument (12) or
  // wdFormatDocumentDefault (16); other formats and passwords raise 4120.
  // Errors: 5152 for a name that is no file name or a folder that does
  // not exist, 5487 for a file or folder that cannot be written, 4198 for
  // any other failure.
  virtual void SaveAs(const qv::Variant& FileName, const qv::Variant& FileFormat,
                      const qv::Variant& LockComments, const qv::Variant& Password,
                      const qv::Variant& AddToRecentFiles, const qv::Variant& WritePassword,
                      const qv::Variant& ReadOnlyRecommended, const qv::Variant& EmbedTrueTypeFonts,
                      const qv::Variant& SaveNativePictureFormat, const qv::Variant& SaveFormsData,
                      const qv::Variant& SaveAsAOCELetter, const qv::Variant& Encoding,
                      const qv::Variant& InsertLineBreaks, const qv::Variant& AllowSubstitutions,
                      const qv::Variant& LineEnding, const qv::Variant& AddBiDiMarks) = 0;
  // Saves under the name of the last SaveAs; 4198 before any.
  virtual void Save() = 0;
  // Empties the undo list. The engine keeps no undo history, so there is
  // nothing to empty; the call only checks that the application runs.
  virtual void UndoClear() = 0;
  // Makes this the active document (whose selection Application.Selection is).
  virtual void Activate() = 0;
  virtual std::shared_ptr<_Sections> get_Sections() = 0;
  // The whole main text.
  virtual std::shared_ptr<_Range> get_Content() = 0;
  // The main text from character Start to End (0-based; each paragraph mark
  // counts one); omitted: the start, and the end of the text.
  virtual std::shared_ptr<_Range> Range(const qv::Variant& Start, const qv::Variant& End) = 0;
  virtual std::shared_ptr<_Window> get_ActiveWindow() = 0;
  virtual std::shared_ptr<_TablesOfContents> get_TablesOfContents() = 0;
  // wdStatisticPages (2), from the page model, or wdStatisticParagraphs
  // (4); other statistics raise 4120.
  virtual int32_t ComputeStatistics(int32_t Statistic,
                                    const qv::Variant& IncludeFootnotesAndEndnotes) = 0;
};

// A stretch of one story. A range is a snapshot: it does not follow later
// edits made elsewhere.
class _Range : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000202}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Start() = 0;
  virtual int32_t get_End() = 0;
  virtual std::string get_Text() = 0;  // paragraph marks read as "\r"
  virtual std::shared_ptr<_Font> get_Font() = 0;
  virtual std::shared_ptr<_ParagraphFormat> get_ParagraphFormat() = 0;
  virtual std::shared_ptr<_Document> get_Document() = 0;
  // Makes the selection this range.
  virtual void Select() = 0;
};

class _Sections : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000203}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Count() = 0;
  // Section Index, from 1; 5941 when there is none.
  virtual std::shared_ptr<_Section> Item(int32_t Index) = 0;
};

class _Section : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000204}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Index() = 0;
  virtual std::shared_ptr<_Range> get_Range() = 0;
  virtual std::shared_ptr<_HeadersFooters> get_Headers() = 0;
  virtual std::shared_ptr<_HeadersFooters> get_Footers() = 0;
};

}  // namespace word
