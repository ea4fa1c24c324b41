// The transfer layer's pieces that need no server: trace masking and the
// all-or-nothing download file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "net/ftp_listing.h"
#include "net/trace.h"
#include "testing/process.h"

namespace net {
namespace {

using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(TraceTest, MasksCredentials) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Authorization: Basic Ym9iOnNlY3JldA==", "Authorization: Basic ********"},
      {"proxy-authorization: Basic eDp5", "proxy-authorization: Basic ********"},
      {"Authorization:token", "Authorization:********"},
      {"PASS hunter2", "PASS ********"},
      {"pass with spaces ", "PASS ********"},
      {"PASSIVE", "PASSIVE"},
      {"USER bob", "USER bob"},
      {"GET /x HTTP/1.1", "GET /x HTTP/1.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(trace::Mask(c.in), c.out) << c.in;
}

TEST(TraceTest, WritesLinesOnlyWhileEnabled) {
  const std::string path = MakeTempDir("qvnet") + "/trace.log";
  { trace::Writer before; EXPECT_FALSE(before.active()); }
  ASSERT_TRUE(trace::Enable(path, 0));
  {
    trace::Writer w;
    ASSERT_TRUE(w.active());
    w.Write('>', "GET / HTTP/1.1\r\nAuthorization: Basic eDp5\r\n\r\n");
    w.Write('<', "HTTP/1.1 200 OK\r\n");
  }
  trace::Disable();
  { trace::Writer after; after.Write('>', "not written\r\n"); }
  EXPECT_EQ(ReadFile(path), "> GET / HTTP/1.1\n> Authorization: Basic ********\n< HTTP/1.1 200 OK\n");
  // Without the append flag a new trace starts empty; with it, it goes on.
  ASSERT_TRUE(trace::Enable(path, trace::kAppend));
  { trace::Writer w; w.Write('*', "more"); }
  EXPECT_NE(ReadFile(path).find("200 OK\n* more\n"), std::string::npos);
  ASSERT_TRUE(trace::Enable(path, 0));
  trace::Disable();
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_FALSE(trace::Enable("/no/such/dir/trace.log", 0));
  EXPECT_FALSE(trace::Enabled());
}

TEST(FtpListingTest, ParsesMlsd) {
  const auto entries = ParseMlsd(
      "type=cdir;modify=20240101120000; .\r\n"
      "type=pdir;modify=20240101120000; ..\r\n"
      "type=file;size=12;modify=20240101120000; a.wsr\r\n"
      "Type=DIR;modify=20240101120000; d.wsr\r\n"
      "size=3;type=file; name with  spaces.WSR\r\n"
      "type=OS.unix=slink:/x;size=1; link\r\n"
      "type=file;size=5; ../x.WSR\n");
  const std::vector<FtpFileStatus> want = {{"a.wsr", false, 12},
                                           {"d.wsr", true, -1},
                                           {"name with  spaces.WSR", false, 3},
                                           {"link", false, 1},
                                           {"../x.WSR", false, 5}};
  EXPECT_EQ(entries, want);
}

TEST(FtpListingTest, ParsesUnixAndDosList) {
  struct Case {
    std::string line;
    std::optional<FtpFileStatus> want;
  };
  const Case cases[] = {
      {"-rw-r--r--    1 0        0              10 Dec 13 14:20 a.wsr", FtpFileStatus{"a.wsr", false, 10}},
      {"drwxr-xr-x    2 ftp      ftp          4096 Jan  1  2024 d.wsr", FtpFileStatus{"d.wsr", true, 4096}},
      {"-rw-r--r-- 1 owner 7 Mar 3 09:05 no group.WSR", FtpFileStatus{"no group.WSR", false, 7}},
      {"lrwxrwxrwx 1 u g 5 Feb 2 10:00 link.wsr -> target.wsr", FtpFileStatus{"link.wsr", false, 5}},
      {"-rw-r--r-- 1 u g 5 Feb 2 10:00 Jan 1 12:00 odd", FtpFileStatus{"Jan 1 12:00 odd", false, 5}},
      {"01-31-24  09:15PM       <DIR>          Survey Dir", FtpFileStatus{"Survey Dir", true, -1}},
      {"01-31-2024  09:15AM              1234 B.WSR", FtpFileStatus{"B.WSR", false, 1234}},
      {"total 12", std::nullopt},
      {"", std::nullopt},
      {"garbage line without a date at all", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseListLine(c.line), c.want) << c.line;
  EXPECT_EQ(ParseList("total 2\r\n-rw-r--r-- 1 u g 1 Jan 1 2024 .wsr\r\n").size(), 1u);
}

// A listing parsed as it arrives gives the entries of the whole text, where
// ever the pieces break (inside a line, between CR and LF, at the end).
TEST(FtpListingTest, ParsesAListingInPiecesAsWhole) {
  const std::pair<bool, std::string> listings[] = {
      {true, "type=cdir; .\r\ntype=file;size=12; a.wsr\r\ntype=dir; d.wsr\r\nsize=3;type=file; last.WSR"},
      {false, "total 2\r\n-rw-r--r-- 1 u g 10 Jan 1 2024 a b.wsr\n01-31-24  09:15PM  <DIR>  D\r\n-rw-r--r-- 1 u g 5 Feb 2 10:00 c.WSR"},
  };
  for (const auto& [mlsd, text] : listings) {
    const auto whole = mlsd ? ParseMlsd(text) : ParseList(text);
    ASSERT_EQ(whole.size(), 3u) << text;
    for (size_t a = 0; a <= text.size(); ++a) {
      for (size_t b = a; b <= text.size(); b += 7) {
        ListingParser parser(mlsd);
        parser.Feed(std::string_view(text).substr(0, a));
        parser.Feed(std::string_view(text).substr(a, b - a));
        parser.Feed(std::string_view(text).substr(b));
        EXPECT_EQ(parser.Finish(), whole) << a << " " << b;
      }
    }
  }
}

// A listing at its limits is parsed whole; one line or byte more is refused,
// from then on, and nothing of it is kept.
TEST(FtpListingTest, RefusesAListingPastItsLimits) {
  const std::string line = "type=file;size=1; a.wsr\n";
  std::string lines;
  for (size_t i = 0; i < kMaxListingLines; ++i) lines += line;
  const struct {
    std::string text;  // fed in pieces of 64 KiB
    bool refused;
  } kCases[] = {
      {lines, false},
      {lines + line, true},
      {std::string(kMaxListingBytes, 'x'), false},  // one line of the most bytes
      {std::string(kMaxListingBytes + 1, 'x'), true},
  };
  for (const auto& c : kCases) {
    ListingParser parser(true);
    bool fed = true;
    for (size_t at = 0; at < c.text.size(); at += 1 << 16)
      fed = parser.Feed(std::string_view(c.text).substr(at, 1 << 16)) && fed;
    EXPECT_EQ(!fed, c.refused) << c.text.size();
    EXPECT_EQ(parser.over_limit(), c.refused);
    if (c.refused) {
      EXPECT_FALSE(parser.Feed("\n")) << "refused from then on";
    }
    const auto entries = parser.Finish();
    EXPECT_EQ(entries.size(), c.refused ? 0 : c.text.front() == 't' ? kMaxListingLines : 0);
  }
}

}  // namespace
}  // namespace net
