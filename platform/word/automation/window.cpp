#include "automation/objects.h"
#include "qv/dispatch.h"
#include "word/constants.h"

namespace word {

const qv::InterfaceInfo& _Window::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Window>("Window")
                                            .Get<&_Window::get_ActivePane>("ActivePane")
                                            .Get<&_Window::get_Panes>("Panes")
                                            .Get<&_Window::get_View>("View")
                                            .Get<&_Window::get_Split>("Split")
                                            .Put<&_Window::put_Split>("Split", {"Split"})
                                            .Method<&_Window::Activate>("Activate")
                                            .Build();
  return info;
}

const qv::InterfaceInfo& _Panes::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Panes>("Panes")
                                            .Get<&_Panes::get_Count>("Count")
                                            .Method<&_Panes::Item>("Item", {"Index"})
                                            .Build();
  return info;
}

const qv::InterfaceInfo& _Pane::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Pane>("Pane")
                                            .Get<&_Pane::get_View>("View")
                                            .Get<&_Pane::get_Index>("Index")
                                            .Method<&_Pane::Close>("Close")
                                            .Build();
  return info;
}

const qv::InterfaceInfo& _View::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_View>("View")
          .Get<&_View::get_Type>("Type")
          .Put<&_View::put_Type>("Type", {"Type"})
          .Get<&_View::get_SeekView>("SeekView")
          .Put<&_View::put_SeekView>("SeekView", {"SeekView"})
          .Get<&_View::get_SplitSpecial>("SplitSpecial")
          .Put<&_View::put_SplitSpecial>("SplitSpecial", {"SplitSpecial"})
          .Method<&_View::NextHeaderFooter>("NextHeaderFooter")
          .Method<&_View::PreviousHeaderFooter>("PreviousHeaderFooter")
          .Get<&_View::get_Zoom>("Zoom")
          .Build();
  return info;
}

const qv::InterfaceInfo& _Zoom::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Zoom>("Zoom")
                                            .Get<&_Zoom::get_Percentage>("Percentage")
                                            .Put<&_Zoom::put_Percentage>("Percentage", {"Percentage"})
                                            .Build();
  return info;
}

const qv::InterfaceInfo& _HeaderFooter::Describe() {
  using H = _HeaderFooter;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<H>("HeaderFooter")
          .Get<&H::get_IsHeader>("IsHeader")
          .Get<&H::get_LinkToPrevious>("LinkToPrevious")
          .Put<&H::put_LinkToPrevious>("LinkToPrevious", {"LinkToPrevious"})
          .Get<&H::get_Range>("Range")
          .Get<&H::get_Index>("Index")
          .Get<&H::get_Exists>("Exists")
          .Build();
  return info;
}

const qv::InterfaceInfo& _HeadersFooters::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_HeadersFooters>("HeadersFooters")
          .Get<&_HeadersFooters::get_Count>("Count")
          .Method<&_HeadersFooters::Item>("Item", {"Index"})
          .Build();
  return info;
}

namespace automation {

void Seek(DocState& d, int32_t target) {
  WindowState& win = d.window;
  model::Selection& sel = d.selection;
  if (target == wdSeekMainDocument) {
    if (win.seek != wdSeekMainDocument) {
      const model::Story& body = d.doc.body();
      sel.MoveTo(d.doc.body_ptr(), Clamp(body, win.main_active));
      sel.Select(Clamp(body, win.main_anchor), Clamp(body, win.main_active));
      // Where it was, as it was: bold switched on before the header was
      // opened is still on for the text typed next.
      if (win.main_anchor == win.main_active) sel.RestoreFormat(win.main_format, win.main_pending);
      win.seek = wdSeekMainDocument;
    }
    return;
  }
  if (!IsHeaderSeek(target) && !IsFooterSeek(target))
    Raise(errors::kBadParameter, "SeekView " + std::to_string(target));
  if (win.view_type == wdNormalView || win.view_type == wdOutlineView)
    Raise(errors::kNotAvailable, "headers and footers open in print layout view");
  if (win.seek == wdSeekMainDocument) {
    win.main_anchor = sel.anchor();
    win.main_active = sel.active();
    win.main_format = sel.insertion_format();
    win.main_pending = sel.pending_format();
    win.seek_section = sel.in_main_story() ? d.doc.SectionOf(sel.start().para) : 0;
  }
  win.seek = target;
  sel.MoveTo(d.doc.HeaderStory(win.seek_section, IsFooterSeek(target)), {0, 0});
}

void Reseat(DocState& d) {
  WindowState& win = d.window;
  if (win.seek == wdSeekMainDocument) return;
  if (win.seek_section >= d.doc.sections().size()) win.seek_section = d.doc.sections().size() - 1;
  auto story = d.doc.HeaderStory(win.seek_section, win.seeking_footer());
  if (story == d.selection.story()) return;
  d.selection.MoveTo(story, Clamp(*story, d.selection.active()));
}

// --- Window, panes ---------------------------------------------------------

std::shared_ptr<_Pane> Window::get_ActivePane() {
  app_->Check();
  return std::make_shared<Pane>(app_, doc_, 1);
}

std::shared_ptr<_Panes> Window::get_Panes() {
  app_->Check();
  return std::make_shared<Panes>(app_, doc_);
}

std::shared_ptr<_View> Window::get_View() {
  app_->Check();
  return std::make_shared<View>(app_, doc_);
}

qv::Bool Window::get_Split() {
  app_->Check();
  return qv::ToBool(doc_->window.split);
}

void Window::put_Split(qv::Bool value) {
  app_->Check();
  doc_->window.split = qv::IsTrue(value);
  if (!doc_->window.split) doc_->window.split_special = wdPaneNone;
}

void Window::Activate() {
  app_->Check();
  app_->active = doc_;
}

int32_t Panes::get_Count() {
  app_->Check();
  return doc_->window.split ? 2 : 1;
}

std::shared_ptr<_Pane> Panes::Item(int32_t Index) {
  if (Index < 1 || Index > get_Count()) Raise(errors::kNoSuchItem, "pane " + std::to_string(Index));
  return std::make_shared<Pane>(app_, doc_, Index);
}

std::shared_ptr<_View> Pane::get_View() {
  app_->Check();
  return std::make_shared<View>(app_, doc_);
}

int32_t Pane::get_Index() {
  app_->Check();
  return index_;
}

void Pane::Close() {
  app_->Check();
  WindowState& win = doc_->window;
  if (!win.split || index_ > 2) Raise(errors::kNotAvailable, "the window's only pane cannot be closed");
  win.split = false;
  win.split_special = wdPaneNone;
}

// --- View ------------------------------------------------------------------

WindowState& View::Live() {
  app_->Check();
  return doc_->window;
}

int32_t View::get_Type() { return Live().view_type; }

void View::put_Type(int32_t value) {
  WindowState& win = Live();
  static constexpr int32_t kKnown[] = {wdNormalView, wdOutlineView, wdPrintView, 4, 5, 6, 7};
  if (std::find(std::begin(kKnown), std::end(kKnown), value) == std::end(kKnown))
    Raise(errors::kValueOutOfRange, "view type " + std::to_string(value));
  // Leaving print layout closes an open header or footer.
  if ((value == wdNormalView || value == wdOutlineView) && win.seek != wdSeekMainDocument)
    Seek(*doc_, wdSeekMainDocument);
  win.view_type = value;
}

int32_t View::get_SeekView() { return Live().seek; }

void View::put_SeekView(int32_t value) {
  Live();
  Seek(*doc_, value);
}

int32_t View::get_SplitSpecial() { return Live().split_special; }

void View::put_SplitSpecial(int32_t value) {
  WindowState& win = Live();
  if (value < 0 || value > 20) Raise(errors::kValueOutOfRange, "pane " + std::to_string(value));
  win.split_special = value;
  win.split = value != wdPaneNone;
}

void View::Step(int delta) {
  WindowState& win = Live();
  if (win.seek == wdSeekMainDocument)
    Raise(errors::kNotAvailable, "no header or footer is open");
  const size_t count = doc_->doc.sections().size();
  if (delta > 0 && win.seek_section + 1 >= count) return;
  if (delta < 0 && win.seek_section == 0) return;
  win.seek_section = delta > 0 ? win.seek_section + 1 : win.seek_section - 1;
  doc_->selection.MoveTo(doc_->doc.HeaderStory(win.seek_section, win.seeking_footer()), {0, 0});
}

void View::NextHeaderFooter() { Step(1); }
void View::PreviousHeaderFooter() { Step(-1); }

std::shared_ptr<_Zoom> View::get_Zoom() {
  Live();
  return std::make_shared<Zoom>(app_, doc_);
}

int32_t Zoom::get_Percentage() {
  app_->Check();
  return doc_->window.zoom;
}

void Zoom::put_Percentage(int32_t value) {
  app_->Check();
  if (value < 10 || value > 500) Raise(errors::kValueOutOfRange, "zoom " + std::to_string(value));
  doc_->window.zoom = value;
}

// --- Headers and footers ---------------------------------------------------

size_t HeaderFooter::Live() {
  app_->Check();
  if (section_ >= doc_->doc.sections().size())
    Raise(errors::kNoSuchItem, "section " + std::to_string(section_ + 1) + " was removed");
  return section_;
}

qv::Bool HeaderFooter::get_IsHeader() {
  Live();
  return qv::ToBool(!footer_);
}

qv::Bool HeaderFooter::get_LinkToPrevious() {
  const size_t k = Live();
  const model::Section& s = doc_->doc.sections()[k];
  return qv::ToBool((footer_ ? s.footer : s.header).linked);
}

void HeaderFooter::put_LinkToPrevious(qv::Bool value) {
  const size_t k = Live();
  const bool link = qv::IsTrue(value);
  if (k == 0) {
    if (link) Raise(errors::kNotAvailable, "the first section has no previous one");
    return;
  }
  doc_->doc.SetLinked(k, footer_, link);
  Reseat(*doc_);
}

std::shared_ptr<_Range> HeaderFooter::get_Range() {
  const size_t k = Live();
  auto story = doc_->doc.HeaderStory(k, footer_);
  return std::make_shared<automation::Range>(app_, doc_, story, story->Start(), story->End());
}

int32_t HeaderFooter::get_Index() {
  Live();
  return wdHeaderFooterPrimary;
}

qv::Bool HeaderFooter::get_Exists() {
  Live();
  return qv::True;
}

int32_t HeadersFooters::get_Count() {
  app_->Check();
  return 1;
}

std::shared_ptr<_HeaderFooter> HeadersFooters::Item(int32_t Index) {
  app_->Check();
  if (Index != wdHeaderFooterPrimary)
    Raise(errors::kNoSuchItem, "only the primary header and footer are kept");
  return std::make_shared<HeaderFooter>(app_, doc_, section_, footer_);
}

}  // namespace automation
}  // namespace word
