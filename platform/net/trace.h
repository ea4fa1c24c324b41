// The protocol trace of the transfer layer.
//
// Tracing is a setting of the whole process: once enabled, every HTTP and
// FTP operation of any object appends the protocol exchange to the trace
// file: one line per request line, header, command or reply, prefixed with
// "> " (sent) or "< " (received), and "* " for notes of the layer itself.
// Bodies and file data are never written. Credentials are masked: the value
// of Authorization and Proxy-Authorization headers and the argument of the
// FTP PASS command appear as "********".
//
// The file is opened for each operation and closed when it ends, so no file
// stays open between calls.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace net::trace {

// Trace flag: append to an existing trace file. Without it, enabling the
// trace empties the file first.
inline constexpr int32_t kAppend = 4;

// Starts tracing into `path`. False (and tracing off) when the file cannot
// be created.
bool Enable(const std::string& path, int32_t flags);
void Disable();
bool Enabled();

// The line as it may be written: secrets masked.
std::string Mask(std::string_view line);

// The trace file for the length of one operation. Inactive (every call a
// no-op) when tracing is off or the file cannot be opened.
class Writer {
 public:
  Writer();
  bool active() const { return file_ != nullptr; }

  // Writes `data` line by line (CR LF or LF separated), each line prefixed
  // with `mark` and masked.
  void Write(char mark, std::string_view data);

  // Hooks the writer to a libcurl handle: headers and commands sent and
  // received are traced. Does nothing when inactive.
  void Attach(CURL* easy);

  // net::Perform, noting libcurl's reason in the trace when it fails.
  CURLcode Perform(CURL* easy, CURLM* multi = nullptr);

 private:
  struct Closer {
    void operator()(FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<FILE, Closer> file_;
};

}  // namespace net::trace
