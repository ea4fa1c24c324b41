#include "docx/table_of_contents.h"

#include <string>

#include "docx/fields.h"
#include "docx/names.h"
#include "docx/ooxml.h"
#include "docx/paragraphs.h"
#include "docx/run_properties.h"
#include "qv/text.h"

namespace word::docx {

namespace {

// The field code: the switches for the table's options.
std::string Instruction(const model::TocSpec& spec) {
  std::string code = " TOC";
  if (spec.use_heading_styles)
    code += " \\o \"" + std::to_string(spec.upper_level) + "-" +
            std::to_string(spec.lower_level) + "\"";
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

model::CharFormat NoProof() {
  model::CharFormat f;
  f.no_proof = true;
  return f;
}

}  // namespace

TableOfContents::TableOfContents(const model::Document& doc) {
  const std::shared_ptr<model::TocSpec> spec = model::FindToc(doc);
  if (!spec) return;
  present_ = true;
  entries_ = model::CollectTocEntries(doc, *spec);
  // A heading's bookmark id is its entry's place in the table.
  for (size_t e = 0; e < entries_.size(); ++e)
    bookmark_of_[entries_[e].paragraph] = static_cast<long>(e);
}

HeadingBookmark TableOfContents::BookmarkOf(size_t paragraph) const {
  auto it = bookmark_of_.find(paragraph);
  if (it == bookmark_of_.end()) return {};
  return {it->second, model::TocBookmarkName(paragraph)};
}

void TableOfContents::Write(XmlWriter& w, const StoryContext& context, const model::Paragraph& p,
                            const model::TocSpec& spec, const SectionEnd* ends,
                            double text_width) const {
  const std::string code = Instruction(spec);
  const RunProperties plain;
  if (entries_.empty()) {
    w.Start("w:p");
    WriteParagraphProperties(w, context.doc.styles(), p, ends);
    WriteField(w, plain, code, "No table of contents entries found.");
    w.End();
    return;
  }
  const RunProperties entry_text{NoProof()};
  const RunProperties page_number{NoProof(), /*web_hidden=*/true};
  const std::vector<int>* pages = context.values.toc_pages;
  for (size_t e = 0; e < entries_.size(); ++e) {
    const model::TocEntry& entry = entries_[e];
    const bool first = e == 0, last = e + 1 == entries_.size();
    w.Start("w:p");
    w.Start("w:pPr");
    w.Val("w:pStyle", context.doc.styles().Get(model::TocStyle(entry.level)).id);
    if (spec.right_align_page_numbers && spec.include_page_numbers) {
      w.Start("w:tabs")
          .Start("w:tab")
          .Attr("w:val", "right")
          .Attr("w:leader", LeaderName(spec.tab_leader))
          .Attr("w:pos", Twips(text_width))
          .End()
          .End();
    }
    WriteRunProperties(w, entry_text);
    if (last && ends) WriteSectionProperties(w, *ends);
    w.End();
    if (first) BeginField(w, plain, code);
    const std::string bookmark = model::TocBookmarkName(entry.paragraph);
    if (spec.use_hyperlinks)
      w.Start("w:hyperlink").Attr("w:anchor", bookmark).Attr("w:history", "1");
    WriteTextRun(w, entry_text, qv::text::ToUtf8(entry.text));
    if (spec.include_page_numbers) {
      const int page = pages && e < pages->size() ? (*pages)[e] : 1;
      if (spec.right_align_page_numbers) {
        w.Start("w:r");
        WriteRunProperties(w, page_number);
        w.Empty("w:tab");
        w.End();
      } else {
        WriteTextRun(w, page_number, " ");
      }
      WriteField(w, page_number, " PAGEREF " + bookmark + " \\h ", std::to_string(page));
    }
    if (spec.use_hyperlinks) w.End();
    if (last) EndField(w, plain);
    w.End();
  }
}

}  // namespace word::docx
