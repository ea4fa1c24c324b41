// qv: the command-line host. It creates component objects by programmatic
// name and calls them late bound, the way a host application does.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const qvhost::Args&);
  const char* usage;
};

constexpr Command kCommands[] = {
    {"classes", qvhost::Classes,
     "qv classes [LIBRARY]              list classes, identifiers and members"},
    {"call", qvhost::Call,
     "qv call PROGID MEMBER [ARG...]    call one member late bound, print the result"},
    {"run", qvhost::Run,
     "qv run SCRIPT.lua [ARG...]        run a Lua script with CreateObject"},
    {"reg", qvhost::Reg,
     "qv reg query|add|delete|export|import ...   the registry tool (qv reg /? for more)"},
    {"settings", qvhost::Settings,
     "qv settings [NAME VALUE]          print the settings, or change one"},
    {"register", qvhost::Register,
     "qv register LIBRARY               register a library's classes"},
    {"unregister", qvhost::Unregister,
     "qv unregister LIBRARY             remove a library's registrations"},
    {"collect", qvhost::Collect,
     "qv collect [OPTION...]            fetch the web survey responses (--help)"},
    {"sav", qvhost::Sav,
     "qv sav DATA.csv OUT.sav [OPTION...]  write a CSV file as an SPSS system file (--help)"},
    {"publish", qvhost::Publish,
     "qv publish FILE --guid GUID --server HOST [...]     put a file on the hosting site"},
    {"unpublish", qvhost::Unpublish,
     "qv unpublish FILE --guid GUID --server HOST [...]   take it off again"},
};

void Usage(FILE* out) {
  std::fprintf(out, "usage:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.usage);
  std::fprintf(out,
               "  qv help [COMMAND]                 this list, or the usage of one command\n"
               "  qv --version                      the version of qv and the components\n"
               "exit status: 0 success, 1 failure, 2 usage mistake (man qv)\n");
}

const Command* Find(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// qv help [COMMAND]: every command answers --help with its usage.
int Help(const qvhost::Args& args) {
  if (args.empty()) {
    Usage(stdout);
    return 0;
  }
  const Command* c = args.size() == 1 ? Find(args[0]) : nullptr;
  if (!c) {
    if (args.size() == 1) std::fprintf(stderr, "qv help: unknown command '%s'\n", args[0].c_str());
    Usage(stderr);
    return 2;
  }
  return c->run({"--help"});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")) {
    Usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("qv (Quorvel) %s\n", QV_VERSION);
    return 0;
  }
  if (!std::strcmp(argv[1], "help")) return Help(qvhost::Args(argv + 2, argv + argc));
  if (const Command* c = Find(argv[1])) return c->run(qvhost::Args(argv + 2, argv + argc));
  std::fprintf(stderr, "qv: unknown command '%s'\n", argv[1]);
  Usage(stderr);
  return 2;
}
