#include "utilities/web.h"

#include "qv/dispatch.h"
#include "shell/shell_execute.h"

namespace qvhelper {

const qv::InterfaceInfo& _Web::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Web>("_Web").Method<&_Web::OpenBrowser>("OpenBrowser", {"URL"}).Build();
  return info;
}

qv::Bool Web::OpenBrowser(const std::string& URL) {
  return qv::ToBool(shell::ShellExecute("open", URL) > 32);
}

}  // namespace qvhelper
