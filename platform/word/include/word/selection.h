// The selection and the character and paragraph formatting it reaches.
#pragma once

#include <memory>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace word {

class _Document;
class _Font;
class _ParagraphFormat;
class _Range;
class _Borders;
class _Shading;
class _Fields;
class _HeaderFooter;
class _InlineShapes;

// The one insertion point (or selected stretch) of a document window.
//
// Typing inserts at the insertion point with its character formatting and
// moves the insertion point behind what was typed; a selected stretch is
// replaced. Formatting set while nothing is selected applies to what is
// typed next. Without a line layout a line is the paragraph: HomeKey and
// EndKey by wdLine go to the start and the end of the paragraph's text.
class _Selection : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000301}");
  static const qv::InterfaceInfo& Describe();

  // "\r", "\n" and "\r\n" begin new paragraphs; tab, chr(11) (line break)
  // and chr(12) (page break) are kept; other control characters dropped.
  virtual void TypeText(const std::string& Text) = 0;
  // Ends the paragraph. At the end of a paragraph whose style has another
  // following style (a heading's is Normal) the new paragraph takes it.
  virtual void TypeParagraph() = 0;
  // Removes the selection, or the character before the insertion point (a
  // paragraph mark joins two paragraphs; a section break joins sections).
  virtual void TypeBackspace() = 0;
  // The name of the paragraph style at the start of the selection.
  virtual qv::Variant get_Style() = 0;
  // A built-in style number (wdStyleNormal -1, wdStyleHeading1..5 -2..-6,
  // wdStyleList2 -51, ...) or a style name; applied to every paragraph the
  // selection touches. 5834 for an unknown style.
  virtual void put_Style(const qv::Variant& value) = 0;
  // True (-1), False (0) or wdUndefined.
  virtual int32_t get_NoProofing() = 0;
  virtual void put_NoProofing(int32_t value) = 0;
  virtual std::shared_ptr<_Font> get_Font() = 0;
  virtual std::shared_ptr<_ParagraphFormat> get_ParagraphFormat() = 0;
  // Unit wdCharacter (default), wdWord or wdParagraph; Count (default 1)
  // units; Extend wdMove (default) or wdExtend. Returns the units moved.
  // Word units: a word with its trailing spaces, a run of punctuation, a
  // paragraph mark, a tab or break, each counts one.
  virtual int32_t MoveLeft(const qv::Variant& Unit, const qv::Variant& Count,
                           const qv::Variant& Extend) = 0;
  virtual int32_t MoveRight(const qv::Variant& Unit, const qv::Variant& Count,
                            const qv::Variant& Extend) = 0;
  // Unit wdLine (default) or wdStory. With wdMove the selection collapses
  // (to its start for HomeKey, its end for EndKey) and moves to the start
  // or end of the unit. Returns the characters moved.
  virtual int32_t HomeKey(const qv::Variant& Unit, const qv::Variant& Extend) = 0;
  virtual int32_t EndKey(const qv::Variant& Unit, const qv::Variant& Extend) = 0;
  // Type wdPageBreak (default, 7), wdLineBreak (6), wdColumnBreak (8) or a
  // section break (2 next page, 3 continuous, 4 even page, 5 odd page;
  // only in the main text).
  virtual void InsertBreak(const qv::Variant& Type) = 0;
  // What wdGoToSection (0): Which wdGoToFirst/wdGoToAbsolute (1, the
  // default: section Count), wdGoToNext (2), wdGoToPrevious (3) or
  // wdGoToLast (-1). Collapses at the start of the section in the main
  // text (the last section when Count is past the end) and returns that
  // place as a range.
  virtual std::shared_ptr<_Range> GoTo(const qv::Variant& What, const qv::Variant& Which,
                                       const qv::Variant& Count, const qv::Variant& Name) = 0;
  virtual std::shared_ptr<_Range> get_Range() = 0;
  virtual std::shared_ptr<_Document> get_Document() = 0;
  virtual std::string get_Text() = 0;
  virtual int32_t get_Start() = 0;
  virtual int32_t get_End() = 0;
  // The fields of the selection's story; Add inserts one.
  virtual std::shared_ptr<_Fields> get_Fields() = 0;
  // The header or footer the selection is in; 4605 in the main text.
  virtual std::shared_ptr<_HeaderFooter> get_HeaderFooter() = 0;
  virtual std::shared_ptr<_InlineShapes> get_InlineShapes() = 0;
};

// Character formatting of a selection or range. Reading a property that
// differs within the selection gives wdUndefined (the name: ""). Booleans
// are Long: True (-1), False (0); setting wdToggle reverses the value (on
// when any character is off).
class _Font : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000302}");
  static const qv::InterfaceInfo& Describe();

  virtual std::string get_Name() = 0;
  virtual void put_Name(const std::string& value) = 0;
  // Points, 1 to 1638 in steps of 0.5; 4608 outside.
  virtual double get_Size() = 0;
  virtual void put_Size(double value) = 0;
  virtual int32_t get_Bold() = 0;
  virtual void put_Bold(int32_t value) = 0;
  virtual int32_t get_Italic() = 0;
  virtual void put_Italic(int32_t value) = 0;
  // wdUnderlineNone (0), wdUnderlineSingle (1), words 2, double 3, dotted
  // 4, thick 6, dash 7, dot-dash 9, dot-dot-dash 10, wavy 11.
  virtual int32_t get_Underline() = 0;
  virtual void put_Underline(int32_t value) = 0;
};

// Paragraph formatting of the paragraphs a selection or range touches.
class _ParagraphFormat : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000303}");
  static const qv::InterfaceInfo& Describe();

  // wdAlignParagraphLeft 0, Center 1, Right 2, Justify 3.
  virtual int32_t get_Alignment() = 0;
  virtual void put_Alignment(int32_t value) = 0;
  // Points, 0 to 1584.
  virtual double get_SpaceBefore() = 0;
  virtual void put_SpaceBefore(double value) = 0;
  virtual double get_SpaceAfter() = 0;
  virtual void put_SpaceAfter(double value) = 0;
  virtual int32_t get_KeepWithNext() = 0;
  virtual void put_KeepWithNext(int32_t value) = 0;
  virtual int32_t get_KeepTogether() = 0;
  virtual void put_KeepTogether(int32_t value) = 0;
  virtual int32_t get_PageBreakBefore() = 0;
  virtual void put_PageBreakBefore(int32_t value) = 0;
  virtual double get_LeftIndent() = 0;
  virtual void put_LeftIndent(double value) = 0;
  virtual double get_FirstLineIndent() = 0;
  virtual void put_FirstLineIndent(double value) = 0;
  virtual std::shared_ptr<_Borders> get_Borders() = 0;
  virtual std::shared_ptr<_Shading> get_Shading() = 0;
};

// The box around the paragraphs: all four sides together, a single line
// of 1/2 point.
class _Borders : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000304}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Enable() = 0;
  virtual void put_Enable(int32_t value) = 0;
  // Points between text and line, 0 to 31.
  virtual int32_t get_DistanceFromTop() = 0;
  virtual void put_DistanceFromTop(int32_t value) = 0;
  virtual int32_t get_DistanceFromLeft() = 0;
  virtual void put_DistanceFromLeft(int32_t value) = 0;
  virtual int32_t get_DistanceFromBottom() = 0;
  virtual void put_DistanceFromBottom(int32_t value) = 0;
  virtual int32_t get_DistanceFromRight() = 0;
  virtual void put_DistanceFromRight(int32_t value) = 0;
  virtual qv::Bool get_Shadow() = 0;
  virtual void put_Shadow(qv::Bool value) = 0;
};

class _Shading : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000305}");
  static const qv::InterfaceInfo& Describe();

  // wdTextureNone (0), a percentage in tenths (wdTexture10Percent 100; 50,
  // 100, 125, 150, 200, ... 950 as the file format has them) or solid
  // (1000); 4608 for others.
  virtual int32_t get_Texture() = 0;
  virtual void put_Texture(int32_t value) = 0;
};

}  // namespace word
