#include "net/trace.h"

#include <mutex>

#include "net/curl_handle.h"
#include "qv/text.h"

namespace net::trace {

namespace {

struct State {
  std::mutex mu;
  bool enabled = false;
  std::string path;
};

State& GetState() {
  static State state;
  return state;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && qv::text::AsciiEqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int CurlDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* writer = static_cast<Writer*>(user);
  if (type == CURLINFO_HEADER_OUT)
    writer->Write('>', std::string_view(data, size));
  else if (type == CURLINFO_HEADER_IN)
    writer->Write('<', std::string_view(data, size));
  return 0;
}

}  // namespace

bool Enable(const std::string& path, int32_t flags) {
  State& s = GetState();
  std::lock_guard lock(s.mu);
  FILE* f = std::fopen(path.c_str(), (flags & kAppend) ? "ab" : "wb");
  if (!f) {
    s.enabled = false;
    return false;
  }
  std::fclose(f);
  s.enabled = true;
  s.path = path;
  return true;
}

void Disable() {
  State& s = GetState();
  std::lock_guard lock(s.mu);
  s.enabled = false;
  s.path.clear();
}

bool Enabled() {
  State& s = GetState();
  std::lock_guard lock(s.mu);
  return s.enabled;
}

std::string Mask(std::string_view line) {
  static constexpr std::string_view kMasked = "********";
  for (std::string_view header : {"authorization:", "proxy-authorization:"}) {
    if (!StartsWithNoCase(line, header)) continue;
    // Keep the scheme name ("Basic"), hide the credentials after it.
    size_t pos = header.size();
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t end = line.find(' ', pos);
    std::string out(line.substr(0, end == std::string_view::npos ? pos : end + 1));
    return out + std::string(kMasked);
  }
  if (StartsWithNoCase(line, "PASS ") || qv::text::AsciiEqualsIgnoreCase(line, "PASS"))
    return "PASS " + std::string(kMasked);
  return std::string(line);
}

Writer::Writer() {
  State& s = GetState();
  std::lock_guard lock(s.mu);
  if (s.enabled) file_.reset(std::fopen(s.path.c_str(), "ab"));
}

void Writer::Write(char mark, std::string_view data) {
  if (!file_) return;
  while (!data.empty()) {
    size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;  // the blank line that ends a header block
    const std::string masked = Mask(line);
    std::fprintf(file_.get(), "%c %s\n", mark, masked.c_str());
  }
  std::fflush(file_.get());
}

void Writer::Attach(CURL* easy) {
  if (!file_) return;
  curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &CurlDebug);
  curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
}

CURLcode Writer::Perform(CURL* easy, CURLM* multi) {
  char error[CURL_ERROR_SIZE] = "";
  if (file_) curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
  const CURLcode rc = net::Perform(easy, multi);
  if (file_) {
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    if (rc != CURLE_OK) Write('*', std::string("failed: ") + (*error ? error : curl_easy_strerror(rc)));
  }
  return rc;
}

}  // namespace net::trace
