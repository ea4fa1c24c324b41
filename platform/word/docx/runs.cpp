#include "docx/runs.h"

#include <cstdio>
#include <optional>

#include "docx/drawing.h"
#include "docx/fields.h"
#include "model/symbol_fonts.h"
#include "qv/text.h"

namespace word::docx {

namespace {

// The code a symbol character is stored under: the font's codes 33 to 255
// sit at U+F021..U+F0FF, where the word processor's symbol characters live.
// A space stays a space.
std::optional<std::string> SymbolCode(char32_t c) {
  if (c > 0x20 && c <= 0xFF) c += 0xF000;
  if (c <= 0xF020 || c > 0xF0FF) return std::nullopt;
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
  return std::string(hex);
}

void WriteObject(XmlWriter& w, StoryContext& context, const model::Run& r, int page) {
  const RunProperties properties{r.format};
  if (const model::Field* f = r.object->field()) {
    WriteField(w, properties, f->code, FieldResult(*f, context.values, page));
  } else if (const model::Picture* pic = r.object->picture()) {
    const RelatedParts::Media media = context.parts.AddMedia(pic->format, *pic->data);
    WritePicture(w, properties, *pic, media.relationship, media.number);
  }
}

}  // namespace

// A run in a symbol font writes its characters as symbol characters
// (w:sym), as the word processor stores an inserted symbol: word
// processors without the font then show the picture from a symbol font of
// their own, where a plain character would show as a letter.
void WriteRun(XmlWriter& w, StoryContext& context, const model::Run& r, const std::string& font,
              int page, HeadingBookmark& bookmark) {
  if (r.object) {
    bookmark.Start(w);
    WriteObject(w, context, r, page);
    return;
  }
  const RunProperties properties{r.format};
  const bool symbol = model::IsSymbolFont(font);
  bool open = false;
  std::u32string pending;
  auto open_run = [&] {
    if (open) return;
    w.Start("w:r");
    WriteRunProperties(w, properties);
    open = true;
  };
  auto flush = [&] {
    if (pending.empty()) return;
    open_run();
    w.Start("w:t").Attr("xml:space", "preserve").Text(qv::text::ToUtf8(pending)).End();
    pending.clear();
  };
  for (char32_t c : r.text) {
    const bool is_break =
        c == model::kLineBreak || c == model::kPageBreak || c == model::kColumnBreak;
    if (!is_break && bookmark.pending()) {
      // The bookmark stands between runs; only breaks came before it.
      if (open) w.End();
      open = false;
      bookmark.Start(w);
    }
    switch (c) {
      case model::kTab: flush(); open_run(); w.Empty("w:tab"); break;
      case model::kLineBreak: flush(); open_run(); w.Empty("w:br"); break;
      case model::kPageBreak:
        flush();
        open_run();
        w.Start("w:br").Attr("w:type", "page").End();
        break;
      case model::kColumnBreak:
        flush();
        open_run();
        w.Start("w:br").Attr("w:type", "column").End();
        break;
      default:
        if (symbol) {
          if (auto code = SymbolCode(c)) {
            flush();
            open_run();
            w.Start("w:sym").Attr("w:font", font).Attr("w:char", *code).End();
            break;
          }
        }
        pending.push_back(c);
    }
  }
  flush();
  if (open) w.End();
}

}  // namespace word::docx
