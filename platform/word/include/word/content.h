// Fields, tables of contents and pictures.
#pragma once

#include <memory>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace word {

class _Range;
class _Field;
class _TableOfContents;
class _InlineShape;

class _Fields : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000501}");
  static const qv::InterfaceInfo& Describe();

  // Fields in the selection's story.
  virtual int32_t get_Count() = 0;
  // A field of Type at Range (replacing what the range holds), with its
  // current result: wdFieldDate (31), wdFieldTime (32), wdFieldPage (33),
  // wdFieldNumPages (26), or wdFieldEmpty (-1) with the code in Text.
  // Text adds switches to the code; PreserveFormatting (default True) adds
  // "\* MERGEFORMAT". A selection at the range moves behind the field.
  // Other types raise 4120.
  virtual std::shared_ptr<_Field> Add(const std::shared_ptr<_Range>& Range, const qv::Variant& Type,
                                      const qv::Variant& Text,
                                      const qv::Variant& PreserveFormatting) = 0;
};

class _Field : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000502}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Type() = 0;
  virtual std::string get_Code() = 0;
  virtual std::string get_Result() = 0;
};

class _TablesOfContents : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000503}");
  static const qv::InterfaceInfo& Describe();

  // A table of contents at Range, in a paragraph of its own before the
  // range's paragraph (splitting it when the range starts inside it). The
  // arguments in the word processor's order; omitted: heading styles 1 to
  // 9, no fields, right-aligned page numbers, hyperlinks, page numbers
  // hidden on the web, outline levels. AddedStyles: "Style,level,...".
  // The table is written with its entries and their page numbers from the
  // page model, and the document asks the word processor to refresh its
  // fields on open. One table per document: a second raises 4605.
  virtual std::shared_ptr<_TableOfContents> Add(
      const std::shared_ptr<_Range>& Range, const qv::Variant& UseHeadingStyles,
      const qv::Variant& UpperHeadingLevel, const qv::Variant& LowerHeadingLevel,
      const qv::Variant& UseFields, const qv::Variant& TableID,
      const qv::Variant& RightAlignPageNumbers, const qv::Variant& IncludePageNumbers,
      const qv::Variant& AddedStyles, const qv::Variant& UseHyperlinks,
      const qv::Variant& HidePageNumbersInWeb, const qv::Variant& UseOutlineLevels) = 0;
  virtual int32_t get_Count() = 0;
  // Table Index, from 1; 5941 when there is none.
  virtual std::shared_ptr<_TableOfContents> Item(int32_t Index) = 0;
  // wdTOCTemplate (0) .. wdTOCSimple (6). wdTOCFancy (3) sets level 1 in
  // bold with 6 points before it; the others keep the TOC styles plain.
  virtual int32_t get_Format() = 0;
  virtual void put_Format(int32_t value) = 0;
};

class _TableOfContents : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000504}");
  static const qv::InterfaceInfo& Describe();

  // wdTabLeaderSpaces (0), dots (1, the default), dashes (2), lines (3),
  // heavy (4), middle dot (5).
  virtual int32_t get_TabLeader() = 0;
  virtual void put_TabLeader(int32_t value) = 0;
  virtual int32_t get_UpperHeadingLevel() = 0;
  virtual int32_t get_LowerHeadingLevel() = 0;
  // Entries and page numbers are computed whenever the document is saved;
  // Update only checks that the table still exists.
  virtual void Update() = 0;
};

class _InlineShapes : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000505}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Count() = 0;
  // Embeds the picture file (PNG, JPEG, GIF or BMP, recognised by its
  // contents) at Range, or at the selection when omitted, which then moves
  // behind it. Its size comes from its pixels and resolution (96 dpi when
  // the file gives none), scaled down to fit the page's text area. The
  // picture is always stored in the document: LinkToFile and
  // SaveWithDocument are accepted and the file is embedded either way.
  // A missing file raises 5152, a file that is no picture 4198; nothing
  // changes then.
  virtual std::shared_ptr<_InlineShape> AddPicture(const std::string& FileName,
                                                   const qv::Variant& LinkToFile,
                                                   const qv::Variant& SaveWithDocument,
                                                   const qv::Variant& Range) = 0;
};

class _InlineShape : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000506}");
  static const qv::InterfaceInfo& Describe();

  virtual double get_Width() = 0;   // points
  virtual double get_Height() = 0;  // points
};

}  // namespace word
