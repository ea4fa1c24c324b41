// What the automation objects share: the application's state and each
// document's, and the helpers every member uses to check that the
// application still runs and to read optional arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/fonts.h"
#include "model/document.h"
#include "model/selection.h"
#include "qv/error.h"
#include "qv/variant.h"
#include "word/constants.h"

namespace word::automation {

// Raises error `number` with the source "Word" and the word processor's
// description for it, followed by `detail` when given.
[[noreturn]] void Raise(int32_t number, const std::string& detail = {});

// Whether a wdSeek number opens a header, or a footer (the primary one and
// the current page's are the same: only primary headers are kept).
inline bool IsHeaderSeek(int32_t v) {
  return v == wdSeekCurrentPageHeader || v == wdSeekPrimaryHeader;
}
inline bool IsFooterSeek(int32_t v) {
  return v == wdSeekCurrentPageFooter || v == wdSeekPrimaryFooter;
}

// The document window: its view, panes, zoom, and which header or footer
// the view has open for editing.
struct WindowState {
  int32_t view_type = 3;  // wdPrintView
  bool split = false;
  int32_t split_special = 0;  // wdPaneNone
  int32_t zoom = 100;
  int32_t seek = 0;  // wdSeekMainDocument, or the header or footer open
  size_t seek_section = 0;
  model::Pos main_anchor, main_active;  // the selection in the main text while away
  model::CharFormat main_format, main_pending;  // and its insertion point's formatting
  bool seeking_footer() const { return IsFooterSeek(seek); }
};

struct DocState {
  DocState() : selection(&doc) {}
  DocState(const DocState&) = delete;
  DocState& operator=(const DocState&) = delete;

  model::Document doc;
  model::Selection selection;
  std::string name;       // "Document1", or the saved file's name
  std::string full_name;  // the saved file's absolute path; "" before
  WindowState window;
  int32_t toc_format = 0;  // wdTOCTemplate
};

struct AppState {
  bool quit = false;
  bool visible = false;
  bool allow_fast_save = false;
  bool check_spelling = true;
  bool check_grammar = true;
  std::vector<std::shared_ptr<DocState>> documents;
  std::shared_ptr<DocState> active;
  int next_number = 1;
  std::unique_ptr<layout::FontCatalog> fonts;  // made on first use

  // The fonts for the page model, shared by the application's documents.
  layout::FontCatalog& Fonts();

  // Raises 462 once the application has quit.
  void Check() const;
  // The active document; 4248 when none is open.
  const std::shared_ptr<DocState>& Active() const;
};

// Optional arguments: the default when omitted, else the value converted.
int32_t LongArg(const qv::Variant& v, int32_t fallback);
bool BoolArg(const qv::Variant& v, bool fallback);
std::string StringArg(const qv::Variant& v, const std::string& fallback);

// A Long that stands for a Boolean: any nonzero value is True.
inline bool LongToBool(int32_t v) { return v != 0; }
inline int32_t BoolToLong(bool b) { return b ? -1 : 0; }

// A position clamped into the story (ranges are snapshots and may point
// past text removed since).
model::Pos Clamp(const model::Story& story, model::Pos p);

}  // namespace word::automation
