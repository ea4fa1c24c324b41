// The commands of the `qv` host. Each takes the arguments after its name and
// returns the process exit status.
#pragma once

#include <cstdint>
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

// A registry result as a sentence, with the registry file's name and the
// reason when a file was the cause.
std::string RegistryErrorText(int32_t rc);
int Collect(const Args& args);
int Sav(const Args& args);

// One line typed on the terminal `in` with echo off (the echo setting is
// put back after), `prompt` and the closing line end written to `out`.
// The line end is not part of the result; an input that is not a terminal
// is read the same way, up to its first line end.
std::string ReadHiddenLine(int in, int out, const std::string& prompt);

// Prints "error NUMBER (SOURCE): DESCRIPTION" (after `where`, when given)
// to standard error.
void PrintError(const std::string& where, int number, const std::string& source,
                const std::string& description);

}  // namespace qvhost
