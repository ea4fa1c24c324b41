// qv publish FILE --guid GUID --server HOST [options] and qv unpublish ...:
// put a file on the hosting site or take it off, through
// qvvrnmed.VornClient, late bound as a host application calls it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands.h"
#include "options.h"
#include "qv/component.h"
#include "qv/dispatch.h"

namespace qvhost {

namespace {

struct Options {
  std::string file, guid, server, user, proxy, proxy_user;
  int port = -1, timeout = 60, proxy_port = 80;
  bool secure = false, system_proxy = false;
};

// A number for a 16-bit argument.
OptionParser::ValueSetter Port(int* out) {
  return [out](const std::string& text) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 0 || v > 32767) return std::string("takes a number from 0 to 32767");
    *out = static_cast<int>(v);
    return std::string();
  };
}

OptionParser MakeParser(bool publish, Options* o) {
  const std::string name = publish ? "qv publish" : "qv unpublish";
  OptionParser parser(name + " FILE --guid GUID --server HOST [OPTION...]", name);
  parser.Positional("FILE", publish ? "the file to put on the site" : "the file to take off", &o->file)
      .Value("--guid", "GUID", "the client GUID (required)", &o->guid)
      .Value("--server", "HOST", "the hosting site (required)", &o->server)
      .Value("--port", "N", "the server's port (default 80, 443 with --secure)", Port(&o->port))
      .Value("--timeout", "S", "seconds to wait for the server (default 60)", Port(&o->timeout))
      .Flag("--secure", "HTTPS", &o->secure)
      .Value("--user", "USER", "basic authentication; password from $QV_PASSWORD, else asked for",
             &o->user)
      .Value("--proxy", "HOST", "an HTTP proxy", &o->proxy)
      .Value("--proxy-port", "N", "its port (default 80)", Port(&o->proxy_port))
      .Value("--proxy-user", "USER", "its user; password from $QV_PROXY_PASSWORD, else asked for",
             &o->proxy_user)
      .Flag("--system-proxy", "the proxy of the environment (http_proxy, ...)", &o->system_proxy)
      .Refused("--password", "passwords are not taken from the command line: set QV_PASSWORD or answer the prompt")
      .Epilog("Prints the response's fields; exits 0 when Success is 1.\n");
  return parser;
}

int Run(const Args& args, bool publish) {
  Options o;
  OptionParser parser = MakeParser(publish, &o);
  if (const int rc = parser.ParseOrExit(args); rc >= 0) return rc;
  if (o.guid.empty() || o.server.empty()) {
    std::fprintf(stderr, "%s: --guid and --server are required\n%s", publish ? "qv publish" : "qv unpublish",
                 parser.Usage().c_str());
    return 2;
  }
  if (o.port < 0) o.port = o.secure ? 443 : 80;
  std::string password, proxy_password;
  if (!o.user.empty()) {
    auto p = ReadSecret("QV_PASSWORD", "password for " + o.user + ": ");
    if (!p) return std::fprintf(stderr, "qv: %s\n", SecretMissing("QV_PASSWORD").c_str()), 1;
    password = *p;
  }
  if (!o.proxy_user.empty()) {
    auto p = ReadSecret("QV_PROXY_PASSWORD", "proxy password for " + o.proxy_user + ": ");
    if (!p) return std::fprintf(stderr, "qv: %s\n", SecretMissing("QV_PROXY_PASSWORD").c_str()), 1;
    proxy_password = *p;
  }
  try {
    qv::ObjectPtr client = qv::CreateObject("qvvrnmed.VornClient");
    const qv::Variant connected = qv::Invoke(
        *client, "SetConnection", qv::kMethod,
        {qv::Variant(o.server), qv::Variant(static_cast<int16_t>(o.port)),
         qv::Variant(static_cast<int16_t>(o.timeout)), qv::Variant(o.proxy),
         qv::Variant(static_cast<int16_t>(o.proxy_port)), qv::Variant(o.proxy_user),
         qv::Variant(proxy_password), qv::Variant(qv::ToBool(o.secure)),
         qv::Variant(qv::ToBool(o.system_proxy)), qv::Variant(o.user), qv::Variant(password)});
    std::printf("SetConnection: %s\n", connected.Display().c_str());
    const qv::Variant response =
        qv::Invoke(*client, publish ? "UploadFileToSite" : "RemoveFileFromSite", qv::kMethod,
                   {qv::Variant(o.file), qv::Variant(o.guid)});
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
