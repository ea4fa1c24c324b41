#include <cmath>

#include "automation/objects.h"
#include "model/shading.h"
#include "qv/dispatch.h"
#include "word/constants.h"

namespace word {

const qv::InterfaceInfo& _Font::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Font>("_Font")
                                            .Get<&_Font::get_Name>("Name")
                                            .Put<&_Font::put_Name>("Name", {"Name"})
                                            .Get<&_Font::get_Size>("Size")
                                            .Put<&_Font::put_Size>("Size", {"Size"})
                                            .Get<&_Font::get_Bold>("Bold")
                                            .Put<&_Font::put_Bold>("Bold", {"Bold"})
                                            .Get<&_Font::get_Italic>("Italic")
                                            .Put<&_Font::put_Italic>("Italic", {"Italic"})
                                            .Get<&_Font::get_Underline>("Underline")
                                            .Put<&_Font::put_Underline>("Underline", {"Underline"})
                                            .Build();
  return info;
}

const qv::InterfaceInfo& _ParagraphFormat::Describe() {
  using P = _ParagraphFormat;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<P>("_ParagraphFormat")
          .Get<&P::get_Alignment>("Alignment")
          .Put<&P::put_Alignment>("Alignment", {"Alignment"})
          .Get<&P::get_SpaceBefore>("SpaceBefore")
          .Put<&P::put_SpaceBefore>("SpaceBefore", {"SpaceBefore"})
          .Get<&P::get_SpaceAfter>("SpaceAfter")
          .Put<&P::put_SpaceAfter>("SpaceAfter", {"SpaceAfter"})
          .Get<&P::get_KeepWithNext>("KeepWithNext")
          .Put<&P::put_KeepWithNext>("KeepWithNext", {"KeepWithNext"})
          .Get<&P::get_KeepTogether>("KeepTogether")
          .Put<&P::put_KeepTogether>("KeepTogether", {"KeepTogether"})
          .Get<&P::get_PageBreakBefore>("PageBreakBefore")
          .Put<&P::put_PageBreakBefore>("PageBreakBefore", {"PageBreakBefore"})
          .Get<&P::get_LeftIndent>("LeftIndent")
          .Put<&P::put_LeftIndent>("LeftIndent", {"LeftIndent"})
          .Get<&P::get_FirstLineIndent>("FirstLineIndent")
          .Put<&P::put_FirstLineIndent>("FirstLineIndent", {"FirstLineIndent"})
          .Get<&P::get_Borders>("Borders")
          .Get<&P::get_Shading>("Shading")
          .Build();
  return info;
}

const qv::InterfaceInfo& _Borders::Describe() {
  using B = _Borders;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<B>("Borders")
          .Get<&B::get_Enable>("Enable")
          .Put<&B::put_Enable>("Enable", {"Enable"})
          .Get<&B::get_DistanceFromTop>("DistanceFromTop")
          .Put<&B::put_DistanceFromTop>("DistanceFromTop", {"DistanceFromTop"})
          .Get<&B::get_DistanceFromLeft>("DistanceFromLeft")
          .Put<&B::put_DistanceFromLeft>("DistanceFromLeft", {"DistanceFromLeft"})
          .Get<&B::get_DistanceFromBottom>("DistanceFromBottom")
          .Put<&B::put_DistanceFromBottom>("DistanceFromBottom", {"DistanceFromBottom"})
          .Get<&B::get_DistanceFromRight>("DistanceFromRight")
          .Put<&B::put_DistanceFromRight>("DistanceFromRight", {"DistanceFromRight"})
          .Get<&B::get_Shadow>("Shadow")
          .Put<&B::put_Shadow>("Shadow", {"Shadow"})
          .Build();
  return info;
}

const qv::InterfaceInfo& _Shading::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Shading>("Shading")
                                            .Get<&_Shading::get_Texture>("Texture")
                                            .Put<&_Shading::put_Texture>("Texture", {"Texture"})
                                            .Build();
  return info;
}

namespace automation {

// --- Target ----------------------------------------------------------------

model::Story& Target::Text() {
  app->Check();
  return story ? *story : doc->selection.text();
}

const model::StyleSheet& Target::Styles() {
  app->Check();
  return doc->doc.styles();
}

void Target::FormatChars(const std::function<void(model::CharFormat&)>& change) {
  app->Check();
  if (!story) {
    doc->selection.FormatChars(change);
    return;
  }
  const model::Pos s = Clamp(*story, a), e = Clamp(*story, b);
  if (s < e) story->FormatChars(s, e, change);
}

template <class T>
std::optional<T> Target::CharValue(T model::ResolvedChar::*member) {
  app->Check();
  if (!story) return doc->selection.CharValue(member);
  const model::StyleSheet& styles = doc->doc.styles();
  const model::Pos s = Clamp(*story, a), e = Clamp(*story, b);
  if (s == e) {
    const model::Paragraph& para = story->at(s.para);
    return model::Resolve(styles.Get(para.style).chars, story->FormatAt(s)).*member;
  }
  return model::CharValue(*story, styles, s, e, member);
}

std::pair<size_t, size_t> Target::ParagraphSpan() {
  app->Check();
  if (!story) return doc->selection.ParagraphSpan();
  return model::ParagraphSpan(Clamp(*story, a), Clamp(*story, b));
}

namespace {

int32_t Tri(std::optional<bool> v) { return v ? BoolToLong(*v) : wdUndefined; }

// The paragraphs a target touches, in order.
template <class F>
void ForEachParagraph(Target& t, F&& f) {
  const auto [first, last] = t.ParagraphSpan();
  model::Story& story = t.Text();
  for (size_t i = first; i <= last; ++i) f(story.at(i));
}

// The one value `get` gives for every touched paragraph, or nullopt.
template <class T, class G>
std::optional<T> ParagraphValue(Target& t, G&& get) {
  const model::StyleSheet& styles = t.Styles();
  std::optional<T> value;
  bool mixed = false;
  ForEachParagraph(t, [&](const model::Paragraph& p) {
    T v = get(p, styles.Get(p.style));
    if (!value) value = v;
    else if (!(*value == v)) mixed = true;
  });
  if (mixed) return std::nullopt;
  return value;
}

void CheckRange(double v, double lo, double hi, const char* what) {
  if (!(v >= lo && v <= hi))
    Raise(errors::kValueOutOfRange, std::string(what) + " must be between " +
                                        std::to_string(static_cast<int>(lo)) + " and " +
                                        std::to_string(static_cast<int>(hi)));
}

// A Long property standing for a Boolean, wdToggle reversing `current`.
bool FlagValue(int32_t value, std::optional<bool> current) {
  if (value == wdToggle) return !(current && *current);
  if (value == wdUndefined) Raise(errors::kValueOutOfRange, "wdUndefined cannot be set");
  return value != 0;
}

}  // namespace

// --- Font ------------------------------------------------------------------

std::string Font::get_Name() {
  auto v = t_.CharValue(&model::ResolvedChar::font);
  return v ? *v : std::string();
}

void Font::put_Name(const std::string& value) {
  if (value.empty()) {
    t_.Text();  // checks the application; an empty name changes nothing
    return;
  }
  t_.FormatChars([&](model::CharFormat& f) { f.font = value; });
}

double Font::get_Size() {
  auto v = t_.CharValue(&model::ResolvedChar::size);
  return v ? *v : wdUndefined;
}

void Font::put_Size(double value) {
  CheckRange(value, 1, 1638, "Font size");
  const double size = std::round(value * 2) / 2;
  t_.FormatChars([size](model::CharFormat& f) { f.size = size; });
}

void Font::SetFlag(std::optional<bool> model::CharFormat::*field,
                   bool model::ResolvedChar::*resolved, int32_t value) {
  const bool on = FlagValue(value, t_.CharValue(resolved));
  t_.FormatChars([&](model::CharFormat& f) { f.*field = on; });
}

int32_t Font::get_Bold() { return Tri(t_.CharValue(&model::ResolvedChar::bold)); }
void Font::put_Bold(int32_t value) {
  SetFlag(&model::CharFormat::bold, &model::ResolvedChar::bold, value);
}
int32_t Font::get_Italic() { return Tri(t_.CharValue(&model::ResolvedChar::italic)); }
void Font::put_Italic(int32_t value) {
  SetFlag(&model::CharFormat::italic, &model::ResolvedChar::italic, value);
}

int32_t Font::get_Underline() {
  auto v = t_.CharValue(&model::ResolvedChar::underline);
  return v ? *v : wdUndefined;
}

void Font::put_Underline(int32_t value) {
  static constexpr int32_t kKnown[] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11};
  if (std::find(std::begin(kKnown), std::end(kKnown), value) == std::end(kKnown))
    Raise(errors::kValueOutOfRange, "underline " + std::to_string(value));
  t_.FormatChars([value](model::CharFormat& f) { f.underline = value; });
}

// --- ParagraphFormat -------------------------------------------------------

int32_t ParagraphFormat::get_Alignment() {
  auto v = ParagraphValue<int>(t_, [](const model::Paragraph& p, const model::Style& s) {
    return p.format.alignment.value_or(s.alignment);
  });
  return v ? *v : wdUndefined;
}

void ParagraphFormat::put_Alignment(int32_t value) {
  if (value < wdAlignParagraphLeft || value > wdAlignParagraphJustify)
    Raise(errors::kValueOutOfRange, "alignment " + std::to_string(value));
  ForEachParagraph(t_, [value](model::Paragraph& p) { p.format.alignment = value; });
}

double ParagraphFormat::get_SpaceBefore() {
  auto v = ParagraphValue<double>(t_, [](const model::Paragraph& p, const model::Style& s) {
    return p.format.space_before.value_or(s.space_before);
  });
  return v ? *v : wdUndefined;
}

void ParagraphFormat::put_SpaceBefore(double value) {
  CheckRange(value, 0, 1584, "Spacing");
  ForEachParagraph(t_, [value](model::Paragraph& p) { p.format.space_before = value; });
}

double ParagraphFormat::get_SpaceAfter() {
  auto v = ParagraphValue<double>(t_, [](const model::Paragraph& p, const model::Style& s) {
    return p.format.space_after.value_or(s.space_after);
  });
  return v ? *v : wdUndefined;
}

void ParagraphFormat::put_SpaceAfter(double value) {
  CheckRange(value, 0, 1584, "Spacing");
  ForEachParagraph(t_, [value](model::Paragraph& p) { p.format.space_after = value; });
}

namespace {

// A Boolean paragraph property: direct value, else the style's (false for
// properties that styles do not set).
using ParaFlag = std::optional<bool> model::ParaFormat::*;
using StyleFlag = bool model::Style::*;

std::optional<bool> GetFlag(Target& t, ParaFlag flag, StyleFlag style_flag) {
  return ParagraphValue<bool>(t, [&](const model::Paragraph& p, const model::Style& s) {
    return (p.format.*flag).value_or(style_flag ? s.*style_flag : false);
  });
}

void PutFlag(Target& t, ParaFlag flag, StyleFlag style_flag, int32_t value) {
  const bool on = FlagValue(value, GetFlag(t, flag, style_flag));
  ForEachParagraph(t, [&](model::Paragraph& p) { p.format.*flag = on; });
}

}  // namespace

int32_t ParagraphFormat::get_KeepWithNext() {
  return Tri(GetFlag(t_, &model::ParaFormat::keep_with_next, &model::Style::keep_with_next));
}
void ParagraphFormat::put_KeepWithNext(int32_t value) {
  PutFlag(t_, &model::ParaFormat::keep_with_next, &model::Style::keep_with_next, value);
}
int32_t ParagraphFormat::get_KeepTogether() {
  return Tri(GetFlag(t_, &model::ParaFormat::keep_together, &model::Style::keep_together));
}
void ParagraphFormat::put_KeepTogether(int32_t value) {
  PutFlag(t_, &model::ParaFormat::keep_together, &model::Style::keep_together, value);
}
int32_t ParagraphFormat::get_PageBreakBefore() {
  return Tri(GetFlag(t_, &model::ParaFormat::page_break_before, nullptr));
}
void ParagraphFormat::put_PageBreakBefore(int32_t value) {
  PutFlag(t_, &model::ParaFormat::page_break_before, nullptr, value);
}

double ParagraphFormat::get_LeftIndent() {
  auto v = ParagraphValue<double>(t_, [](const model::Paragraph& p, const model::Style& s) {
    return p.format.left_indent.value_or(s.left_indent);
  });
  return v ? *v : wdUndefined;
}

void ParagraphFormat::put_LeftIndent(double value) {
  CheckRange(value, -1584, 1584, "Indent");
  ForEachParagraph(t_, [value](model::Paragraph& p) { p.format.left_indent = value; });
}

double ParagraphFormat::get_FirstLineIndent() {
  auto v = ParagraphValue<double>(t_, [](const model::Paragraph& p, const model::Style& s) {
    return p.format.first_line_indent.value_or(s.first_line_indent);
  });
  return v ? *v : wdUndefined;
}

void ParagraphFormat::put_FirstLineIndent(double value) {
  CheckRange(value, -1584, 1584, "Indent");
  ForEachParagraph(t_, [value](model::Paragraph& p) { p.format.first_line_indent = value; });
}

std::shared_ptr<_Borders> ParagraphFormat::get_Borders() {
  t_.Text();
  return std::make_shared<automation::Borders>(t_);
}

std::shared_ptr<_Shading> ParagraphFormat::get_Shading() {
  t_.Text();
  return std::make_shared<automation::Shading>(t_);
}

// --- Borders ---------------------------------------------------------------

namespace {

std::optional<bool> BordersEnabled(Target& t) {
  return ParagraphValue<bool>(
      t, [](const model::Paragraph& p, const model::Style&) { return p.format.borders.enabled; });
}

}  // namespace

int32_t Borders::get_Enable() { return Tri(BordersEnabled(t_)); }

void Borders::put_Enable(int32_t value) {
  const bool on = FlagValue(value, BordersEnabled(t_));
  ForEachParagraph(t_, [on](model::Paragraph& p) { p.format.borders.enabled = on; });
}

int32_t Borders::GetDistance(double model::Borders::*side) {
  auto v = ParagraphValue<double>(
      t_, [side](const model::Paragraph& p, const model::Style&) { return p.format.borders.*side; });
  return v ? static_cast<int32_t>(std::lround(*v)) : wdUndefined;
}

void Borders::SetDistance(double model::Borders::*side, int32_t value) {
  CheckRange(value, 0, 31, "Border distance");
  ForEachParagraph(t_, [&](model::Paragraph& p) { p.format.borders.*side = value; });
}

int32_t Borders::get_DistanceFromTop() { return GetDistance(&model::Borders::top); }
void Borders::put_DistanceFromTop(int32_t v) { SetDistance(&model::Borders::top, v); }
int32_t Borders::get_DistanceFromLeft() { return GetDistance(&model::Borders::left); }
void Borders::put_DistanceFromLeft(int32_t v) { SetDistance(&model::Borders::left, v); }
int32_t Borders::get_DistanceFromBottom() { return GetDistance(&model::Borders::bottom); }
void Borders::put_DistanceFromBottom(int32_t v) { SetDistance(&model::Borders::bottom, v); }
int32_t Borders::get_DistanceFromRight() { return GetDistance(&model::Borders::right); }
void Borders::put_DistanceFromRight(int32_t v) { SetDistance(&model::Borders::right, v); }

qv::Bool Borders::get_Shadow() {
  auto v = ParagraphValue<bool>(
      t_, [](const model::Paragraph& p, const model::Style&) { return p.format.borders.shadow; });
  return qv::ToBool(v.value_or(false));
}

void Borders::put_Shadow(qv::Bool value) {
  const bool on = qv::IsTrue(value);
  ForEachParagraph(t_, [on](model::Paragraph& p) { p.format.borders.shadow = on; });
}

// --- Shading ---------------------------------------------------------------

int32_t Shading::get_Texture() {
  auto v = ParagraphValue<int>(t_, [](const model::Paragraph& p, const model::Style&) {
    return p.format.shading_texture.value_or(wdTextureNone);
  });
  return v ? *v : wdUndefined;
}

void Shading::put_Texture(int32_t value) {
  if (!model::ShadingPattern(value)) Raise(errors::kValueOutOfRange, "texture " + std::to_string(value));
  ForEachParagraph(t_, [value](model::Paragraph& p) {
    if (value == wdTextureNone) p.format.shading_texture.reset();
    else p.format.shading_texture = value;
  });
}

}  // namespace automation
}  // namespace word
