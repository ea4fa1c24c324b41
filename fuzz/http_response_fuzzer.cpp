// What an HTTP server answers, through the transfer layer's HTTP calls: the
// fuzz input is the server's whole reply (status line, headers, body, as
// many interim replies and as much garbage as it likes), sent by a server
// thread on loopback to a real request made with basic credentials and the
// protocol trace on. The first byte picks the request: a download
// (HttpGetFile, as qvHTTP.GetFile/GetFiles and the site's answer file use
// it) or an upload (HttpPostFile).
//
// Checks besides the sanitizers: a download reports success exactly when
// the file is there, and a failed one leaves no file and no temporary file;
// the trace never shows the credentials unless the server sent them; every
// trace line is marked.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "net/http.h"
#include "scratch_dir.h"

namespace {

// The credentials of every request, as they travel: "fuzzuser:s3cr3t-pass"
// in base64.
constexpr const char* kUser = "fuzzuser";
constexpr const char* kPassword = "s3cr3t-pass";
constexpr const char* kCredentials = "ZnV6enVzZXI6czNjcjN0LXBhc3M=";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "http_response: %s\n", what.c_str());
  std::abort();
}

// A server on 127.0.0.1 that answers each connection with the current
// reply, after reading the request (headers and a body of Content-Length).
class ReplyServer {
 public:
  ReplyServer() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        listen(listen_fd_, 16) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      Fail("cannot listen on loopback");
    port_ = ntohs(addr.sin_port);
    std::thread([this] { Serve(); }).detach();
  }

  int port() const { return port_; }

  void SetReply(std::string reply) {
    std::lock_guard lock(mu_);
    reply_ = std::move(reply);
  }

 private:
  void Serve() {
    for (;;) {
      const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string reply;
      {
        std::lock_guard lock(mu_);
        reply = reply_;
      }
      if (ReadRequest(fd)) {
        size_t sent = 0;
        while (sent < reply.size()) {
          const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<size_t>(n);
        }
        shutdown(fd, SHUT_WR);
        Drain(fd);
      }
      close(fd);
    }
  }

  // Reads one request; false when the client sent none (the connection
  // test of HttpConnect) or gave up.
  static bool ReadRequest(int fd) {
    std::string in;
    size_t body = 0, head_end = std::string::npos;
    while (head_end == std::string::npos || in.size() < head_end + 4 + body) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 2000) != 1) return false;
      char buf[8192];
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      in.append(buf, static_cast<size_t>(n));
      if (head_end == std::string::npos && (head_end = in.find("\r\n\r\n")) != std::string::npos) {
        const size_t at = in.find("Content-Length: ");
        if (at != std::string::npos && at < head_end) body = std::stoul(in.substr(at + 16));
      }
    }
    return true;
  }

  static void Drain(int fd) {
    char buf[4096];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 2000) != 1 || recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
  }

  int listen_fd_ = -1;
  int port_ = 0;
  std::mutex mu_;
  std::string reply_;
};

ReplyServer* g_server = nullptr;
int32_t g_handle = -1;
std::string g_dir, g_trace, g_download, g_upload;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = fuzzing::ScratchDir();
  g_trace = g_dir + "/trace.log";
  g_download = g_dir + "/downloads/answer.txt";
  g_upload = g_dir + "/upload.txt";
  std::filesystem::create_directories(g_dir + "/downloads");
  std::ofstream(g_upload) << "Q1,Q2\r\n1,2\r\n";
  net::HttpInitialize();
  g_server = new ReplyServer;
  g_handle = net::HttpConnect("127.0.0.1", g_server->port(), 5, 0, net::kHttpVersion11);
  if (g_handle < 1) Fail("cannot connect to the reply server");
  if (net::HttpAuthenticate(g_handle, net::kHttpAuthBasic, kUser, kPassword) != 0)
    Fail("cannot set the credentials");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool upload = data[0] & 1;
  const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
  g_server->SetReply(reply);
  if (!net::HttpEnableTrace(g_trace, 0)) Fail("cannot start the trace");
  int32_t result;
  if (upload) {
    result = net::HttpPostFile(g_handle, g_upload, "/CGI-BIN/QVUpload.asp?CG=1&FILE1=upload.txt",
                               "file1", 0, 0);
  } else {
    std::filesystem::remove(g_download);
    result = net::HttpGetFile(g_handle, g_download, "/CGI-BIN/QVRemove.asp?CG=1&file1=a b", 0, 0);
    if (result != 0 && result != -1) Fail("a result other than 0 and -1");
    if ((result == 0) != Exists(g_download)) Fail("the result and the downloaded file disagree");
    // Nothing else in the folder: no temporary file left behind.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(g_dir + "/downloads")) (void)e, ++entries;
    if (entries != (result == 0 ? 1u : 0u)) Fail("a download left a temporary file");
  }
  net::HttpDisableTrace();
  const std::string trace = fuzzing::ReadFile(g_trace);
  if (trace.find(kCredentials) != std::string::npos && reply.find(kCredentials) == std::string::npos)
    Fail("the trace shows the credentials");
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || (line[0] != '>' && line[0] != '<' && line[0] != '*') || line[1] != ' ')
      Fail("an unmarked trace line: " + line);
  }
  return 0;
}
