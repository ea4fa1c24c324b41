// Servers that a test starts, learns the port of, and stops.
//
// A fixture server is any program that serves on a loopback port: one of
// the Python fixtures in tests/fixtures/ (which write the port they got into
// the file given by --port-file), or a real server (a proxy, an FTP daemon)
// configured with a port from FreePort(). The process gets a process group
// of its own, so that stopping it also stops the children it forked; its
// standard output and error go to a log file that failures print.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class FixtureServer {
 public:
  struct Options {
    std::vector<std::string> argv;             // argv[0] is a path or looked up on PATH
    std::map<std::string, std::string> env;    // added to the environment
    std::string port_file;  // the server writes its port here; or
    int port = 0;           // the port it was told to use
    std::string log_file;   // default: a file in a fresh temporary folder
    int start_timeout_ms = 15000;
  };

  // Starts the server and waits until it accepts connections on 127.0.0.1.
  // Throws std::runtime_error (with the server's log) when it exits first
  // or does not come up in time.
  static std::unique_ptr<FixtureServer> Start(Options options);

  // Starts tests/fixtures/SCRIPT with /usr/bin/python3, adding
  // "--port-file FILE" before `args`.
  static std::unique_ptr<FixtureServer> StartPython(const std::string& script,
                                                    const std::vector<std::string>& args);

  ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& log_file() const { return log_file_; }
  // What the server printed so far.
  std::string Log() const;

  // Stops the server's process group (TERM, then KILL after 3 s) and waits
  // for it. Called by the destructor.
  void Stop();

 private:
  FixtureServer() = default;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string log_file_;
};

// A TCP port on 127.0.0.1 that was free a moment ago: any, or one from
// low..high.
int FreePort(int low = 0, int high = 0);

// Ports that fit a signed 16-bit number, for clients that take the port as
// one (the Python fixtures take "--port-range 20000-32767").
inline constexpr int kShortPortLow = 20000;
inline constexpr int kShortPortHigh = 32767;
inline int FreeShortPort() { return FreePort(kShortPortLow, kShortPortHigh); }

// True once 127.0.0.1:port accepts a connection, false after timeout_ms.
bool WaitForPort(int port, int timeout_ms);

// tests/fixtures of the source tree ($QV_SOURCE_DIR when set).
std::string FixturesDir();

}  // namespace testing_support
