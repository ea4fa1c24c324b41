#include "transfer/http_servers.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "testing/process.h"

namespace transfer_testing {

using testing_support::FixtureServer;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::WriteFile;

namespace {

void Run(const std::vector<std::string>& argv) {
  auto r = RunProcess(argv);
  if (r.exit_code != 0) throw std::runtime_error(argv[0] + " failed: " + r.err);
}

}  // namespace

TestCertificates MakeCertificates(const std::string& dir) {
  TestCertificates c{dir + "/ca.pem", dir + "/server.pem", dir + "/server.key"};
  const std::string ca_key = dir + "/ca.key", csr = dir + "/server.csr", ext = dir + "/ext.cnf";
  Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
       "-nodes", "-keyout", ca_key, "-out", c.ca, "-days", "2", "-subj", "/CN=Quorvel Test CA"});
  Run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-keyout", c.key, "-out", csr, "-subj", "/CN=localhost"});
  WriteFile(ext, "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
  Run({"openssl", "x509", "-req", "-in", csr, "-CA", c.ca, "-CAkey", ca_key, "-CAcreateserial",
       "-out", c.cert, "-days", "2", "-extfile", ext});
  return c;
}

HttpFixture StartHttpFixture(const std::vector<std::string>& extra_args) {
  HttpFixture f;
  f.dir = MakeTempDir("http");
  f.root = f.dir + "/root";
  f.uploads = f.dir + "/uploads";
  f.log = f.dir + "/requests.log";
  std::filesystem::create_directories(f.root + "/private");
  std::filesystem::create_directories(f.uploads);
  std::vector<std::string> args = {"--root", f.root, "--upload-dir", f.uploads, "--log", f.log,
                                   "--port-range", "20000-32767"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  f.server = FixtureServer::StartPython("http_server.py", args);
  return f;
}

std::vector<std::string> HttpFixture::Requests() const {
  std::vector<std::string> lines;
  const std::string text = ReadFile(log);
  size_t pos = 0, end;
  while ((end = text.find('\n', pos)) != std::string::npos) {
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

Proxy StartProxy(const std::string& user, const std::string& password) {
  Proxy p;
  const std::string dir = MakeTempDir("proxy");
  p.log = dir + "/tinyproxy.log";
  FixtureServer::Options o;
  o.port = testing_support::FreeShortPort();
  std::string conf = "Port " + std::to_string(o.port) +
                     "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nLogLevel Info\nLogFile \"" +
                     p.log + "\"\n";
  if (!user.empty()) conf += "BasicAuth " + user + " " + password + "\n";
  WriteFile(dir + "/tinyproxy.conf", conf);
  o.argv = {"tinyproxy", "-d", "-c", dir + "/tinyproxy.conf"};
  o.log_file = dir + "/stdout.log";
  p.server = FixtureServer::Start(std::move(o));
  return p;
}

bool Proxy::LogHas(const std::string& text) const {
  for (int i = 0; i < 100; ++i) {
    if (ReadFile(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace transfer_testing
