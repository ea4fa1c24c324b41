// A run of the model written as runs of the file: its text split where a
// tab, a break or a symbol character stands, or its inline object (a
// field, a picture) as the object's runs.
#pragma once

#include <string>

#include "docx/heading_bookmark.h"
#include "docx/story_context.h"
#include "docx/xml_writer.h"
#include "model/story.h"

namespace word::docx {

// `font` is the font the run shows in (its own, else its paragraph
// style's); `page` the page the paragraph's text starts on, which a PAGE
// field shows; `bookmark` the paragraph's heading bookmark, started before
// the first visible character or object.
void WriteRun(XmlWriter& w, StoryContext& context, const model::Run& run, const std::string& font,
              int page, HeadingBookmark& bookmark);

}  // namespace word::docx
