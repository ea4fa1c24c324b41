#include "testing/fixture_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <thread>

#include "testing/process.h"

extern char** environ;

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

bool Exited(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == pid;
}

int ReadPortFile(const std::string& path) {
  const std::string text = ReadFile(path);
  return text.empty() ? 0 : std::atoi(text.c_str());
}

}  // namespace

int FreePort(int low, int high) {
  std::random_device random;
  for (int attempt = 0; attempt < 200; ++attempt) {
    int port = 0;
    if (high > low) port = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    Fd s{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (s.fd >= 0 && bind(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s.fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      return ntohs(addr.sin_port);
  }
  throw std::runtime_error("no free port");
}

bool WaitForPort(int port, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < deadline) {
    Fd s{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string FixturesDir() {
  const char* src = std::getenv("QV_SOURCE_DIR");
  return std::string(src && *src ? src : QV_TESTS_SOURCE_DIR) + "/tests/fixtures";
}

std::unique_ptr<FixtureServer> FixtureServer::Start(Options options) {
  std::unique_ptr<FixtureServer> server(new FixtureServer());
  server->log_file_ =
      options.log_file.empty() ? MakeTempDir("fixture") + "/server.log" : options.log_file;

  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq && options.env.count(std::string(*e, static_cast<size_t>(eq - *e)))) continue;
    env_strings.push_back(*e);
  }
  for (const auto& [k, v] : options.env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp, argv;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  for (auto& s : options.argv) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, server->log_file_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  const int rc = posix_spawnp(&server->pid_, argv[0], &fa, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    server->pid_ = -1;
    throw std::runtime_error("cannot start " + options.argv[0] + ": " + std::strerror(rc));
  }

  const auto deadline = Clock::now() + std::chrono::milliseconds(options.start_timeout_ms);
  while (Clock::now() < deadline) {
    if (Exited(server->pid_)) {
      server->pid_ = -1;
      throw std::runtime_error(options.argv[0] + " exited at start:\n" + server->Log());
    }
    int port = options.port;
    if (!options.port_file.empty()) port = ReadPortFile(options.port_file);
    if (port > 0 && WaitForPort(port, 50)) {
      server->port_ = port;
      return server;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string log = server->Log();
  server->Stop();
  throw std::runtime_error(options.argv[0] + " did not come up:\n" + log);
}

std::unique_ptr<FixtureServer> FixtureServer::StartPython(const std::string& script,
                                                          const std::vector<std::string>& args) {
  const std::string dir = MakeTempDir("fixture");
  Options options;
  options.port_file = dir + "/port";
  options.log_file = dir + "/server.log";
  options.argv = {"/usr/bin/python3", FixturesDir() + "/" + script, "--port-file",
                  options.port_file};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  return Start(std::move(options));
}

FixtureServer::~FixtureServer() { Stop(); }

std::string FixtureServer::Log() const { return ReadFile(log_file_); }

void FixtureServer::Stop() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  bool exited = false;
  while (!(exited = Exited(pid_)) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!exited) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  kill(-pid_, SIGKILL);  // children the server forked and left behind
  pid_ = -1;
}

}  // namespace testing_support
