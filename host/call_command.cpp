// qv call PROGID MEMBER [ARG...]
#include <cstdio>

#include "commands.h"
#include "qv/component.h"
#include "qv/dispatch.h"

namespace qvhost {

void PrintError(const std::string& where, int number, const std::string& source,
                const std::string& description) {
  std::fprintf(stderr, "%serror %d (%s): %s\n", where.c_str(), number, source.c_str(),
               description.c_str());
}

int Call(const Args& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: qv call PROGID MEMBER [ARG...]\n");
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
