// qv call PROGID MEMBER [ARG...]
#include <cstdio>

#include "commands.h"
#include "options.h"
#include "qv/component.h"
#include "qv/dispatch.h"

namespace qvhost {

void PrintError(const std::string& where, int number, const std::string& source,
                const std::string& description) {
  std::fprintf(stderr, "%serror %d (%s): %s\n", where.c_str(), number, source.c_str(),
               description.c_str());
}

namespace {

constexpr const char* kCallUsage =
    "usage: qv call PROGID MEMBER [ARG...]\n"
    "  PROGID  the class's programmatic name (qvhelper.GUID)\n"
    "  MEMBER  a method, or a property to read (ASCII case ignored)\n"
    "  ARG     the arguments as text, converted to each parameter's type\n"
    "Prints the result; on failure prints error NUMBER (SOURCE): DESCRIPTION.\n";

}  // namespace

int Call(const Args& args) {
  if (AsksForHelp(args)) return std::printf("%s", kCallUsage), 0;
  if (args.size() < 2) {
    std::fprintf(stderr, "%s", kCallUsage);
    return 2;
  }
  try {
    qv::ObjectPtr obj = qv::CreateObject(args[0]);
    // Arguments go in as text; the dispatcher converts each to its
    // parameter's declared type, as a late-bound host language would.
    std::vector<qv::Variant> values(args.begin() + 2, args.end());
    const uint16_t kinds = qv::kMethod | qv::kPropertyGet;
    const qv::MemberInfo* member = obj->Interface().Find(args[1], kinds);
    qv::Variant result = qv::Invoke(*obj, args[1], kinds, values);
    if (!(member && member->result == qv::VarType::kVoid)) {
      const std::string text = result.Display();
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fputc('\n', stdout);
    }
    return 0;
  } catch (const qv::Error& e) {
    PrintError("", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace qvhost
