// qv publish FILE --guid GUID --server HOST [options] and qv unpublish ...:
// put a file on the hosting site or take it off, through
// qvvrnmed.VornClient, late bound as a host application calls it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "commands.h"
#include "qv/component.h"
#include "qv/dispatch.h"

namespace qvhost {

namespace {

constexpr const char* kUsage =
    "usage: qv publish FILE --guid GUID --server HOST [options]\n"
    "       qv unpublish FILE --guid GUID --server HOST [options]\n"
    "options:\n"
    "  --port N           the server's port (default 80, 443 with --secure)\n"
    "  --timeout S        seconds to wait for the server (default 60)\n"
    "  --secure           HTTPS\n"
    "  --user USER        basic authentication; the password comes from\n"
    "                     $QV_PASSWORD, else it is asked for\n"
    "  --proxy HOST       an HTTP proxy, with --proxy-port N (default 80) and\n"
    "  --proxy-user USER  its password from $QV_PROXY_PASSWORD, else asked for\n"
    "  --system-proxy     the proxy of the environment (http_proxy, ...)\n"
    "Prints the response's fields; exits 0 when Success is 1.\n";

struct Options {
  std::string file, guid, server, user, proxy, proxy_user;
  int port = -1, timeout = 60, proxy_port = 80;
  bool secure = false, system_proxy = false;
};

// A number for a 16-bit argument.
bool ParsePort(const std::string& text, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < 0 || v > 32767) return false;
  *out = static_cast<int>(v);
  return true;
}

std::optional<Options> Parse(const Args& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    auto number = [&](int* out) {
      std::string text;
      if (!value(&text) || !ParsePort(text, out)) {
        std::fprintf(stderr, "qv: %s takes a number from 0 to 32767\n", a.c_str());
        return false;
      }
      return true;
    };
    bool ok = true;
    if (a == "--guid") ok = value(&o.guid);
    else if (a == "--server") ok = value(&o.server);
    else if (a == "--user") ok = value(&o.user);
    else if (a == "--proxy") ok = value(&o.proxy);
    else if (a == "--proxy-user") ok = value(&o.proxy_user);
    else if (a == "--port") ok = number(&o.port);
    else if (a == "--timeout") ok = number(&o.timeout);
    else if (a == "--proxy-port") ok = number(&o.proxy_port);
    else if (a == "--secure") o.secure = true;
    else if (a == "--system-proxy") o.system_proxy = true;
    else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "qv: unknown option %s\n", a.c_str());
      ok = false;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      std::fprintf(stderr, "qv: one file at a time (%s)\n", a.c_str());
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  if (o.file.empty() || o.guid.empty() || o.server.empty()) return std::nullopt;
  if (o.port < 0) o.port = o.secure ? 443 : 80;
  return o;
}

// A password from the environment, else typed on the terminal without
// echo; nullopt when there is neither.
std::optional<std::string> Password(const char* variable, const std::string& prompt) {
  if (const char* v = std::getenv(variable)) return std::string(v);
  const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) return std::nullopt;
  std::string line = ReadHiddenLine(tty, tty, prompt);
  close(tty);
  return line;
}

int Run(const Args& args, bool publish) {
  auto o = Parse(args);
  if (!o) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string password, proxy_password;
  if (!o->user.empty()) {
    auto p = Password("QV_PASSWORD", "password for " + o->user + ": ");
    if (!p) return std::fputs("qv: set QV_PASSWORD: there is no terminal to ask on\n", stderr), 1;
    password = *p;
  }
  if (!o->proxy_user.empty()) {
    auto p = Password("QV_PROXY_PASSWORD", "proxy password for " + o->proxy_user + ": ");
    if (!p) return std::fputs("qv: set QV_PROXY_PASSWORD: there is no terminal to ask on\n", stderr), 1;
    proxy_password = *p;
  }
  try {
    qv::ObjectPtr client = qv::CreateObject("qvvrnmed.VornClient");
    const qv::Variant connected = qv::Invoke(
        *client, "SetConnection", qv::kMethod,
        {qv::Variant(o->server), qv::Variant(static_cast<int16_t>(o->port)),
         qv::Variant(static_cast<int16_t>(o->timeout)), qv::Variant(o->proxy),
         qv::Variant(static_cast<int16_t>(o->proxy_port)), qv::Variant(o->proxy_user),
         qv::Variant(proxy_password), qv::Variant(qv::ToBool(o->secure)),
         qv::Variant(qv::ToBool(o->system_proxy)), qv::Variant(o->user), qv::Variant(password)});
    std::printf("SetConnection: %s\n", connected.Display().c_str());
    const qv::Variant response =
        qv::Invoke(*client, publish ? "UploadFileToSite" : "RemoveFileFromSite", qv::kMethod,
                   {qv::Variant(o->file), qv::Variant(o->guid)});
    qv::Object& r = *response.ToObject();
    const int32_t success = qv::Invoke(r, "Success", qv::kPropertyGet).ToLong();
    std::printf("Success: %d\nVornConnectionMade: %s\nExceptionMessage: %s\n", success,
                qv::Invoke(r, "VornConnectionMade", qv::kPropertyGet).Display().c_str(),
                qv::Invoke(r, "ExceptionMessage", qv::kPropertyGet).Display().c_str());
    return success == 1 ? 0 : 1;
  } catch (const qv::Error& e) {
    PrintError("", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace

int Publish(const Args& args) { return Run(args, true); }
int Unpublish(const Args& args) { return Run(args, false); }

}  // namespace qvhost
