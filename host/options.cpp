#include "options.h"

#include <cstdio>

#include "qv/text.h"

namespace qvhost {

bool AsksForHelp(const Args& args) {
  return !args.empty() && (args[0] == "-h" || args[0] == "--help");
}

OptionParser::OptionParser(std::string usage, std::string prefix)
    : usage_(std::move(usage)), prefix_(std::move(prefix)) {}

OptionParser& OptionParser::Value(std::string name, std::string value_name, std::string help,
                                  ValueSetter set) {
  options_.push_back({std::move(name), std::move(value_name), std::move(help), std::move(set), {}, {}});
  return *this;
}

OptionParser& OptionParser::Value(std::string name, std::string value_name, std::string help,
                                  std::string* out) {
  return Value(std::move(name), std::move(value_name), std::move(help), [out](const std::string& v) {
    *out = v;
    return std::string();
  });
}

OptionParser& OptionParser::Flag(std::string name, std::string help, std::function<void()> set) {
  options_.push_back({std::move(name), {}, std::move(help), {}, std::move(set), {}});
  return *this;
}

OptionParser& OptionParser::Flag(std::string name, std::string help, bool* out) {
  return Flag(std::move(name), std::move(help), [out] { *out = true; });
}

OptionParser& OptionParser::Refused(std::string name, std::string reason) {
  options_.push_back({std::move(name), {}, {}, {}, {}, std::move(reason)});
  return *this;
}

OptionParser& OptionParser::Positional(std::string name, std::string help, std::string* out,
                                       bool required) {
  arguments_.push_back({std::move(name), std::move(help), out, required});
  return *this;
}

OptionParser& OptionParser::Rest(std::vector<std::string>* out) {
  rest_ = out;
  return *this;
}

OptionParser& OptionParser::Epilog(std::string text) {
  epilog_ = std::move(text);
  return *this;
}

namespace {

bool WindowsStyle(const std::string& name) { return !name.empty() && name[0] == '/'; }

}  // namespace

const OptionParser::Option* OptionParser::Find(const std::string& spelling) const {
  for (const Option& o : options_) {
    if (!WindowsStyle(o.name)) {
      if (o.name == spelling) return &o;
    } else if (spelling.size() == o.name.size() && (spelling[0] == '/' || spelling[0] == '-') &&
               qv::text::AsciiEqualsIgnoreCase(spelling.substr(1), o.name.substr(1))) {
      return &o;
    }
  }
  return nullptr;
}

bool OptionParser::LooksLikeOption(const std::string& arg) const {
  if (arg.size() < 2) return false;
  if (arg[0] == '-') return true;
  // With Windows-style options, "/word" is an option (perhaps an unknown
  // one); "/path/file" and "\\server" stay arguments.
  if (arg[0] != '/' || arg.find_first_of("/\\", 1) != std::string::npos) return false;
  for (const Option& o : options_)
    if (WindowsStyle(o.name)) return true;
  return false;
}

bool OptionParser::Parse(const Args& args, std::string* error) {
  size_t next_argument = 0;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && LooksLikeOption(arg)) {
      if (arg == "--") {
        options_ended = true;
        continue;
      }
      if (arg == "-h" || arg == "--help") {
        help_ = true;
        return true;
      }
      std::string name = arg, value;
      bool inline_value = false;
      if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
        name = arg.substr(0, arg.find('='));
        value = arg.substr(arg.find('=') + 1);
        inline_value = true;
      }
      const Option* o = Find(name);
      if (!o) {
        *error = "unknown option '" + arg + "'";
        return false;
      }
      if (!o->refused.empty()) {
        *error = o->refused;
        return false;
      }
      if (o->set) {
        if (inline_value) {
          *error = "option " + name + " takes no value";
          return false;
        }
        o->set();
        continue;
      }
      if (!inline_value) {
        if (i + 1 >= args.size()) {
          *error = "option " + name + " needs a value (" + o->value_name + ")";
          return false;
        }
        value = args[++i];
      }
      const std::string rejected = o->set_value(value);
      if (!rejected.empty()) {
        *error = "option " + name + ": " + rejected;
        return false;
      }
      continue;
    }
    if (next_argument < arguments_.size()) {
      *arguments_[next_argument++].out = arg;
    } else if (rest_) {
      rest_->push_back(arg);
    } else {
      *error = "unexpected argument '" + arg + "'";
      return false;
    }
  }
  for (size_t k = next_argument; k < arguments_.size(); ++k) {
    if (arguments_[k].required) {
      *error = "missing " + arguments_[k].name;
      return false;
    }
  }
  return true;
}

std::string OptionParser::Usage() const {
  std::string text = "usage: " + usage_ + "\n";
  size_t width = 0;
  auto label = [](const Option& o) { return o.value_name.empty() ? o.name : o.name + " " + o.value_name; };
  for (const Argument& a : arguments_)
    if (!a.help.empty()) width = std::max(width, a.name.size());
  for (const Option& o : options_)
    if (!o.help.empty()) width = std::max(width, label(o).size());
  auto line = [&](const std::string& left, const std::string& help) {
    text += "  " + left + std::string(width + 2 - left.size(), ' ') + help + "\n";
  };
  for (const Argument& a : arguments_)
    if (!a.help.empty()) line(a.name, a.help);
  for (const Option& o : options_)
    if (!o.help.empty()) line(label(o), o.help);
  return text + epilog_;
}

int OptionParser::ParseOrExit(const Args& args) {
  std::string error;
  if (!Parse(args, &error)) {
    std::fprintf(stderr, "%s: %s\n%s", prefix_.c_str(), error.c_str(), Usage().c_str());
    return 2;
  }
  if (help_) {
    std::printf("%s", Usage().c_str());
    return 0;
  }
  return -1;
}

}  // namespace qvhost
