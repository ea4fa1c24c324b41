// FTP directory listings as a server sends them (MLSD facts, Unix and DOS
// LIST lines), parsed in pieces as they arrive, and the check qvFTP
// makes on a listed name before it fetches the file into a local folder.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ftp/qvftp.h"
#include "net/ftp_listing.h"

namespace {

void Require(bool ok, const char* what, const std::string& name) {
  if (ok) return;
  std::fprintf(stderr, "ftp_listing: %s: \"%s\"\n", what, name.c_str());
  std::abort();
}

void Check(const net::FtpFileStatus& e) {
  Require(!e.name.empty(), "an empty name", e.name);
  Require(e.name.find('\n') == std::string::npos, "a name holding a line feed", e.name);
  Require(e.size >= -1, "a negative size", e.name);
  if (!qvsocket::QvFtp::SafeListedName(e.name)) return;
  // A name let through stays inside the folder it is fetched into.
  Require(e.name != "." && e.name != "..", "a dot folder let through", e.name);
  Require(e.name.find('/') == std::string::npos && e.name.find('\\') == std::string::npos,
          "a path let through", e.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte sets the size of the pieces the text arrives in.
  const size_t piece = 1 + data[0] % 64;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  for (bool mlsd : {true, false}) {
    net::ListingParser parser(mlsd);
    for (size_t at = 0; at < input.size(); at += piece)
      Require(parser.Feed(input.substr(at, piece)), "a small listing refused", "");
    const std::vector<net::FtpFileStatus> entries = parser.Finish();
    // Where the pieces break changes nothing.
    Require(entries == (mlsd ? net::ParseMlsd(input) : net::ParseList(input)),
            "pieces parsed unlike the whole", "");
    for (const net::FtpFileStatus& e : entries) Check(e);
  }
  return 0;
}
