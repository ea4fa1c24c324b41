// A host built against the installed tree: creates qvhelper.GUID by its
// programmatic name and calls it early bound, then late bound.
#include <cstdio>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qvhelper/guid.h"

int main() {
  try {
    auto guid = qv::CreateObject<qvhelper::_GUID>("qvhelper.GUID");
    std::printf("%s\n", guid->Generate().c_str());
    qv::Variant late = qv::Invoke(*guid, "generate", qv::kMethod);
    return late.ToString().size() == 32 ? 0 : 1;
  } catch (const qv::Error& e) {
    std::fprintf(stderr, "%s\n", e.ToString().c_str());
    return 1;
  }
}
