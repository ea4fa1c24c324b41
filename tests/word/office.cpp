#include "word/office.h"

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

}  // namespace word_testing
