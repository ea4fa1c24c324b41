// Inputs far beyond the documented limits (README, "Limits") fail cleanly,
// with a clear error or the documented result, without holding the input
// in memory: a listing of a million names, XML nested 100,000 deep, a .reg
// file of 1 GB, a picture claiming 100,000 x 100,000 pixels, a CSV line of
// 100 MB. The inputs are made on the fly and never stored whole: the .reg
// file streams through a pipe, the CSV file is sparse.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qvsocket/qvftp.h"
#include "testing/errors.h"
#include "testing/process.h"
#include "transfer/ftp_servers.h"

extern char** environ;

namespace {

using testing::HasSubstr;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

// A command's exit code, standard error and peak memory.
struct Outcome {
  int exit_code = -1;
  std::string err;
  long peak_kb = 0;
};

Outcome RunMeasured(const std::vector<std::string>& argv, const std::string& dir) {
  const std::string err_file = dir + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  Outcome out;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.peak_kb = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  out.err = ReadFile(err_file);
  return out;
}

// Far less than the input: what a process may hold when it refuses it.
constexpr long kBoundedKb = 512 * 1024;

TEST(LimitsTest, AListingOfAMillionNamesIsRefused) {
  transfer_testing::FtpFixture f = transfer_testing::StartPyFtp({"--names", "1000000"});
  std::filesystem::create_directories(f.root + "/in");
  WriteFile(f.root + "/in/R0001.WSR", "response\n");
  auto ftp = qv::CreateObject<qvsocket::_qvFTP>("qvsocket.qvFTP");
  ASSERT_GT(ftp->Connect("127.0.0.1", f.port(), 20, f.user, f.password, "", qv::True), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ftp->GetFiles("in"), -1);
  // Refused as soon as the listing passes the limit, not at its end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  ftp->Disconnect(0);
}

TEST(LimitsTest, XmlNested100000DeepDoesNotLoad) {
  std::string xml;
  for (int i = 0; i < 100000; ++i) xml += "<a>";
  for (int i = 0; i < 100000; ++i) xml += "</a>";
  const std::string dir = MakeTempDir("limits_xml");
  WriteFile(dir + "/deep.xml", xml);
  qv::ObjectPtr doc = qv::CreateObject("qvxmlmed.qvXMLVorn");
  EXPECT_EQ(qv::Invoke(*doc, "LoadXML", qv::kMethod, {xml}), qv::Variant(-1));
  EXPECT_EQ(qv::Invoke(*doc, "Load", qv::kMethod, {dir + "/deep.xml"}), qv::Variant(-1));
  EXPECT_EQ(qv::Invoke(*doc, "XML", qv::kMethod), qv::Variant(""));
  // 256 levels still load.
  std::string ok;
  for (int i = 0; i < 256; ++i) ok += "<a>";
  for (int i = 0; i < 256; ++i) ok += "</a>";
  EXPECT_EQ(qv::Invoke(*doc, "LoadXML", qv::kMethod, {ok}), qv::Variant(1));
}

TEST(LimitsTest, ARegFileOfAGigabyteIsRefusedUnread) {
  const std::string dir = MakeTempDir("limits_reg");
  const std::string fifo = dir + "/big.reg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::signal(SIGPIPE, SIG_IGN);
  // One value of a gigabyte, written until the reader stops reading.
  uint64_t written = 0;
  std::thread writer([&] {
    int fd = -1;
    for (int i = 0; i < 3000 && fd < 0; ++i) {
      fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // ENXIO until a reader opens it
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    fcntl(fd, F_SETFL, 0);
    const std::string head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Big]\r\n\"v\"=hex:";
    std::string chunk;
    for (int i = 0; i < 65536; ++i) chunk += "00,";
    if (write(fd, head.data(), head.size()) > 0) {
      while (written < (uint64_t{1} << 30)) {
        const ssize_t n = write(fd, chunk.data(), chunk.size());
        if (n <= 0) break;
        written += static_cast<uint64_t>(n);
      }
    }
    close(fd);
  });
  const Outcome out = RunMeasured({QV_EXE, "reg", "import", fifo}, dir);
  writer.join();
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_THAT(out.err, HasSubstr("larger than 64 MiB"));
  EXPECT_LT(written, uint64_t{1} << 30);  // the rest was never read
  EXPECT_LT(out.peak_kb, kBoundedKb);
  const auto query = testing_support::RunProcess({QV_EXE, "reg", "query", "HKCU\\Software\\Big"});
  EXPECT_EQ(query.exit_code, 1) << "nothing was imported";
}

// A PNG file that is only its header, claiming width x height pixels of
// `color_type` (0 grey, 2 RGB).
std::string PngHeader(uint32_t width, uint32_t height, char color_type = 2) {
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  std::string chunk = "IHDR" + be32(width) + be32(height) + std::string{'\x08', color_type, 0, 0, 0};
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : chunk) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return "\x89PNG\r\n\x1a\n" + be32(13) + chunk + be32(~crc);
}

TEST(LimitsTest, APictureClaimingTenBillionPixelsIsRefused) {
  const std::string dir = MakeTempDir("limits_picture");
  WriteFile(dir + "/largest.png", PngHeader(16384, 16384));
  qv::ObjectPtr word = qv::CreateObject("Word.Application");
  qv::Invoke(*qv::Invoke(*word, "Documents", qv::kPropertyGet).ToObject(), "Add", qv::kMethod);
  qv::ObjectPtr selection = qv::Invoke(*word, "Selection", qv::kPropertyGet).ToObject();
  qv::ObjectPtr shapes = qv::Invoke(*selection, "InlineShapes", qv::kPropertyGet).ToObject();
  // The RGB picture is too large for the picture reader itself to size (its
  // header tells); the grey one (a third of the bytes) only for our limit.
  const struct {
    std::string png;
    const char* said;
  } kTooLarge[] = {
      {PngHeader(100000, 100000), "claims 100000 x 100000 pixels, more than the 268435456"},
      {PngHeader(20000, 20000, 0), "claims 20000 x 20000 pixels, more than the 268435456"},
  };
  for (const auto& c : kTooLarge) {
    WriteFile(dir + "/huge.png", c.png);
    const qv::Error e = testing_support::ErrorRaisedBy(
        [&] { qv::Invoke(*shapes, "AddPicture", qv::kMethod, {dir + "/huge.png"}); });
    EXPECT_EQ(e.number(), 4198);
    EXPECT_THAT(e.description(), HasSubstr(c.said));
  }
  // The largest allowed is embedded (its header is all there is to read).
  EXPECT_NO_THROW(qv::Invoke(*shapes, "AddPicture", qv::kMethod, {dir + "/largest.png"}));
  qv::Invoke(*word, "Quit", qv::kMethod);
}

TEST(LimitsTest, ACsvLineOf100MegabytesIsRefused) {
  const std::string dir = MakeTempDir("limits_csv");
  const std::string csv = dir + "/long.csv";
  WriteFile(csv, "a\n");
  // Line 2 is 100 MB of zero bytes, stored as a hole: no disk is used.
  ASSERT_EQ(truncate(csv.c_str(), 100 << 20), 0);
  const Outcome out = RunMeasured({QV_EXE, "sav", csv, dir + "/out.sav", "--quiet"}, dir);
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_THAT(out.err, HasSubstr("line 2: a record longer than 16 MiB"));
  EXPECT_LT(out.peak_kb, kBoundedKb);
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.sav"));
}

}  // namespace
