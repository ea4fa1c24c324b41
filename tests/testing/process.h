// Running a command in a test and capturing what it prints.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs argv[0] (looked up on PATH) with the given arguments, extra
// environment variables (an empty value removes the variable) and standard
// input, and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& input = {});

// A process running beside the test, for tests that signal it or run
// several at once. Its standard output and error go to files (so it never
// blocks on a full pipe) and are read back by Wait.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& argv,
                    const std::map<std::string, std::string>& env = {});
  ~BackgroundProcess();  // kills and reaps it when still running
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  int pid() const { return pid_; }
  void Signal(int signal);
  // Waits for the end; exit_code is -1 when a signal ended it.
  ProcessResult Wait();

 private:
  int pid_ = -1;
  std::string out_file_, err_file_;
};

// A fresh empty directory under the test's temporary directory, removed with
// its contents when the test process ends (unless $QV_KEEP_TEST_DIRS is set).
std::string MakeTempDir(const std::string& name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

}  // namespace testing_support
