// One option parser for every qv command.
//
// A command declares its options and positional arguments, then parses its
// arguments once. Options are spelled as declared: "--name" (GNU style,
// value as "--name VALUE" or "--name=VALUE") or "/name" (the Windows tools'
// style, matched without regard to case, value as the next argument).
// A Windows-style option may also be spelled with "-" ("-v"); with such
// options declared, any "/word" is taken as an option. "--" ends the
// options; "-h" and "--help" ask for the usage text. Every
// mistake (an unknown option, a missing value or argument, one too many)
// comes back as one message naming the argument, for exit status 2.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands.h"

namespace qvhost {

// True when the arguments ask for the usage: "-h" or "--help" first. For
// the commands that take their arguments as they come (a script's, a
// member's) rather than through an OptionParser.
bool AsksForHelp(const Args& args);

class OptionParser {
 public:
  // `usage`: the first line of the usage text ("qv sav DATA.csv OUT.sav
  // [OPTION...]"); `prefix`: how messages start ("qv sav").
  OptionParser(std::string usage, std::string prefix);

  // An option taking a value; `set` receives it (and may reject it by
  // returning a message, empty when the value is fine).
  using ValueSetter = std::function<std::string(const std::string&)>;
  OptionParser& Value(std::string name, std::string value_name, std::string help, ValueSetter set);
  OptionParser& Value(std::string name, std::string value_name, std::string help, std::string* out);
  // An option without a value.
  OptionParser& Flag(std::string name, std::string help, std::function<void()> set);
  OptionParser& Flag(std::string name, std::string help, bool* out);
  // An option that is refused with `reason` (a password on the command line).
  OptionParser& Refused(std::string name, std::string reason);
  // The next positional argument; required ones come first.
  OptionParser& Positional(std::string name, std::string help, std::string* out, bool required = true);
  // Every positional argument after the declared ones goes here (otherwise
  // one too many is a mistake).
  OptionParser& Rest(std::vector<std::string>* out);
  // Text printed after the option list.
  OptionParser& Epilog(std::string text);

  // True when the arguments are fine; false with `error` set otherwise.
  // When help was asked for, returns true and help_requested() is set.
  bool Parse(const Args& args, std::string* error);
  bool help_requested() const { return help_; }

  std::string Usage() const;

  // Parses and handles the outcome the usual way: prints the usage for
  // --help (returns 0), or the message and the usage to standard error
  // (returns 2); -1 when the command goes on.
  int ParseOrExit(const Args& args);

 private:
  struct Option {
    std::string name, value_name, help;
    ValueSetter set_value;       // options with a value
    std::function<void()> set;   // flags
    std::string refused;         // refused options: the reason
  };
  struct Argument {
    std::string name, help;
    std::string* out;
    bool required;
  };
  const Option* Find(const std::string& spelling) const;
  bool LooksLikeOption(const std::string& arg) const;

  std::string usage_, prefix_, epilog_;
  std::vector<Option> options_;
  std::vector<Argument> arguments_;
  std::vector<std::string>* rest_ = nullptr;
  bool help_ = false;
};

}  // namespace qvhost
