// qv classes [LIBRARY]
#include <cstdio>

#include "commands.h"
#include "options.h"
#include "qv/component.h"

namespace qvhost {

namespace {

constexpr const char* kUsage =
    "usage: qv classes [LIBRARY]\n"
    "  LIBRARY  a library name (qvhelper) or file; without it, every library on\n"
    "           the component search path\n"
    "Lists each class: programmatic name, class and interface identifiers, and\n"
    "the members in interface order.\n";

void PrintLibrary(const qv::LoadedLibrary& lib) {
  const qv::LibraryInfo& info = *lib.info;
  std::printf("%s  \"%s\"  %s  %s\n", info.name, info.description, info.libid.ToString().c_str(),
              lib.path.empty() ? "(built in)" : lib.path.c_str());
  for (size_t i = 0; i < info.class_count; ++i) {
    const qv::ClassInfo& cls = info.classes[i];
    const qv::InterfaceInfo& iface = cls.describe();
    std::printf("  %s.%s  class %s\n", info.name, cls.name, cls.clsid.ToString().c_str());
    std::printf("    interface %s  %s\n", iface.name().c_str(), iface.iid().ToString().c_str());
    int slot = 1;
    for (const qv::MemberInfo& m : iface.members())
      std::printf("      %2d  %s\n", slot++, m.Signature().c_str());
    for (const qv::MemberInfo& e : iface.events())
      std::printf("          %s\n", e.Signature().c_str());
  }
}

}  // namespace

int Classes(const Args& args) {
  if (AsksForHelp(args)) return std::printf("%s", kUsage), 0;
  try {
    if (args.size() > 1) {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
    if (args.size() == 1) {
      PrintLibrary(qv::LoadLibrary(args[0]));
      return 0;
    }
    auto libs = qv::FindLibraries();
    if (libs.empty()) {
      std::fprintf(stderr, "qv: no component libraries on the search path\n");
      return 1;
    }
    for (size_t i = 0; i < libs.size(); ++i) {
      if (i) std::printf("\n");
      PrintLibrary(libs[i]);
    }
    return 0;
  } catch (const qv::Error& e) {
    PrintError("", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace qvhost
