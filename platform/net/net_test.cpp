// The transfer layer's pieces that need no server: trace masking and the
// all-or-nothing download file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/atomic_file.h"
#include "net/trace.h"

namespace net {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string TempDir() {
  std::string dir = std::filesystem::temp_directory_path() / "qvnet-XXXXXX";
  if (!mkdtemp(dir.data())) throw std::runtime_error("mkdtemp");
  return dir;
}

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
  const std::string path = TempDir() + "/trace.log";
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
  EXPECT_EQ(Slurp(path), "> GET / HTTP/1.1\n> Authorization: Basic ********\n< HTTP/1.1 200 OK\n");
  // Without the append flag a new trace starts empty; with it, it goes on.
  ASSERT_TRUE(trace::Enable(path, trace::kAppend));
  { trace::Writer w; w.Write('*', "more"); }
  EXPECT_NE(Slurp(path).find("200 OK\n* more\n"), std::string::npos);
  ASSERT_TRUE(trace::Enable(path, 0));
  trace::Disable();
  EXPECT_EQ(Slurp(path), "");
  EXPECT_FALSE(trace::Enable("/no/such/dir/trace.log", 0));
  EXPECT_FALSE(trace::Enabled());
}

TEST(AtomicFileTest, ReplacesTheTargetOnlyOnCommit) {
  const std::string dir = TempDir();
  const std::string target = dir + "/out.txt";
  std::ofstream(target) << "old";
  {
    AtomicFile f(target);
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE(f.Write("partial", 7));
  }  // abandoned
  EXPECT_EQ(Slurp(target), "old");
  {
    AtomicFile f(target);
    ASSERT_TRUE(f.Write("new", 3));
    ASSERT_TRUE(f.Commit());
  }
  EXPECT_EQ(Slurp(target), "new");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0044, 0u);  // not left private like a temporary file
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_FALSE(AtomicFile(dir + "/missing/x").ok());
  EXPECT_FALSE(AtomicFile(dir).ok());
  EXPECT_FALSE(AtomicFile("").ok());
}

}  // namespace
}  // namespace net
