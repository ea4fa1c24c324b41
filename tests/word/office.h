// Helpers for tests that check a saved document the way a reader sees it:
// python-docx for its structure, LibreOffice and Poppler for its pages.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace word_testing {

// python-docx's reading of the document (tests/word/docx_dump.py), one
// line per item.
std::vector<std::string> DumpDocx(const std::string& path);
// The table of contents of such a reading: each entry's text with the page
// number stored for it.
std::map<std::string, int> StoredContents(const std::vector<std::string>& dump);

// Converts `docx` to PDF with LibreOffice (headless, a private profile in
// `work_dir`) and returns the PDF's path; "" when the conversion failed.
std::string ConvertToPdf(const std::string& docx, const std::string& work_dir);

int PdfPageCount(const std::string& pdf);
// The headings in the PDF's outline, each with the page (from 1) on which
// LibreOffice placed it.
std::map<std::string, int> PdfOutline(const std::string& pdf);
// What differs between a table of contents as stored and as rendered: for
// each entry, "TEXT: stored N, on page M" when the heading lies on another
// page of the PDF's outline, "TEXT: not in the outline" or "TEXT: not on
// page P" when the contents page `contents_page` does not show it.
std::vector<std::string> ContentsAgainstPdf(const std::map<std::string, int>& stored,
                                            const std::string& pdf, int contents_page);

// The text of one page (from 1), as pdftotext reads it.
std::string PdfPageText(const std::string& pdf, int page);
// Its lines that hold more than blanks.
std::vector<std::string> PdfPageLines(const std::string& pdf, int page);

// How a character is drawn: for each place on a page where pdftotext finds
// the word `text`, the ink inside the word's box on the page rendered at
// 144 dpi (work files in `work_dir`). A drawn box has ink on most of its
// rows and two separate strokes (its sides) across its middle row; a
// diaeresis has ink on a few rows at the top only.
struct GlyphInk {
  int width = 0, height = 0;  // the word's box, pixels
  int ink_rows = 0;           // rows of the box with a dark pixel
  int middle_strokes = 0;     // separate dark runs across the middle ink row
};
std::vector<GlyphInk> PdfGlyphInk(const std::string& pdf, int page, const std::string& text,
                                  const std::string& work_dir);

}  // namespace word_testing
