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

// Converts `docx` to PDF with LibreOffice (headless, a private profile in
// `work_dir`) and returns the PDF's path; "" when the conversion failed.
std::string ConvertToPdf(const std::string& docx, const std::string& work_dir);

int PdfPageCount(const std::string& pdf);
// The headings in the PDF's outline, each with the page (from 1) on which
// LibreOffice placed it.
std::map<std::string, int> PdfOutline(const std::string& pdf);
// The text of one page (from 1), as pdftotext reads it.
std::string PdfPageText(const std::string& pdf, int page);

}  // namespace word_testing
