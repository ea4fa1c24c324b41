// qv register LIBRARY and qv unregister LIBRARY: write and remove the
// component registrations of every class of a library, so that
// CreateObject finds it wherever it was registered from.
#include <limits.h>
#include <stdlib.h>

#include <cstdio>

#include "commands.h"
#include "options.h"
#include "qv/component.h"
#include "registry/registrations.h"
#include "registry/registry.h"

namespace qvhost {

namespace {

int Run(const Args& args, bool add) {
  const char* verb = add ? "register" : "unregister";
  if (AsksForHelp(args) || args.size() != 1) {
    std::fprintf(AsksForHelp(args) ? stdout : stderr,
                 "usage: qv %s LIBRARY\n"
                 "  LIBRARY  a library file, or a library name on the component search path\n"
                 "%s the classes of the library in the machine's registry (HKCR).\n",
                 verb, add ? "Registers" : "Removes the registrations of");
    return AsksForHelp(args) ? 0 : 2;
  }
  try {
    // A file is named by its path: a bare file name in the current folder
    // is taken as a file too.
    std::string target = args[0];
    if (target.find('/') == std::string::npos && target.size() > 3 &&
        target.compare(target.size() - 3, 3, ".so") == 0)
      target = "./" + target;
    const qv::LoadedLibrary lib = qv::LoadLibrary(target);
    char resolved[PATH_MAX];
    if (lib.path.empty() || !realpath(lib.path.c_str(), resolved)) {
      std::fprintf(stderr, "qv: %s has no library file to register\n", args[0].c_str());
      return 1;
    }
    const qv::LibraryInfo& info = *lib.info;
    for (size_t i = 0; i < info.class_count; ++i) {
      const qv::ClassInfo& cls = info.classes[i];
      const std::string progid = std::string(info.name) + "." + cls.name;
      const std::string clsid = cls.clsid.ToString();
      const registry::LONG rc = add ? registry::RegisterClassServer(progid, clsid, progid, resolved)
                                    : registry::UnregisterClassServer(progid, clsid);
      if (rc != registry::ERROR_SUCCESS) {
        std::fprintf(stderr, "qv: cannot %s %s: %s\n", verb, progid.c_str(),
                     registry::ErrorText(rc).c_str());
        return 1;
      }
      if (add)
        std::printf("registered %s %s %s\n", progid.c_str(), clsid.c_str(), resolved);
      else
        std::printf("unregistered %s %s\n", progid.c_str(), clsid.c_str());
    }
    return 0;
  } catch (const qv::Error& e) {
    PrintError("", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace

int Register(const Args& args) { return Run(args, true); }
int Unregister(const Args& args) { return Run(args, false); }

}  // namespace qvhost
