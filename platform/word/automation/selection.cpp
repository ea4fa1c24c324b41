#include "automation/objects.h"
#include "qv/dispatch.h"
#include "qv/text.h"
#include "word/constants.h"

namespace word {

const qv::InterfaceInfo& _Selection::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Selection>("Selection")
          .Method<&_Selection::TypeText>("TypeText", {"Text"})
          .Method<&_Selection::TypeParagraph>("TypeParagraph")
          .Method<&_Selection::TypeBackspace>("TypeBackspace")
          .Get<&_Selection::get_Style>("Style")
          .Put<&_Selection::put_Style>("Style", {"Style"})
          .Get<&_Selection::get_NoProofing>("NoProofing")
          .Put<&_Selection::put_NoProofing>("NoProofing", {"NoProofing"})
          .Get<&_Selection::get_Font>("Font")
          .Get<&_Selection::get_ParagraphFormat>("ParagraphFormat")
          .Method<&_Selection::MoveLeft>(
              "MoveLeft", {qv::Optional("Unit"), qv::Optional("Count"), qv::Optional("Extend")})
          .Method<&_Selection::MoveRight>(
              "MoveRight", {qv::Optional("Unit"), qv::Optional("Count"), qv::Optional("Extend")})
          .Method<&_Selection::HomeKey>("HomeKey", {qv::Optional("Unit"), qv::Optional("Extend")})
          .Method<&_Selection::EndKey>("EndKey", {qv::Optional("Unit"), qv::Optional("Extend")})
          .Method<&_Selection::InsertBreak>("InsertBreak", {qv::Optional("Type")})
          .Method<&_Selection::GoTo>("GoTo", {qv::Optional("What"), qv::Optional("Which"),
                                              qv::Optional("Count"), qv::Optional("Name")})
          .Get<&_Selection::get_Range>("Range")
          .Get<&_Selection::get_Document>("Document")
          .Get<&_Selection::get_Text>("Text")
          .Get<&_Selection::get_Start>("Start")
          .Get<&_Selection::get_End>("End")
          .Get<&_Selection::get_Fields>("Fields")
          .Get<&_Selection::get_HeaderFooter>("HeaderFooter")
          .Get<&_Selection::get_InlineShapes>("InlineShapes")
          .Build();
  return info;
}

namespace automation {

namespace {

bool ExtendArg(const qv::Variant& v) {
  const int32_t e = LongArg(v, wdMove);
  if (e != wdMove && e != wdExtend) Raise(errors::kBadParameter, "Extend " + std::to_string(e));
  return e == wdExtend;
}

}  // namespace

model::Selection& Selection::Live() {
  app_->Check();
  return doc_->selection;
}

void Selection::TypeText(const std::string& Text) { Live().TypeText(qv::text::ToUtf32(Text)); }

void Selection::TypeParagraph() { Live().TypeParagraph(); }

void Selection::TypeBackspace() { Live().TypeBackspace(); }

qv::Variant Selection::get_Style() {
  model::Selection& sel = Live();
  const model::Paragraph& p = sel.text().at(sel.start().para);
  return qv::Variant(doc_->doc.styles().Get(p.style).local_name);
}

void Selection::put_Style(const qv::Variant& value) {
  model::Selection& sel = Live();
  const model::StyleSheet& styles = doc_->doc.styles();
  const model::Style* style = nullptr;
  if (value.is_string()) {
    style = styles.FindByName(*value.AsString());
    if (!style) Raise(errors::kNoSuchStyle, *value.AsString());
  } else {
    const int32_t number = value.ToLong();
    style = styles.Find(number);
    if (!style) Raise(errors::kNoSuchStyle, "style number " + std::to_string(number));
  }
  sel.ApplyStyle(style->number);
}

int32_t Selection::get_NoProofing() {
  auto v = Live().CharValue(&model::ResolvedChar::no_proof);
  return v ? BoolToLong(*v) : wdUndefined;
}

void Selection::put_NoProofing(int32_t value) {
  const bool on = LongToBool(value);
  Live().FormatChars([on](model::CharFormat& f) { f.no_proof = on; });
}

std::shared_ptr<_Font> Selection::get_Font() {
  Live();
  return std::make_shared<Font>(Target{app_, doc_, nullptr, {}, {}});
}

std::shared_ptr<_ParagraphFormat> Selection::get_ParagraphFormat() {
  Live();
  return std::make_shared<ParagraphFormat>(Target{app_, doc_, nullptr, {}, {}});
}

int32_t Selection::MoveLeft(const qv::Variant& Unit, const qv::Variant& Count,
                            const qv::Variant& Extend) {
  return Move(Unit, Count, Extend, true);
}

int32_t Selection::MoveRight(const qv::Variant& Unit, const qv::Variant& Count,
                             const qv::Variant& Extend) {
  return Move(Unit, Count, Extend, false);
}

int32_t Selection::Move(const qv::Variant& Unit, const qv::Variant& Count,
                        const qv::Variant& Extend, bool left) {
  model::Selection& sel = Live();
  const int32_t unit = LongArg(Unit, wdCharacter);
  if (unit != wdCharacter && unit != wdWord && unit != wdParagraph)
    Raise(errors::kBadParameter, "Unit " + std::to_string(unit));
  const int32_t count = LongArg(Count, 1);
  const bool extend = ExtendArg(Extend);
  return left ? sel.MoveLeft(unit, count, extend) : sel.MoveRight(unit, count, extend);
}

int32_t Selection::HomeKey(const qv::Variant& Unit, const qv::Variant& Extend) {
  model::Selection& sel = Live();
  const int32_t unit = LongArg(Unit, wdLine);
  if (unit != wdLine && unit != wdStory) Raise(errors::kBadParameter, "Unit " + std::to_string(unit));
  return sel.HomeKey(unit, ExtendArg(Extend));
}

int32_t Selection::EndKey(const qv::Variant& Unit, const qv::Variant& Extend) {
  model::Selection& sel = Live();
  const int32_t unit = LongArg(Unit, wdLine);
  if (unit != wdLine && unit != wdStory) Raise(errors::kBadParameter, "Unit " + std::to_string(unit));
  return sel.EndKey(unit, ExtendArg(Extend));
}

void Selection::InsertBreak(const qv::Variant& Type) {
  model::Selection& sel = Live();
  const int32_t type = LongArg(Type, wdPageBreak);
  const bool section = type >= wdSectionBreakNextPage && type <= wdSectionBreakOddPage;
  if (section && !sel.in_main_story())
    Raise(errors::kNotAvailable, "section breaks belong in the main text");
  if (!sel.InsertBreak(type)) Raise(errors::kBadParameter, "break type " + std::to_string(type));
}

std::shared_ptr<_Range> Selection::GoTo(const qv::Variant& What, const qv::Variant& Which,
                                        const qv::Variant& Count, const qv::Variant& Name) {
  model::Selection& sel = Live();
  const int32_t what = LongArg(What, wdGoToSection);
  if (what != wdGoToSection)
    Raise(errors::kBadParameter, "GoTo supports sections only (What " + std::to_string(what) + ")");
  (void)Name;
  model::Document& d = doc_->doc;
  const int32_t sections = static_cast<int32_t>(d.sections().size());
  const int32_t which = LongArg(Which, wdGoToAbsolute);
  const int32_t count = LongArg(Count, 1);
  // The section the selection is in (the first, from a header or footer).
  const int32_t current =
      sel.in_main_story() ? static_cast<int32_t>(d.SectionOf(sel.start().para)) + 1 : 1;
  int32_t target = 0;
  switch (which) {
    case wdGoToAbsolute: target = count; break;
    case wdGoToNext: target = current + (Count.is_missing() ? 1 : count); break;
    case wdGoToPrevious: target = current - (Count.is_missing() ? 1 : count); break;
    case wdGoToLast: target = sections; break;
    default: Raise(errors::kBadParameter, "Which " + std::to_string(which));
  }
  target = std::clamp(target, 1, sections);
  const model::Pos at{d.SectionStart(static_cast<size_t>(target) - 1), 0};
  doc_->window.seek = wdSeekMainDocument;  // going to a section closes a header
  sel.MoveTo(d.body_ptr(), at);
  return std::make_shared<automation::Range>(app_, doc_, d.body_ptr(), at, at);
}

std::shared_ptr<_Range> Selection::get_Range() {
  model::Selection& sel = Live();
  return std::make_shared<automation::Range>(app_, doc_, sel.story(), sel.start(), sel.end());
}

std::shared_ptr<_Document> Selection::get_Document() {
  Live();
  return std::make_shared<Document>(app_, doc_);
}

std::string Selection::get_Text() {
  model::Selection& sel = Live();
  if (sel.collapsed()) {
    // A collapsed selection reads as the character after it, as in Word.
    model::Pos b = sel.start();
    sel.text().Next(&b);
    return qv::text::ToUtf8(sel.text().Text(sel.start(), b));
  }
  return qv::text::ToUtf8(sel.text().Text(sel.start(), sel.end()));
}

int32_t Selection::get_Start() {
  model::Selection& sel = Live();
  return static_cast<int32_t>(sel.text().Index(sel.start()));
}

int32_t Selection::get_End() {
  model::Selection& sel = Live();
  return static_cast<int32_t>(sel.text().Index(sel.end()));
}

std::shared_ptr<_Fields> Selection::get_Fields() {
  Live();
  return std::make_shared<Fields>(app_, doc_);
}

std::shared_ptr<_HeaderFooter> Selection::get_HeaderFooter() {
  Live();
  const WindowState& win = doc_->window;
  if (win.seek == wdSeekMainDocument || doc_->selection.in_main_story())
    Raise(errors::kNotAvailable, "the selection is not in a header or footer");
  return std::make_shared<HeaderFooter>(app_, doc_, win.seek_section, win.seeking_footer());
}

std::shared_ptr<_InlineShapes> Selection::get_InlineShapes() {
  Live();
  return std::make_shared<InlineShapes>(app_, doc_);
}

}  // namespace automation
}  // namespace word
