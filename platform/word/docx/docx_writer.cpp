#include "docx/docx_writer.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "docx/package.h"
#include "docx/xml_writer.h"
#include "model/shading.h"
#include "model/toc.h"
#include "qv/text.h"

namespace word::docx {

namespace {

using model::CharFormat;
using model::Document;
using model::Paragraph;
using model::ParaFormat;
using model::Run;
using model::Section;
using model::Story;
using model::Style;

constexpr const char* kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr const char* kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kPartBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

long Twips(double points) { return std::lround(points * 20); }
long Emu(double points) { return std::lround(points * 12700); }

std::string Utf8(std::u32string_view s) { return qv::text::ToUtf8(s); }

const char* UnderlineName(int u) {
  switch (u) {
    case model::kUnderlineSingle: return "single";
    case model::kUnderlineWords: return "words";
    case model::kUnderlineDouble: return "double";
    case model::kUnderlineDotted: return "dotted";
    case model::kUnderlineThick: return "thick";
    case model::kUnderlineDash: return "dash";
    case model::kUnderlineDotDash: return "dotDash";
    case model::kUnderlineDotDotDash: return "dotDotDash";
    case model::kUnderlineWavy: return "wave";
    default: return "none";
  }
}

const char* AlignName(int a) {
  switch (a) {
    case model::kAlignCenter: return "center";
    case model::kAlignRight: return "right";
    case model::kAlignJustify: return "both";
    default: return "left";
  }
}

const char* LeaderName(int leader) {
  switch (leader) {
    case model::kLeaderDots: return "dot";
    case model::kLeaderDashes: return "hyphen";
    case model::kLeaderLines: return "underscore";
    case model::kLeaderHeavy: return "heavy";
    case model::kLeaderMiddleDot: return "middleDot";
    default: return "none";
  }
}

// Fonts whose characters are pictures, not letters: a character typed in
// one is the picture at that code (Wingdings 168 is a box), which no
// Unicode font shows. Compared without regard to ASCII case.
bool IsSymbolFont(const std::string& name) {
  static constexpr const char* kFonts[] = {"Symbol", "Wingdings", "Wingdings 2", "Wingdings 3",
                                           "Webdings"};
  for (const char* f : kFonts)
    if (qv::text::AsciiEqualsIgnoreCase(name, f)) return true;
  return false;
}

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

const char* TabName(int alignment) {
  switch (alignment) {
    case model::kTabCenter: return "center";
    case model::kTabRight: return "right";
    default: return "left";
  }
}

class Builder {
 public:
  Builder(const Document& doc, const WriteContext& context) : doc_(doc), context_(context) {}

  std::string Build() {
    Package package;
    // Parts are written first; the content types and relationships that
    // name them come last but are stored first.
    std::string document = DocumentPart();
    std::string styles = StylesPart();
    std::string settings = SettingsPart();
    package.Add("[Content_Types].xml", ContentTypes());
    package.Add("_rels/.rels", PackageRels());
    package.Add("docProps/core.xml", CoreProperties());
    package.Add("word/document.xml", std::move(document));
    package.Add("word/styles.xml", std::move(styles));
    package.Add("word/settings.xml", std::move(settings));
    package.Add("word/_rels/document.xml.rels", DocumentRels());
    for (auto& [name, data] : extra_parts_) package.Add(name, std::move(data));
    return package.Zip();
  }

 private:
  struct Relationship {
    std::string id, type, target;
  };
  struct Override {
    std::string part, content_type;
  };

  std::string AddRelationship(const std::string& type, const std::string& target) {
    std::string id = "rId" + std::to_string(rels_.size() + 1);
    rels_.push_back({id, kRelBase + type, target});
    return id;
  }

  // --- main document ---

  std::string DocumentPart() {
    AddRelationship("styles", "styles.xml");
    AddRelationship("settings", "settings.xml");
    PlanHeadersAndFooters();
    XmlWriter w;
    w.Start("w:document")
        .Attr("xmlns:w", kNsW)
        .Attr("xmlns:r", kNsR)
        .Attr("xmlns:wp", kNsWp)
        .Attr("xmlns:a", kNsA)
        .Attr("xmlns:pic", kNsPic);
    w.Start("w:body");
    PlanTableOfContents();
    size_t section = 0;
    const auto& ps = doc_.body().paragraphs();
    for (size_t i = 0; i < ps.size(); ++i) {
      const Paragraph& p = ps[i];
      const Section* ends = p.ends_section ? &doc_.sections()[section] : nullptr;
      if (const model::TocSpec* spec = model::TocOf(p))
        WriteTableOfContents(w, p, *spec, ends, section);
      else
        WriteParagraph(w, p, ends, section, static_cast<long>(i));
      if (p.ends_section) ++section;
    }
    WriteSectionProperties(w, doc_.sections().back(), doc_.sections().size() - 1);
    w.End().End();
    return w.Finish();
  }

  // Header and footer parts: one per section that has its own story, and
  // none at all while every header (or footer) is empty, so that a document
  // without them has no empty header area.
  void PlanHeadersAndFooters() {
    const auto& sections = doc_.sections();
    header_ids_.assign(sections.size(), "");
    footer_ids_.assign(sections.size(), "");
    for (bool footer : {false, true}) {
      bool any = false;
      for (const Section& s : sections) {
        const auto& hf = footer ? s.footer : s.header;
        if (hf.story && StoryHasContent(*hf.story)) any = true;
      }
      if (!any) continue;
      for (size_t k = 0; k < sections.size(); ++k) {
        const auto& hf = footer ? sections[k].footer : sections[k].header;
        if (!hf.story) continue;
        const int n = ++(footer ? footer_count_ : header_count_);
        const std::string kind = footer ? "footer" : "header";
        const std::string file = kind + std::to_string(n) + ".xml";
        (footer ? footer_ids_ : header_ids_)[k] = AddRelationship(kind, file);
        overrides_.push_back({"/word/" + file, std::string(kPartBase) + kind + "+xml"});
        extra_parts_.emplace_back("word/" + file, HeaderFooterPart(*hf.story, footer));
      }
    }
  }

  static bool StoryHasContent(const Story& story) {
    for (const Paragraph& p : story.paragraphs())
      if (!p.runs.empty()) return true;
    return false;
  }

  std::string HeaderFooterPart(const Story& story, bool footer) {
    XmlWriter w;
    w.Start(footer ? "w:ftr" : "w:hdr")
        .Attr("xmlns:w", kNsW)
        .Attr("xmlns:r", kNsR)
        .Attr("xmlns:wp", kNsWp)
        .Attr("xmlns:a", kNsA)
        .Attr("xmlns:pic", kNsPic);
    for (const Paragraph& p : story.paragraphs()) WriteParagraph(w, p, nullptr, 0);
    w.End();
    return w.Finish();
  }

  void WriteSectionProperties(XmlWriter& w, const Section& s, size_t k) {
    w.Start("w:sectPr");
    if (!header_ids_[k].empty())
      w.Start("w:headerReference").Attr("w:type", "default").Attr("r:id", header_ids_[k]).End();
    if (!footer_ids_[k].empty())
      w.Start("w:footerReference").Attr("w:type", "default").Attr("r:id", footer_ids_[k]).End();
    static constexpr const char* kStart[] = {"continuous", "nextColumn", "nextPage", "evenPage",
                                             "oddPage"};
    if (s.start != model::kSectionNewPage && s.start >= 0 && s.start <= 4)
      w.Val("w:type", kStart[s.start]);
    const model::PageSetup& pg = s.page;
    w.Start("w:pgSz").Attr("w:w", Twips(pg.page_width)).Attr("w:h", Twips(pg.page_height));
    if (pg.page_width > pg.page_height) w.Attr("w:orient", "landscape");
    w.End();
    w.Start("w:pgMar")
        .Attr("w:top", Twips(pg.top_margin))
        .Attr("w:right", Twips(pg.right_margin))
        .Attr("w:bottom", Twips(pg.bottom_margin))
        .Attr("w:left", Twips(pg.left_margin))
        .Attr("w:header", Twips(pg.header_distance))
        .Attr("w:footer", Twips(pg.footer_distance))
        .Attr("w:gutter", 0L)
        .End();
    w.Start("w:cols").Attr("w:space", 720L).End();
    w.Start("w:docGrid").Attr("w:linePitch", 360L).End();
    w.End();
  }

  // --- paragraphs ---

  // `body_index` is the paragraph's place in the main story (-1 in a
  // header or footer): it finds the page for page fields and the bookmark
  // of a heading the table of contents lists.
  void WriteParagraph(XmlWriter& w, const Paragraph& p, const Section* ends, size_t k,
                      long body_index = -1) {
    w.Start("w:p");
    WriteParagraphProperties(w, p, ends, k);
    current_page_ = 1;
    if (body_index >= 0 && context_.text_page &&
        static_cast<size_t>(body_index) < context_.text_page->size())
      current_page_ = (*context_.text_page)[static_cast<size_t>(body_index)];
    const long bookmark = body_index >= 0 ? BookmarkOf(static_cast<size_t>(body_index)) : -1;
    pending_bookmark_ = bookmark;
    const std::string& style_font = doc_.styles().Get(p.style).chars.font;
    for (const Run& r : p.runs) WriteRun(w, r, r.format.font.value_or(style_font));
    if (bookmark >= 0) {
      StartPendingBookmark(w);
      w.Start("w:bookmarkEnd").Attr("w:id", bookmark).End();
    }
    w.End();
  }

  // A heading's bookmark starts before its first visible character, so that
  // a page break in front of the heading does not count as its page.
  void StartPendingBookmark(XmlWriter& w) {
    if (pending_bookmark_ < 0) return;
    const size_t para = toc_entries_[static_cast<size_t>(pending_bookmark_)].paragraph;
    w.Start("w:bookmarkStart")
        .Attr("w:id", pending_bookmark_)
        .Attr("w:name", model::TocBookmarkName(para))
        .End();
    pending_bookmark_ = -1;
  }

  long BookmarkOf(size_t paragraph) const {
    auto it = bookmark_of_.find(paragraph);
    return it == bookmark_of_.end() ? -1 : it->second;
  }

  void WriteParagraphProperties(XmlWriter& w, const Paragraph& p, const Section* ends, size_t k) {
    const ParaFormat& f = p.format;
    w.Start("w:pPr");
    if (p.style != model::kStyleNormal) w.Val("w:pStyle", doc_.styles().Get(p.style).id);
    if (f.keep_with_next) w.Val("w:keepNext", *f.keep_with_next ? "1" : "0");
    if (f.keep_together) w.Val("w:keepLines", *f.keep_together ? "1" : "0");
    if (f.page_break_before) w.Val("w:pageBreakBefore", *f.page_break_before ? "1" : "0");
    if (f.borders.enabled) {
      const model::Borders& b = f.borders;
      w.Start("w:pBdr");
      const std::pair<const char*, double> sides[] = {
          {"w:top", b.top}, {"w:left", b.left}, {"w:bottom", b.bottom}, {"w:right", b.right}};
      for (const auto& [side, space] : sides) {
        w.Start(side)
            .Attr("w:val", "single")
            .Attr("w:sz", 4L)
            .Attr("w:space", std::lround(space))
            .Attr("w:color", "auto");
        if (b.shadow) w.Attr("w:shadow", "1");
        w.End();
      }
      w.End();
    }
    if (f.shading_texture) {
      const char* pattern = model::ShadingPattern(*f.shading_texture);
      w.Start("w:shd")
          .Attr("w:val", pattern ? pattern : "clear")
          .Attr("w:color", "auto")
          .Attr("w:fill", "auto")
          .End();
    }
    if (f.space_before || f.space_after) {
      w.Start("w:spacing");
      if (f.space_before) w.Attr("w:before", Twips(*f.space_before));
      if (f.space_after) w.Attr("w:after", Twips(*f.space_after));
      w.End();
    }
    if (f.left_indent || f.first_line_indent) {
      w.Start("w:ind");
      if (f.left_indent) w.Attr("w:left", Twips(*f.left_indent));
      if (f.first_line_indent) {
        if (*f.first_line_indent < 0) w.Attr("w:hanging", Twips(-*f.first_line_indent));
        else w.Attr("w:firstLine", Twips(*f.first_line_indent));
      }
      w.End();
    }
    if (f.alignment) w.Val("w:jc", AlignName(*f.alignment));
    WriteRunProperties(w, p.mark, /*always=*/false);
    if (ends) WriteSectionProperties(w, *ends, k);
    w.End();
  }

  void WriteRunProperties(XmlWriter& w, const CharFormat& f, bool always) {
    const bool any = f.font || f.size || f.bold || f.italic || f.underline || f.no_proof;
    if (!any) {
      if (always) w.Empty("w:rPr");
      return;
    }
    w.Start("w:rPr");
    if (f.font)
      w.Start("w:rFonts")
          .Attr("w:ascii", *f.font)
          .Attr("w:hAnsi", *f.font)
          .Attr("w:cs", *f.font)
          .End();
    if (f.bold) {
      w.Val("w:b", *f.bold ? "1" : "0");
      w.Val("w:bCs", *f.bold ? "1" : "0");
    }
    if (f.italic) {
      w.Val("w:i", *f.italic ? "1" : "0");
      w.Val("w:iCs", *f.italic ? "1" : "0");
    }
    if (f.no_proof) w.Val("w:noProof", *f.no_proof ? "1" : "0");
    if (f.size) {
      w.Val("w:sz", std::lround(*f.size * 2));
      w.Val("w:szCs", std::lround(*f.size * 2));
    }
    if (f.underline) w.Val("w:u", UnderlineName(*f.underline));
    w.End();
  }

  // A run in a symbol font writes its characters as symbol characters
  // (w:sym), as the word processor stores an inserted symbol: word
  // processors without the font then show the picture from a symbol font
  // of their own, where a plain character would show as a letter.
  void WriteRun(XmlWriter& w, const Run& r, const std::string& font) {
    if (r.object) {
      StartPendingBookmark(w);
      WriteObject(w, r);
      return;
    }
    const bool symbol = IsSymbolFont(font);
    bool open = false;
    std::u32string pending;
    auto open_run = [&] {
      if (open) return;
      w.Start("w:r");
      WriteRunProperties(w, r.format, false);
      open = true;
    };
    auto flush = [&] {
      if (pending.empty()) return;
      open_run();
      w.Start("w:t").Attr("xml:space", "preserve").Text(Utf8(pending)).End();
      pending.clear();
    };
    for (char32_t c : r.text) {
      const bool is_break =
          c == model::kLineBreak || c == model::kPageBreak || c == model::kColumnBreak;
      if (!is_break && pending_bookmark_ >= 0) {
        if (open) w.End();
        open = false;
        StartPendingBookmark(w);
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

  // --- table of contents ---

  // The entries, their bookmarks and page numbers, found once before the
  // main text is written.
  void PlanTableOfContents() {
    const std::shared_ptr<model::TocSpec> spec = model::FindToc(doc_);
    if (!spec) return;
    toc_entries_ = model::CollectTocEntries(doc_, *spec);
    // A heading's bookmark id is its entry's place in the table.
    for (size_t e = 0; e < toc_entries_.size(); ++e)
      bookmark_of_[toc_entries_[e].paragraph] = static_cast<long>(e);
    update_fields_ = true;  // the word processor refreshes the table on open
  }

  std::string TocInstruction(const model::TocSpec& spec) const {
    std::string code = " TOC";
    if (spec.use_heading_styles)
      code += " \\o \"" + std::to_string(spec.upper_level) + "-" + std::to_string(spec.lower_level) + "\"";
    if (spec.use_hyperlinks) code += " \\h";
    if (spec.hide_page_numbers_in_web) code += " \\z";
    if (spec.use_fields) code += " \\f";
    if (!spec.include_page_numbers) code += " \\n";
    if (!spec.added_styles.empty()) {
      std::string list;
      for (const auto& [name, level] : spec.added_styles)
        list += (list.empty() ? "" : ",") + name + "," + std::to_string(level);
      code += " \\t \"" + list + "\"";
    }
    if (spec.use_outline_levels) code += " \\u";
    return code + " ";
  }

  void FieldChar(XmlWriter& w, const char* type, bool hidden = false) {
    w.Start("w:r");
    if (hidden) w.Start("w:rPr").Val("w:noProof", "1").Empty("w:webHidden").End();
    w.Start("w:fldChar").Attr("w:fldCharType", type).End();
    w.End();
  }

  void InstrText(XmlWriter& w, const std::string& code, bool hidden = false) {
    w.Start("w:r");
    if (hidden) w.Start("w:rPr").Val("w:noProof", "1").Empty("w:webHidden").End();
    w.Start("w:instrText").Attr("xml:space", "preserve").Text(code).End();
    w.End();
  }

  // Written as the word processor writes one: a TOC field whose current
  // result is one paragraph per entry in the TOC style of its level, each a
  // link to the heading's bookmark with a PAGEREF field for its page.
  void WriteTableOfContents(XmlWriter& w, const Paragraph& p, const model::TocSpec& spec,
                            const Section* ends, size_t k) {
    const std::string code = TocInstruction(spec);
    const double right = doc_.sections()[k].page.text_width();
    if (toc_entries_.empty()) {
      w.Start("w:p");
      WriteParagraphProperties(w, p, ends, k);
      FieldChar(w, "begin");
      InstrText(w, code);
      FieldChar(w, "separate");
      w.Start("w:r").Start("w:t").Text("No table of contents entries found.").End().End();
      FieldChar(w, "end");
      w.End();
      return;
    }
    for (size_t e = 0; e < toc_entries_.size(); ++e) {
      const model::TocEntry& entry = toc_entries_[e];
      const bool first = e == 0, last = e + 1 == toc_entries_.size();
      w.Start("w:p");
      w.Start("w:pPr");
      w.Val("w:pStyle", doc_.styles().Get(model::TocStyle(entry.level)).id);
      if (spec.right_align_page_numbers && spec.include_page_numbers) {
        w.Start("w:tabs")
            .Start("w:tab")
            .Attr("w:val", "right")
            .Attr("w:leader", LeaderName(spec.tab_leader))
            .Attr("w:pos", Twips(right))
            .End()
            .End();
      }
      w.Start("w:rPr").Val("w:noProof", "1").End();
      if (last && ends) WriteSectionProperties(w, *ends, k);
      w.End();
      if (first) {
        FieldChar(w, "begin");
        InstrText(w, code);
        FieldChar(w, "separate");
      }
      const std::string bookmark = model::TocBookmarkName(entry.paragraph);
      if (spec.use_hyperlinks) w.Start("w:hyperlink").Attr("w:anchor", bookmark).Attr("w:history", "1");
      w.Start("w:r").Start("w:rPr").Val("w:noProof", "1").End();
      w.Start("w:t").Attr("xml:space", "preserve").Text(Utf8(entry.text)).End();
      w.End();
      if (spec.include_page_numbers) {
        const int page = context_.toc_pages && e < context_.toc_pages->size() ? (*context_.toc_pages)[e] : 1;
        w.Start("w:r").Start("w:rPr").Val("w:noProof", "1").Empty("w:webHidden").End();
        if (spec.right_align_page_numbers) w.Empty("w:tab");
        else w.Start("w:t").Attr("xml:space", "preserve").Text(" ").End();
        w.End();
        FieldChar(w, "begin", true);
        InstrText(w, " PAGEREF " + bookmark + " \\h ", true);
        FieldChar(w, "separate", true);
        w.Start("w:r").Start("w:rPr").Val("w:noProof", "1").Empty("w:webHidden").End();
        w.Start("w:t").Text(std::to_string(page)).End();
        w.End();
        FieldChar(w, "end", true);
      }
      if (spec.use_hyperlinks) w.End();
      if (last) FieldChar(w, "end");
      w.End();
    }
  }

  void WriteObject(XmlWriter& w, const Run& r) {
    if (const model::Field* f = r.object->field()) {
      WriteField(w, r.format, f->code, FieldResult(*f));
    } else if (const model::Picture* pic = r.object->picture()) {
      WritePicture(w, r.format, *pic);
    }
  }

  std::string FieldResult(const model::Field& f) const {
    switch (f.type) {
      case model::kFieldDate: return context_.date_text;
      case model::kFieldTime: return context_.time_text;
      case model::kFieldPage: return std::to_string(current_page_);
      case model::kFieldNumPages: return std::to_string(context_.pages);
      default: return f.result;
    }
  }

  // A complex field: begin, code, separator, the current result, end.
  void WriteField(XmlWriter& w, const CharFormat& format, const std::string& code,
                  const std::string& result) {
    auto char_run = [&](const char* type) {
      w.Start("w:r");
      WriteRunProperties(w, format, false);
      w.Start("w:fldChar").Attr("w:fldCharType", type).End();
      w.End();
    };
    char_run("begin");
    w.Start("w:r");
    WriteRunProperties(w, format, false);
    w.Start("w:instrText").Attr("xml:space", "preserve").Text(code).End();
    w.End();
    char_run("separate");
    w.Start("w:r");
    WriteRunProperties(w, format, false);
    w.Start("w:t").Attr("xml:space", "preserve").Text(result).End();
    w.End();
    char_run("end");
  }

  void WritePicture(XmlWriter& w, const CharFormat& format, const model::Picture& pic) {
    const int n = ++picture_count_;
    const std::string file = "media/image" + std::to_string(n) + "." + pic.format;
    const std::string rel = AddRelationship("image", file);
    extra_parts_.emplace_back("word/" + file, *pic.data);
    media_types_.push_back(pic.format);
    // Drawing ids are unique in the whole package: the parts are written
    // by this one builder, which counts them.
    const long id = ++drawing_id_;
    const long cx = Emu(pic.width), cy = Emu(pic.height);
    const std::string name = "Picture " + std::to_string(id);
    w.Start("w:r");
    WriteRunProperties(w, format, false);
    w.Start("w:drawing");
    w.Start("wp:inline")
        .Attr("distT", 0L)
        .Attr("distB", 0L)
        .Attr("distL", 0L)
        .Attr("distR", 0L);
    w.Start("wp:extent").Attr("cx", cx).Attr("cy", cy).End();
    w.Start("wp:effectExtent").Attr("l", 0L).Attr("t", 0L).Attr("r", 0L).Attr("b", 0L).End();
    w.Start("wp:docPr").Attr("id", id).Attr("name", name).Attr("descr", pic.file_name).End();
    w.Start("wp:cNvGraphicFramePr")
        .Start("a:graphicFrameLocks")
        .Attr("noChangeAspect", "1")
        .End()
        .End();
    w.Start("a:graphic").Start("a:graphicData").Attr("uri", kNsPic);
    w.Start("pic:pic");
    w.Start("pic:nvPicPr");
    w.Start("pic:cNvPr").Attr("id", 0L).Attr("name", pic.file_name).End();
    w.Empty("pic:cNvPicPr");
    w.End();
    w.Start("pic:blipFill");
    w.Start("a:blip").Attr("r:embed", rel).End();
    w.Start("a:stretch").Empty("a:fillRect").End();
    w.End();
    w.Start("pic:spPr");
    w.Start("a:xfrm");
    w.Start("a:off").Attr("x", 0L).Attr("y", 0L).End();
    w.Start("a:ext").Attr("cx", cx).Attr("cy", cy).End();
    w.End();
    w.Start("a:prstGeom").Attr("prst", "rect").Empty("a:avLst").End();
    w.End();
    w.End();  // pic:pic
    w.End().End();  // graphicData, graphic
    w.End().End().End();  // inline, drawing, r
  }

  // --- styles ---

  std::string StylesPart() {
    XmlWriter w;
    w.Start("w:styles").Attr("xmlns:w", kNsW);
    const Style& normal = doc_.styles().Get(model::kStyleNormal);
    w.Start("w:docDefaults");
    w.Start("w:rPrDefault").Start("w:rPr");
    w.Start("w:rFonts")
        .Attr("w:ascii", normal.chars.font)
        .Attr("w:eastAsia", normal.chars.font)
        .Attr("w:hAnsi", normal.chars.font)
        .Attr("w:cs", normal.chars.font)
        .End();
    w.Val("w:sz", std::lround(normal.chars.size * 2));
    w.Val("w:szCs", std::lround(normal.chars.size * 2));
    w.Start("w:lang").Attr("w:val", "en-US").Attr("w:eastAsia", "en-US").Attr("w:bidi", "ar-SA").End();
    w.End().End();
    w.Start("w:pPrDefault").Empty("w:pPr").End();
    w.End();
    for (const Style& s : doc_.styles().all()) WriteStyle(w, s);
    w.Start("w:style")
        .Attr("w:type", "character")
        .Attr("w:default", "1")
        .Attr("w:styleId", "DefaultParagraphFont");
    w.Val("w:name", "Default Paragraph Font");
    w.Val("w:uiPriority", 1L);
    w.Empty("w:semiHidden");
    w.Empty("w:unhideWhenUsed");
    w.End();
    w.End();
    return w.Finish();
  }

  void WriteStyle(XmlWriter& w, const Style& s) {
    const model::StyleSheet& sheet = doc_.styles();
    w.Start("w:style").Attr("w:type", "paragraph");
    if (s.number == model::kStyleNormal) w.Attr("w:default", "1");
    w.Attr("w:styleId", s.id);
    w.Val("w:name", s.name);
    if (s.based_on) w.Val("w:basedOn", sheet.Get(s.based_on).id);
    if (s.next != s.number) w.Val("w:next", sheet.Get(s.next).id);
    if (s.number == model::kStyleNormal || s.outline_level >= 0 || s.number == model::kStyleTitle)
      w.Empty("w:qFormat");
    w.Start("w:pPr");
    if (s.keep_with_next) w.Empty("w:keepNext");
    if (s.keep_together) w.Empty("w:keepLines");
    // Lines break across pages where they fall: the page model (and so the
    // stored page numbers) assumes no widow and orphan control.
    if (s.number == model::kStyleNormal) w.Val("w:widowControl", "0");
    if (!s.tabs.empty()) {
      w.Start("w:tabs");
      for (const model::TabStop& t : s.tabs)
        w.Start("w:tab")
            .Attr("w:val", TabName(t.alignment))
            .Attr("w:leader", LeaderName(t.leader))
            .Attr("w:pos", Twips(t.position))
            .End();
      w.End();
    }
    w.Start("w:spacing")
        .Attr("w:before", Twips(s.space_before))
        .Attr("w:after", Twips(s.space_after))
        .End();
    if (s.left_indent != 0 || s.first_line_indent != 0) {
      w.Start("w:ind").Attr("w:left", Twips(s.left_indent));
      if (s.first_line_indent < 0) w.Attr("w:hanging", Twips(-s.first_line_indent));
      else if (s.first_line_indent > 0) w.Attr("w:firstLine", Twips(s.first_line_indent));
      w.End();
    }
    if (s.alignment != model::kAlignLeft) w.Val("w:jc", AlignName(s.alignment));
    if (s.outline_level >= 0) w.Val("w:outlineLvl", s.outline_level);
    w.End();
    w.Start("w:rPr");
    w.Start("w:rFonts")
        .Attr("w:ascii", s.chars.font)
        .Attr("w:hAnsi", s.chars.font)
        .Attr("w:cs", s.chars.font)
        .End();
    w.Val("w:b", s.chars.bold ? "1" : "0");
    w.Val("w:bCs", s.chars.bold ? "1" : "0");
    w.Val("w:i", s.chars.italic ? "1" : "0");
    w.Val("w:iCs", s.chars.italic ? "1" : "0");
    if (s.outline_level == 0) w.Val("w:kern", 32L);
    w.Val("w:sz", std::lround(s.chars.size * 2));
    w.Val("w:szCs", std::lround(s.chars.size * 2));
    w.End();
    w.End();
  }

  // --- settings and package parts ---

  std::string SettingsPart() {
    XmlWriter w;
    w.Start("w:settings").Attr("xmlns:w", kNsW);
    w.Start("w:zoom").Attr("w:percent", 100L).End();
    w.Val("w:defaultTabStop", 720L);
    w.Val("w:characterSpacingControl", "doNotCompress");
    if (update_fields_) w.Val("w:updateFields", "true");
    w.Start("w:compat");
    w.Start("w:compatSetting")
        .Attr("w:name", "compatibilityMode")
        .Attr("w:uri", "http://schemas.microsoft.com/office/word")
        .Attr("w:val", "15")
        .End();
    w.End();
    w.End();
    return w.Finish();
  }

  std::string ContentTypes() {
    XmlWriter w;
    w.Start("Types").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    auto def = [&](const char* ext, const char* type) {
      w.Start("Default").Attr("Extension", ext).Attr("ContentType", type).End();
    };
    def("rels", "application/vnd.openxmlformats-package.relationships+xml");
    def("xml", "application/xml");
    struct Media {
      const char* ext;
      const char* type;
    };
    static constexpr Media kMedia[] = {
        {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"}, {"bmp", "image/bmp"}};
    for (const Media& m : kMedia)
      for (const std::string& used : media_types_)
        if (used == m.ext) {
          def(m.ext, m.type);
          break;
        }
    auto over = [&](const std::string& part, const std::string& type) {
      w.Start("Override").Attr("PartName", part).Attr("ContentType", type).End();
    };
    over("/word/document.xml", std::string(kPartBase) + "document.main+xml");
    over("/word/styles.xml", std::string(kPartBase) + "styles+xml");
    over("/word/settings.xml", std::string(kPartBase) + "settings+xml");
    over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    for (const Override& o : overrides_) over(o.part, o.content_type);
    w.End();
    return w.Finish();
  }

  static std::string Relationships(const std::vector<Relationship>& rels) {
    XmlWriter w;
    w.Start("Relationships")
        .Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (const Relationship& r : rels)
      w.Start("Relationship").Attr("Id", r.id).Attr("Type", r.type).Attr("Target", r.target).End();
    w.End();
    return w.Finish();
  }

  std::string PackageRels() {
    return Relationships({
        {"rId1", std::string(kRelBase) + "officeDocument", "word/document.xml"},
        {"rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
         "docProps/core.xml"},
    });
  }

  std::string DocumentRels() { return Relationships(rels_); }

  std::string CoreProperties() {
    XmlWriter w;
    w.Start("cp:coreProperties")
        .Attr("xmlns:cp",
              "http://schemas.openxmlformats.org/package/2006/metadata/core-properties")
        .Attr("xmlns:dc", "http://purl.org/dc/elements/1.1/")
        .Attr("xmlns:dcterms", "http://purl.org/dc/terms/")
        .Attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    w.Start("dcterms:created").Attr("xsi:type", "dcterms:W3CDTF").Text(context_.created).End();
    w.Start("dcterms:modified").Attr("xsi:type", "dcterms:W3CDTF").Text(context_.created).End();
    w.End();
    return w.Finish();
  }

  const Document& doc_;
  const WriteContext& context_;
  std::vector<Relationship> rels_;
  std::vector<Override> overrides_;
  std::vector<std::pair<std::string, std::string>> extra_parts_;
  std::vector<std::string> media_types_;
  std::vector<std::string> header_ids_, footer_ids_;
  int header_count_ = 0, footer_count_ = 0, picture_count_ = 0;
  long drawing_id_ = 0;
  bool update_fields_ = false;
  int current_page_ = 1;
  std::vector<model::TocEntry> toc_entries_;
  std::map<size_t, long> bookmark_of_;  // paragraph -> bookmark id
  long pending_bookmark_ = -1;
};

}  // namespace

std::string BuildDocx(const Document& doc, const WriteContext& context) {
  return Builder(doc, context).Build();
}

}  // namespace word::docx
