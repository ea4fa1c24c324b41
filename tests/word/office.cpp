#include "word/office.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "testing/process.h"

namespace word_testing {

using testing_support::RunProcess;

std::vector<std::string> DumpDocx(const std::string& path) {
  const char* source = std::getenv("QV_SOURCE_DIR");
  const std::string script = std::string(source ? source : ".") + "/tests/word/docx_dump.py";
  auto r = RunProcess({"/usr/bin/python3", script, path});
  std::vector<std::string> lines;
  if (r.exit_code != 0) {
    lines.push_back("python-docx failed: " + r.err);
    return lines;
  }
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::map<std::string, int> StoredContents(const std::vector<std::string>& dump) {
  std::map<std::string, int> stored;
  for (const std::string& l : dump) {
    if (l.rfind("T|", 0) != 0) continue;
    const size_t a = l.find('|', 2), b = l.rfind('|');
    stored[l.substr(a + 1, b - a - 1)] = std::atoi(l.substr(b + 1).c_str());
  }
  return stored;
}

std::string ConvertToPdf(const std::string& docx, const std::string& work_dir) {
  namespace fs = std::filesystem;
  // A profile of its own, so that the conversion neither waits for nor
  // disturbs another LibreOffice running on the machine.
  const std::string profile = "file://" + work_dir + "/lo-profile";
  auto r = RunProcess({"soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore",
                       "--convert-to", "pdf", "--outdir", work_dir, docx},
                      {{"HOME", work_dir}});
  const std::string pdf = work_dir + "/" + fs::path(docx).stem().string() + ".pdf";
  if (r.exit_code != 0 || !fs::exists(pdf)) return "";
  return pdf;
}

int PdfPageCount(const std::string& pdf) {
  auto r = RunProcess({"pdfinfo", pdf});
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Pages:", 0) == 0) return std::atoi(line.substr(6).c_str());
  return -1;
}

std::map<std::string, int> PdfOutline(const std::string& pdf) {
  const std::string xml = RunProcess({"pdftohtml", "-xml", "-i", "-stdout", "-q", pdf}).out;
  std::map<std::string, int> outline;
  const std::regex item("<item page=\"(\\d+)\">([^<]*)</item>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it) {
    std::string text = (*it)[2];
    for (auto [from, to] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&quot;", "\""},
                            {"&lt;", "<"}, {"&gt;", ">"}, {"&#39;", "'"}}) {
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to);
    }
    outline.emplace(text, std::stoi((*it)[1]));
  }
  return outline;
}

std::string PdfPageText(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  return RunProcess({"pdftotext", "-layout", "-f", n, "-l", n, pdf, "-"}).out;
}

std::vector<std::string> ContentsAgainstPdf(const std::map<std::string, int>& stored,
                                            const std::string& pdf, int contents_page) {
  std::vector<std::string> wrong;
  const std::string contents = PdfPageText(pdf, contents_page);
  const auto outline = PdfOutline(pdf);
  for (const auto& [text, page] : stored) {
    if (contents.find(text) == std::string::npos)
      wrong.push_back(text + ": not on page " + std::to_string(contents_page));
    auto it = outline.find(text);
    if (it == outline.end())
      wrong.push_back(text + ": not in the outline");
    else if (it->second != page)
      wrong.push_back(text + ": stored " + std::to_string(page) + ", on page " + std::to_string(it->second));
  }
  return wrong;
}

std::vector<std::string> PdfPageLines(const std::string& pdf, int page) {
  std::vector<std::string> lines;
  std::istringstream in(PdfPageText(pdf, page));
  for (std::string line; std::getline(in, line);)
    if (line.find_first_not_of(" \t\f") != std::string::npos) lines.push_back(line);
  return lines;
}

namespace {

// A binary portable graymap (P5, maxval below 256), as pdftoppm -gray
// writes one.
struct Graymap {
  int width = 0, height = 0;
  std::string pixels;
  int at(int x, int y) const {
    return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]);
  }
};

Graymap ReadGraymap(const std::string& path) {
  Graymap g;
  const std::string data = testing_support::ReadFile(path);
  std::istringstream in(data);
  std::string magic;
  int maxval = 0;
  in >> magic >> g.width >> g.height >> maxval;
  if (magic != "P5" || maxval <= 0 || maxval > 255) return {};
  in.get();  // the one whitespace before the pixels
  const size_t start = static_cast<size_t>(in.tellg());
  g.pixels = data.substr(start, static_cast<size_t>(g.width) * g.height);
  if (g.pixels.size() != static_cast<size_t>(g.width) * g.height) return {};
  return g;
}

}  // namespace

std::vector<GlyphInk> PdfGlyphInk(const std::string& pdf, int page, const std::string& text,
                                  const std::string& work_dir) {
  constexpr int kDpi = 144;
  const std::string n = std::to_string(page);
  const std::string image = work_dir + "/glyph-page-" + n;
  RunProcess({"pdftoppm", "-r", std::to_string(kDpi), "-gray", "-f", n, "-l", n, "-singlefile", pdf, image});
  const Graymap g = ReadGraymap(image + ".pgm");
  std::vector<GlyphInk> found;
  if (g.width == 0) return found;
  const std::string boxes = RunProcess({"pdftotext", "-bbox", "-f", n, "-l", n, pdf, "-"}).out;
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  const double scale = kDpi / 72.0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
    if ((*it)[5] != text) continue;
    const int x0 = static_cast<int>(std::stod((*it)[1]) * scale), y0 = static_cast<int>(std::stod((*it)[2]) * scale);
    const int x1 = std::min(g.width, static_cast<int>(std::stod((*it)[3]) * scale));
    const int y1 = std::min(g.height, static_cast<int>(std::stod((*it)[4]) * scale));
    GlyphInk ink;
    ink.width = x1 - x0;
    ink.height = y1 - y0;
    int first = -1, last = -1;
    for (int y = y0; y < y1; ++y) {
      bool dark = false;
      for (int x = x0; x < x1 && !dark; ++x) dark = g.at(x, y) < 128;
      if (!dark) continue;
      ++ink.ink_rows;
      if (first < 0) first = y;
      last = y;
    }
    if (first >= 0) {
      const int middle = (first + last) / 2;
      bool in_stroke = false;
      for (int x = x0; x < x1; ++x) {
        const bool dark = g.at(x, middle) < 128;
        if (dark && !in_stroke) ++ink.middle_strokes;
        in_stroke = dark;
      }
    }
    found.push_back(ink);
  }
  return found;
}

}  // namespace word_testing
