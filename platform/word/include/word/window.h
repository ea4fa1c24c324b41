// Windows, panes and views of the word-processing engine, and the headers
// and footers a view opens for editing.
//
// Each document has one window. It starts in print layout (wdPrintView)
// with one pane at 100 % zoom. Opening a header or footer (SeekView) needs
// print layout, as in the word processor: in normal or outline view it
// raises 4605.
#pragma once

#include <memory>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace word {

class _Pane;
class _Panes;
class _View;
class _Zoom;
class _Range;
class _HeaderFooter;

class _Window : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000401}");
  static const qv::InterfaceInfo& Describe();

  virtual std::shared_ptr<_Pane> get_ActivePane() = 0;
  virtual std::shared_ptr<_Panes> get_Panes() = 0;
  // The view of the active pane.
  virtual std::shared_ptr<_View> get_View() = 0;
  // True while the window is split into two panes.
  virtual qv::Bool get_Split() = 0;
  virtual void put_Split(qv::Bool value) = 0;
  virtual void Activate() = 0;
};

class _Panes : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000402}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Count() = 0;
  // Pane Index, from 1; 5941 when there is none.
  virtual std::shared_ptr<_Pane> Item(int32_t Index) = 0;
};

class _Pane : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000403}");
  static const qv::InterfaceInfo& Describe();

  virtual std::shared_ptr<_View> get_View() = 0;
  virtual int32_t get_Index() = 0;
  // Closes the pane of a split window; the window's only pane cannot be
  // closed (4605).
  virtual void Close() = 0;
};

class _View : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000404}");
  static const qv::InterfaceInfo& Describe();

  // wdNormalView (1), wdOutlineView (2), wdPrintView (3), wdPrintPreview
  // (4), wdWebView (6); others raise 4608.
  virtual int32_t get_Type() = 0;
  virtual void put_Type(int32_t value) = 0;
  // wdSeekMainDocument (0), wdSeekCurrentPageHeader (9) or
  // wdSeekPrimaryHeader (1), wdSeekCurrentPageFooter (10) or
  // wdSeekPrimaryFooter (4). Opening a header or footer moves the
  // selection to its start, in the section that holds the selection; the
  // selection edits the story the section shows, its own or the one it is
  // linked to. Back in the main text the selection is where it was.
  virtual int32_t get_SeekView() = 0;
  virtual void put_SeekView(int32_t value) = 0;
  // wdPaneNone (0) unless a special pane is open in the window's second
  // pane; setting a pane type other than 0 splits the window, 0 unsplits.
  virtual int32_t get_SplitSpecial() = 0;
  virtual void put_SplitSpecial(int32_t value) = 0;
  // The header (or footer) of the next (previous) section; nothing beyond
  // the last (first). 4605 outside a header or footer.
  virtual void NextHeaderFooter() = 0;
  virtual void PreviousHeaderFooter() = 0;
  virtual std::shared_ptr<_Zoom> get_Zoom() = 0;
};

class _Zoom : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000405}");
  static const qv::InterfaceInfo& Describe();

  // 10 to 500; 4608 outside.
  virtual int32_t get_Percentage() = 0;
  virtual void put_Percentage(int32_t value) = 0;
};

// The (primary) header or footer of one section.
class _HeaderFooter : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000406}");
  static const qv::InterfaceInfo& Describe();

  virtual qv::Bool get_IsHeader() = 0;
  // True while the section shows the previous section's header (footer).
  // Setting False gives the section a copy of its own; setting True drops
  // its own. The first section's cannot be linked (4605 for True).
  virtual qv::Bool get_LinkToPrevious() = 0;
  virtual void put_LinkToPrevious(qv::Bool value) = 0;
  // The story the section shows.
  virtual std::shared_ptr<_Range> get_Range() = 0;
  virtual int32_t get_Index() = 0;  // wdHeaderFooterPrimary
  virtual qv::Bool get_Exists() = 0;
};

class _HeadersFooters : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000407}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t get_Count() = 0;
  // wdHeaderFooterPrimary (1) only; 5941 for the first-page (2) and
  // even-page (3) kinds, which the engine does not keep.
  virtual std::shared_ptr<_HeaderFooter> Item(int32_t Index) = 0;
};

}  // namespace word
