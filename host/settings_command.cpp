// qv settings [NAME VALUE]: the application's settings through
// qvhelper.PreferenceLoader, late bound as a host reads and writes them.
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "options.h"
#include "qv/component.h"
#include "qv/dispatch.h"

namespace qvhost {

namespace {

constexpr const char* kProgId = "qvhelper.PreferenceLoader";

// Prints every property with its value, in interface order. A property
// that cannot be read shows its error; the exit status is then 1.
int PrintAll(qv::Object& loader) {
  std::vector<const qv::MemberInfo*> gets;
  size_t width = 0;
  for (const qv::MemberInfo& m : loader.Interface().members()) {
    if (m.kind != qv::kPropertyGet || !m.params.empty()) continue;
    gets.push_back(&m);
    width = std::max(width, m.name.size());
  }
  int status = 0;
  for (const qv::MemberInfo* m : gets) {
    std::string shown;
    try {
      shown = qv::Invoke(loader, m->name, qv::kPropertyGet).Display();
      // A password is stored in the clear; it is not shown as well.
      if (m->name.find("Password") != std::string::npos && !shown.empty()) shown = "********";
    } catch (const qv::Error& e) {
      shown = e.ToString();
      status = 1;
    }
    std::printf("%-*s  %s\n", static_cast<int>(width), m->name.c_str(), shown.c_str());
  }
  return status;
}

}  // namespace

int Settings(const Args& args) {
  constexpr const char* kUsage =
      "usage: qv settings              print every setting\n"
      "       qv settings NAME VALUE   change a setting that can be written\n";
  if (AsksForHelp(args)) return std::printf("%s", kUsage), 0;
  if (args.size() != 0 && args.size() != 2) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  try {
    qv::ObjectPtr loader = qv::CreateObject(kProgId);
    if (args.empty()) return PrintAll(*loader);
    const qv::InterfaceInfo& iface = loader->Interface();
    if (!iface.Find(args[0], qv::kPropertyPut)) {
      if (iface.Find(args[0], qv::kPropertyGet))
        std::fprintf(stderr, "qv: the setting %s cannot be changed\n", args[0].c_str());
      else
        std::fprintf(stderr, "qv: there is no setting %s (qv settings lists them)\n", args[0].c_str());
      return 1;
    }
    // The text converts to the property's type as a late-bound host's would.
    qv::Invoke(*loader, args[0], qv::kPropertyPut, {qv::Variant(args[1])});
    return 0;
  } catch (const qv::Error& e) {
    PrintError("", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace qvhost
