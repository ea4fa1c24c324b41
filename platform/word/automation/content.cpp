#include <ctime>

#include "automation/clock.h"
#include "automation/objects.h"
#include "model/toc.h"
#include "picture/picture_file.h"
#include "qv/dispatch.h"
#include "qv/text.h"
#include "word/constants.h"

namespace word {

const qv::InterfaceInfo& _Fields::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Fields>("Fields")
          .Get<&_Fields::get_Count>("Count")
          .Method<&_Fields::Add>("Add", {"Range", qv::Optional("Type"), qv::Optional("Text"),
                                         qv::Optional("PreserveFormatting")})
          .Build();
  return info;
}

const qv::InterfaceInfo& _Field::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Field>("Field")
                                            .Get<&_Field::get_Type>("Type")
                                            .Get<&_Field::get_Code>("Code")
                                            .Get<&_Field::get_Result>("Result")
                                            .Build();
  return info;
}

const qv::InterfaceInfo& _TablesOfContents::Describe() {
  using T = _TablesOfContents;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<T>("TablesOfContents")
          .Method<&T::Add>("Add", {"Range", qv::Optional("UseHeadingStyles"),
                                   qv::Optional("UpperHeadingLevel"),
                                   qv::Optional("LowerHeadingLevel"), qv::Optional("UseFields"),
                                   qv::Optional("TableID"), qv::Optional("RightAlignPageNumbers"),
                                   qv::Optional("IncludePageNumbers"), qv::Optional("AddedStyles"),
                                   qv::Optional("UseHyperlinks"),
                                   qv::Optional("HidePageNumbersInWeb"),
                                   qv::Optional("UseOutlineLevels")})
          .Get<&T::get_Count>("Count")
          .Method<&T::Item>("Item", {"Index"})
          .Get<&T::get_Format>("Format")
          .Put<&T::put_Format>("Format", {"Format"})
          .Build();
  return info;
}

const qv::InterfaceInfo& _TableOfContents::Describe() {
  using T = _TableOfContents;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<T>("TableOfContents")
          .Get<&T::get_TabLeader>("TabLeader")
          .Put<&T::put_TabLeader>("TabLeader", {"TabLeader"})
          .Get<&T::get_UpperHeadingLevel>("UpperHeadingLevel")
          .Get<&T::get_LowerHeadingLevel>("LowerHeadingLevel")
          .Method<&T::Update>("Update")
          .Build();
  return info;
}

const qv::InterfaceInfo& _InlineShapes::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_InlineShapes>("InlineShapes")
          .Get<&_InlineShapes::get_Count>("Count")
          .Method<&_InlineShapes::AddPicture>(
              "AddPicture", {"FileName", qv::Optional("LinkToFile"),
                             qv::Optional("SaveWithDocument"), qv::Optional("Range")})
          .Build();
  return info;
}

const qv::InterfaceInfo& _InlineShape::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_InlineShape>("InlineShape")
                                            .Get<&_InlineShape::get_Width>("Width")
                                            .Get<&_InlineShape::get_Height>("Height")
                                            .Build();
  return info;
}

namespace automation {

Range& OwnRange(const std::shared_ptr<_Range>& range, const DocState& doc) {
  if (!range) throw qv::Error::Runtime(qv::err::kObjectNotSet);
  auto* own = dynamic_cast<Range*>(range.get());
  if (!own) throw qv::Error::Runtime(qv::err::kTypeMismatch);
  if (own->doc().get() != &doc) Raise(errors::kBadParameter, "the range belongs to another document");
  return *own;
}

namespace {

// Inserting `added` characters at index `at` of `story`: a selection there
// or behind moves along, as it does when the word processor inserts at it.
struct SelectionFollower {
  SelectionFollower(DocState& d, const model::Story& story, model::Pos at)
      : d_(d), same_(d.selection.story().get() == &story) {
    if (!same_) return;
    at_ = story.Index(at);
    anchor_ = story.Index(d.selection.anchor());
    active_ = story.Index(d.selection.active());
  }
  void Done(size_t added) {
    if (!same_) return;
    const model::Story& story = d_.selection.text();
    auto moved = [&](size_t i) { return story.FromIndex(i >= at_ ? i + added : i); };
    const bool collapsed = anchor_ == active_;
    const model::Pos a = moved(anchor_), b = moved(active_);
    if (collapsed) {
      d_.selection.Place(b);
    } else {
      d_.selection.Select(a, b);
    }
  }

 private:
  DocState& d_;
  bool same_;
  size_t at_ = 0, anchor_ = 0, active_ = 0;
};

int CountObjects(const model::Story& story, bool (*match)(const model::InlineObject&)) {
  int n = 0;
  for (const model::Paragraph& p : story.paragraphs())
    for (const model::Run& r : p.runs)
      if (r.object && match(*r.object)) ++n;
  return n;
}

}  // namespace

// --- Fields ----------------------------------------------------------------

int32_t Fields::get_Count() {
  app_->Check();
  return CountObjects(doc_->selection.text(),
                      [](const model::InlineObject& o) { return o.field() != nullptr; });
}

std::shared_ptr<_Field> Fields::Add(const std::shared_ptr<_Range>& Range, const qv::Variant& Type,
                                    const qv::Variant& Text, const qv::Variant& PreserveFormatting) {
  app_->Check();
  automation::Range& range = OwnRange(Range, *doc_);
  const int32_t type = LongArg(Type, wdFieldEmpty);
  const std::string text = StringArg(Text, "");
  const bool preserve = BoolArg(PreserveFormatting, true);
  const std::time_t now = std::time(nullptr);
  model::Field field;
  field.type = type;
  switch (type) {
    case wdFieldDate: field.code = "DATE"; field.result = ShortDate(now); break;
    case wdFieldTime: field.code = "TIME"; field.result = ShortTime(now); break;
    case wdFieldPage: field.code = "PAGE"; field.result = "1"; break;
    case wdFieldNumPages: field.code = "NUMPAGES"; field.result = "1"; break;
    case wdFieldEmpty:
      if (text.empty()) Raise(errors::kBadParameter, "an empty field needs its code in Text");
      break;
    default: Raise(errors::kBadParameter, "field type " + std::to_string(type) + " is not supported");
  }
  if (!text.empty()) field.code += (field.code.empty() ? "" : " ") + text;
  if (preserve && type != wdFieldEmpty) field.code += " \\* MERGEFORMAT";
  field.code = " " + field.code + " ";
  auto object = std::make_shared<model::InlineObject>();
  object->value = std::move(field);

  model::Story& story = *range.story();
  model::Pos at = range.start();
  if (at != range.end()) doc_->doc.Delete(story, at, range.end(), true);
  at = Clamp(story, at);
  const bool at_selection = doc_->selection.story().get() == &story && doc_->selection.collapsed() &&
                            doc_->selection.active() == at;
  const model::CharFormat format =
      at_selection ? doc_->selection.insertion_format() : story.FormatAt(at);
  SelectionFollower follow(*doc_, story, at);
  story.InsertObject(at, object, format);
  follow.Done(1);
  return std::make_shared<Field>(app_, object);
}

int32_t Field::get_Type() {
  app_->Check();
  return field_->field()->type;
}

std::string Field::get_Code() {
  app_->Check();
  return field_->field()->code;
}

std::string Field::get_Result() {
  app_->Check();
  return field_->field()->result;
}

// --- Tables of contents ----------------------------------------------------

namespace {

std::vector<std::pair<std::string, int>> ParseAddedStyles(const std::string& list) {
  std::vector<std::pair<std::string, int>> out;
  std::vector<std::string> parts;
  std::string cur;
  for (char c : list) {
    if (c == ',' || c == ';') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!list.empty()) parts.push_back(cur);
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    const int level = std::atoi(parts[i + 1].c_str());
    if (parts[i].empty() || level < 1 || level > 9)
      Raise(errors::kBadParameter, "AddedStyles \"" + list + "\"");
    out.emplace_back(parts[i], level);
  }
  if (parts.size() % 2 != 0) Raise(errors::kBadParameter, "AddedStyles \"" + list + "\"");
  return out;
}

// The TOC styles for a table format: "Fancy" sets level 1 in bold with
// space before it; the other formats keep the plain styles.
void ApplyTocFormat(model::StyleSheet& styles, int32_t format) {
  const model::StyleSheet plain = model::StyleSheet::Default();
  for (int level = 1; level <= 9; ++level) {
    model::Style* s = styles.Mutable(model::TocStyle(level));
    if (!s) continue;
    *s = *plain.Find(model::TocStyle(level));
    if (format == model::kTocFancy && level == 1) {
      s->chars.bold = true;
      s->space_before = 6;
    }
  }
}

}  // namespace

std::shared_ptr<_TableOfContents> TablesOfContents::Add(
    const std::shared_ptr<_Range>& Range, const qv::Variant& UseHeadingStyles,
    const qv::Variant& UpperHeadingLevel, const qv::Variant& LowerHeadingLevel,
    const qv::Variant& UseFields, const qv::Variant& TableID,
    const qv::Variant& RightAlignPageNumbers, const qv::Variant& IncludePageNumbers,
    const qv::Variant& AddedStyles, const qv::Variant& UseHyperlinks,
    const qv::Variant& HidePageNumbersInWeb, const qv::Variant& UseOutlineLevels) {
  app_->Check();
  automation::Range& range = OwnRange(Range, *doc_);
  model::Document& d = doc_->doc;
  if (range.story() != d.body_ptr()) Raise(errors::kNotAvailable, "a table of contents belongs in the main text");
  if (model::FindToc(d)) Raise(errors::kNotAvailable, "the document already has a table of contents");
  auto spec = std::make_shared<model::TocSpec>();
  spec->use_heading_styles = BoolArg(UseHeadingStyles, true);
  spec->upper_level = LongArg(UpperHeadingLevel, 1);
  spec->lower_level = LongArg(LowerHeadingLevel, 9);
  if (spec->upper_level < 1 || spec->lower_level > 9 || spec->upper_level > spec->lower_level)
    Raise(errors::kBadParameter, "heading levels " + std::to_string(spec->upper_level) + " to " +
                                     std::to_string(spec->lower_level));
  spec->use_fields = BoolArg(UseFields, false);
  (void)TableID;
  spec->right_align_page_numbers = BoolArg(RightAlignPageNumbers, true);
  spec->include_page_numbers = BoolArg(IncludePageNumbers, true);
  spec->added_styles = ParseAddedStyles(StringArg(AddedStyles, ""));
  spec->use_hyperlinks = BoolArg(UseHyperlinks, true);
  spec->hide_page_numbers_in_web = BoolArg(HidePageNumbersInWeb, true);
  spec->use_outline_levels = BoolArg(UseOutlineLevels, true);
  spec->format = doc_->toc_format;

  model::Story& body = d.body();
  model::Pos at = range.start();
  if (at != range.end()) d.Delete(body, at, range.end(), true);
  at = Clamp(body, at);
  SelectionFollower follow(*doc_, body, at);
  size_t added = 2;  // the table's character and its paragraph mark
  if (at.offset > 0) {
    at = body.SplitParagraph(at, body.FormatAt(at));
    ++added;
  }
  // A paragraph of its own before the one at `at`.
  const model::CharFormat mark = body.at(at.para).mark;
  body.SplitParagraph(at, mark);
  model::Paragraph& p = body.at(at.para);
  p.style = model::kStyleNormal;
  p.format = model::ParaFormat{};
  auto object = std::make_shared<model::InlineObject>();
  object->value = spec;
  body.InsertObject(at, object, {});
  follow.Done(added);
  return std::make_shared<TableOfContents>(app_, doc_, spec);
}

int32_t TablesOfContents::get_Count() {
  app_->Check();
  return model::FindToc(doc_->doc) ? 1 : 0;
}

std::shared_ptr<_TableOfContents> TablesOfContents::Item(int32_t Index) {
  app_->Check();
  auto spec = model::FindToc(doc_->doc);
  if (Index != 1 || !spec) Raise(errors::kNoSuchItem, "table of contents " + std::to_string(Index));
  return std::make_shared<TableOfContents>(app_, doc_, spec);
}

int32_t TablesOfContents::get_Format() {
  app_->Check();
  return doc_->toc_format;
}

void TablesOfContents::put_Format(int32_t value) {
  app_->Check();
  if (value < model::kTocTemplate || value > model::kTocSimple)
    Raise(errors::kValueOutOfRange, "table of contents format " + std::to_string(value));
  doc_->toc_format = value;
  ApplyTocFormat(doc_->doc.styles(), value);
  if (auto spec = model::FindToc(doc_->doc)) spec->format = value;
}

model::TocSpec& TableOfContents::Live() {
  app_->Check();
  if (model::FindToc(doc_->doc) != spec_) Raise(errors::kNoSuchItem, "the table of contents was removed");
  return *spec_;
}

int32_t TableOfContents::get_TabLeader() { return Live().tab_leader; }

void TableOfContents::put_TabLeader(int32_t value) {
  model::TocSpec& spec = Live();
  if (value < model::kLeaderSpaces || value > model::kLeaderMiddleDot)
    Raise(errors::kValueOutOfRange, "tab leader " + std::to_string(value));
  spec.tab_leader = value;
}

int32_t TableOfContents::get_UpperHeadingLevel() { return Live().upper_level; }
int32_t TableOfContents::get_LowerHeadingLevel() { return Live().lower_level; }
void TableOfContents::Update() { Live(); }

// --- Pictures --------------------------------------------------------------

int32_t InlineShapes::get_Count() {
  app_->Check();
  return CountObjects(doc_->selection.text(),
                      [](const model::InlineObject& o) { return o.picture() != nullptr; });
}

std::shared_ptr<_InlineShape> InlineShapes::AddPicture(const std::string& FileName,
                                                       const qv::Variant& LinkToFile,
                                                       const qv::Variant& SaveWithDocument,
                                                       const qv::Variant& Range) {
  app_->Check();
  (void)LinkToFile;
  (void)SaveWithDocument;
  picture::LoadResult loaded = picture::LoadPicture(FileName);
  switch (loaded.error) {
    case picture::LoadError::kNone: break;
    case picture::LoadError::kMissing: Raise(errors::kInvalidFileName, loaded.detail);
    case picture::LoadError::kNotAPicture: Raise(errors::kCommandFailed, loaded.detail);
  }
  model::Selection& sel = doc_->selection;
  std::shared_ptr<model::Story> story = sel.story();
  model::Pos a = sel.start(), b = sel.end();
  if (!Range.is_missing() && !Range.is_empty()) {
    auto own = qv::QueryInterface<_Range>(Range.ToObject());
    automation::Range& range = OwnRange(own, *doc_);
    story = range.story();
    a = range.start();
    b = range.end();
  }
  // The page's text area of the section the picture goes into.
  model::Document& d = doc_->doc;
  const size_t section = story == d.body_ptr() ? d.SectionOf(a.para) : doc_->window.seek_section;
  const model::PageSetup& pg = d.sections()[std::min(section, d.sections().size() - 1)].page;
  picture::FitInto(&loaded.picture, pg.text_width(), pg.text_height());
  const double width = loaded.picture.width, height = loaded.picture.height;
  auto object = std::make_shared<model::InlineObject>();
  object->value = std::move(loaded.picture);
  if (story == sel.story() && a == sel.start() && b == sel.end()) {
    sel.InsertObject(object);
  } else {
    if (a != b) d.Delete(*story, a, b, true);
    a = Clamp(*story, a);
    SelectionFollower follow(*doc_, *story, a);
    story->InsertObject(a, object, story->FormatAt(a));
    follow.Done(1);
  }
  return std::make_shared<InlineShape>(app_, width, height);
}

double InlineShape::get_Width() {
  app_->Check();
  return width_;
}

double InlineShape::get_Height() {
  app_->Check();
  return height_;
}

}  // namespace automation
}  // namespace word
