// The commands of the `qv` host. Each takes the arguments after its name and
// returns the process exit status, one of:
//   0  success
//   1  failure: a component raised an error or reported one, a file could not
//      be read or written, a transfer or a registration failed
//   2  usage mistake: an unknown command or option, a missing, extra or
//      malformed argument (the usage is printed to standard error)
// (`qv run` also ends with the status a script passes to os.exit.) Every
// command answers -h and --help with its usage on standard output and 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvhost {

using Args = std::vector<std::string>;

int Classes(const Args& args);
int Call(const Args& args);
int Run(const Args& args);
int Reg(const Args& args);
int Settings(const Args& args);
int Register(const Args& args);
int Unregister(const Args& args);
int Publish(const Args& args);
int Unpublish(const Args& args);

int Collect(const Args& args);
int Sav(const Args& args);

// One line typed on the terminal `in` with echo off (the echo setting is
// put back after), `prompt` and the closing line end written to `out`.
// The line end is not part of the result; an input that is not a terminal
// is read the same way, up to its first line end.
std::string ReadHiddenLine(int in, int out, const std::string& prompt);

// A password: the environment variable `variable` when set, else a line
// typed without echo on the controlling terminal (/dev/tty, so that standard
// input stays free for data). nullopt when there is neither; the caller
// then stops with a message naming the variable (SecretMissing).
std::optional<std::string> ReadSecret(const char* variable, const std::string& prompt);
std::string SecretMissing(const char* variable);

// Prints "error NUMBER (SOURCE): DESCRIPTION" (after `where`, when given)
// to standard error.
void PrintError(const std::string& where, int number, const std::string& source,
                const std::string& description);

}  // namespace qvhost
