// Directory listings of FTP servers: machine-readable MLSD lines (RFC 3659)
// and the human-readable LIST output of Unix and DOS style servers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// One directory entry: the name exactly as the server gave it, and whether
// it is a directory. size is -1 when the listing did not say.
struct FtpFileStatus {
  std::string name;
  bool directory = false;
  int64_t size = -1;
  bool operator==(const FtpFileStatus&) const = default;
};

// MLSD: "fact=value;fact=value; name" per line. The entries for the listed
// directory itself and its parent (type=cdir, type=pdir) are left out.
std::vector<FtpFileStatus> ParseMlsd(std::string_view text);

// LIST: Unix lines ("drwxr-xr-x 2 user group 4096 Jan 1 12:00 name", also
// without the group column; a symbolic link's " -> target" is cut off) and
// DOS lines ("01-31-24  09:15PM  <DIR>  name" or with a size). Lines that
// are neither ("total 12", notes) are skipped. Names keep inner blanks.
std::vector<FtpFileStatus> ParseList(std::string_view text);
std::optional<FtpFileStatus> ParseListLine(std::string_view line);

// The most a listing may hold: a server that sends more lines or bytes than
// this gets its listing refused, instead of making the client hold an
// unbounded list in memory. Half a million names is five times the largest
// folder the collector is measured with.
inline constexpr size_t kMaxListingLines = 500000;
inline constexpr size_t kMaxListingBytes = size_t{64} << 20;

// Parses a listing while it arrives, so that the whole text is never held:
// Feed takes the pieces as they come (lines may be split anywhere), Finish
// takes the last line when it has no line end and hands the entries over.
// Feed returns false once the listing has gone past a limit above (and from
// then on), keeping nothing of the excess.
class ListingParser {
 public:
  explicit ListingParser(bool mlsd) : mlsd_(mlsd) {}
  bool Feed(std::string_view data);
  bool over_limit() const { return over_limit_; }
  std::vector<FtpFileStatus> Finish();

 private:
  void Line(std::string_view line);

  bool mlsd_;
  std::string partial_;  // a line not ended yet
  std::vector<FtpFileStatus> entries_;
  size_t lines_ = 0;
  size_t bytes_ = 0;
  bool over_limit_ = false;
};

}  // namespace net
