// qv collect: brings the web survey responses home.
//
// Reads the web-response settings through qvhelper.PreferenceLoader, lets
// command-line options override each, and runs the FTP or the HTTP flow
// (collect.h) with a progress display and a closing summary. Passwords come
// from $QV_PASSWORD / $QV_PROXY_PASSWORD or a prompt, never from the
// command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "collect.h"
#include "collect_progress.h"
#include "commands.h"
#include "options.h"
#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/text.h"

namespace qvhost {

namespace {

namespace fs = std::filesystem;

struct Options {
  std::optional<std::string> protocol, server, folder, proxy, proxy_user;
  std::optional<int32_t> port, timeout;
  std::optional<bool> secure, passive;
  std::optional<std::string> proxy_mode;  // "system" or "none"
  std::string user, directory, survey, trace;
  int connections = kDefaultConnections;
  bool dry_run = false, quiet = false;
};

OptionParser::ValueSetter Number(int32_t low, int32_t high, std::function<void(int32_t)> set) {
  return [=](const std::string& text) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > high)
      return "needs a number from " + std::to_string(low) + " to " + std::to_string(high);
    set(static_cast<int32_t>(v));
    return std::string();
  };
}

OptionParser::ValueSetter Text(std::optional<std::string>* out) {
  return [out](const std::string& v) {
    *out = v;
    return std::string();
  };
}

OptionParser MakeParser(Options* o) {
  OptionParser parser("qv collect [OPTION...]", "qv collect");
  parser
      .Value("--protocol", "FTP|HTTP", "Protocol (an option given here is also stored)",
             [o](const std::string& v) {
               const std::string p = qv::text::AsciiUpper(v);
               if (p != "FTP" && p != "HTTP") return std::string("must be FTP or HTTP");
               o->protocol = p;
               return std::string();
             })
      .Value("--server", "HOST", "ConnectURL", Text(&o->server))
      .Value("--port", "N", "PortNumber", Number(0, 65535, [o](int32_t v) { o->port = v; }))
      .Value("--timeout", "SECONDS", "Timeout", Number(0, 65535, [o](int32_t v) { o->timeout = v; }))
      .Flag("--secure", "SecureSession: HTTPS (HTTP only)", [o] { o->secure = true; })
      .Flag("--no-secure", "plain HTTP", [o] { o->secure = false; })
      .Flag("--passive", "FTPPassiveMode: passive FTP data connections", [o] { o->passive = true; })
      .Flag("--active", "active FTP data connections", [o] { o->passive = false; })
      .Value("--proxy", "HOST[:PORT]", "ProxyHostName, ProxyPort (HTTP only)", Text(&o->proxy))
      .Value("--proxy-user", "USER", "ProxyUser; password from $QV_PROXY_PASSWORD",
             Text(&o->proxy_user))
      .Flag("--system-proxy", "http_proxy/https_proxy (ProxyType \"Same as Internet Explorer\")",
            [o] { o->proxy_mode = "system"; })
      .Flag("--no-proxy", "connect directly", [o] { o->proxy_mode = "none"; })
      .Value("--folder", "DIR", "WebSurveyResponseDownloadFolder", Text(&o->folder))
      .Value("--user", "USER", "FTP or HTTP user (FTP default: anonymous)", &o->user)
      .Value("--directory", "DIR", "FTP directory holding the .WSR files (default: the login one)",
             &o->directory)
      .Value("--survey", "NAME", "HTTP survey folder (required for HTTP)", &o->survey)
      .Value("--connections", "N",
             "FTP connections sharing the files (default " + std::to_string(kDefaultConnections) + ")",
             Number(1, kMaxConnections, [o](int32_t v) { o->connections = v; }))
      .Flag("--dry-run", "list what would be fetched, fetch nothing", &o->dry_run)
      .Flag("--quiet", "no progress and no summary; failures only", &o->quiet)
      .Value("--trace", "FILE", "write the protocol trace to FILE", &o->trace)
      .Refused("--password",
               "passwords are not taken from the command line: set QV_PASSWORD or answer the prompt")
      .Epilog(
          "Each setting comes from the Quorvel settings (qvhelper.PreferenceLoader) unless an\n"
          "option gives it. The password is read from $QV_PASSWORD, else asked for on a\n"
          "terminal. Over FTP every .WSR file of the directory is fetched into the folder\n"
          "and deleted on the server only once it is on disk. Exits 0 when everything was\n"
          "collected, 1 when anything failed, 2 for a mistake in the options.\n");
  return parser;
}

// Settings from PreferenceLoader, read late bound by property name.
class PreferenceSettings {
 public:
  PreferenceSettings() : loader_(qv::CreateObject("qvhelper.PreferenceLoader")) {}
  qv::Variant Get(const char* name) { return qv::Invoke(*loader_, name, qv::kPropertyGet); }
  void Set(const char* name, qv::Variant value) {
    qv::Invoke(*loader_, name, qv::kPropertyPut, {std::move(value)});
  }

 private:
  qv::ObjectPtr loader_;
};

// Common to both protocols: the server, port, timeout and folder.
struct Endpoint {
  std::string server, folder;
  int32_t port = 0, timeout = 0;
};

Endpoint ResolveEndpoint(const Options& o, PreferenceSettings& settings) {
  Endpoint e;
  e.server = o.server ? *o.server : settings.Get("ConnectURL").ToString();
  e.port = o.port ? *o.port : settings.Get("PortNumber").ToLong();
  e.timeout = o.timeout ? *o.timeout : settings.Get("Timeout").ToLong();
  e.folder = o.folder ? *o.folder : settings.Get("WebSurveyResponseDownloadFolder").ToString();
  return e;
}

// The FTP request from the options and settings; "" or what is wrong.
std::string ResolveFtp(const Options& o, PreferenceSettings& settings, const Endpoint& e,
                       FtpCollection* job) {
  job->server = e.server;
  job->port = e.port;
  job->timeout = e.timeout;
  job->folder = e.folder;
  job->passive = o.passive ? *o.passive : qv::IsTrue(settings.Get("FTPPassiveMode").ToBoolean());
  // Blanks around the directory are ignored, as qvFTP.GetFiles ignores them.
  job->directory = o.directory;
  job->directory.erase(0, job->directory.find_first_not_of(' '));
  job->directory.erase(job->directory.find_last_not_of(' ') + 1);
  job->connections = o.connections;
  job->trace = o.trace;
  if (o.user.empty()) {
    job->user = "anonymous";
    job->password = "collector@";
  } else {
    job->user = o.user;
    const auto password = ReadSecret("QV_PASSWORD", "FTP password for " + o.user + ": ");
    if (!password) return SecretMissing("QV_PASSWORD");
    job->password = *password;
  }
  return "";
}

std::string ResolveHttp(const Options& o, PreferenceSettings& settings, const Endpoint& e,
                        HttpCollection* job) {
  if (o.survey.empty()) return "--survey NAME is needed over HTTP";
  if (e.port > 32767 || e.timeout > 32767)
    return "over HTTP the port and the timeout must be 32767 or less";
  job->server = e.server;
  job->port = e.port;
  job->timeout = e.timeout;
  job->folder = e.folder;
  job->survey = o.survey;
  job->trace = o.trace;
  job->secure = o.secure ? *o.secure : qv::IsTrue(settings.Get("SecureSession").ToBoolean());
  if (o.proxy_mode == "system") {
    job->system_proxy = true;
  } else if (o.proxy) {
    job->proxy_host = *o.proxy;
    job->proxy_port = 80;
    const size_t colon = job->proxy_host.rfind(':');
    if (colon != std::string::npos && job->proxy_host.find(']') == std::string::npos) {
      char* end = nullptr;
      const std::string port = job->proxy_host.substr(colon + 1);
      const long v = std::strtol(port.c_str(), &end, 10);
      if (port.empty() || *end || v < 0 || v > 32767)
        return "--proxy HOST:PORT needs a port from 0 to 32767";
      job->proxy_port = static_cast<int32_t>(v);
      job->proxy_host.resize(colon);
    }
  } else if (o.proxy_mode != "none") {
    job->system_proxy = qv::text::AsciiEqualsIgnoreCase(settings.Get("ProxyType").ToString(),
                                                       "Same as Internet Explorer");
    job->proxy_host = settings.Get("ProxyHostName").ToString();
    job->proxy_port = settings.Get("ProxyPort").ToLong();
  }
  if (!job->system_proxy && !job->proxy_host.empty())
    job->proxy_user = o.proxy_user ? *o.proxy_user : settings.Get("ProxyUser").ToString();
  if (!job->proxy_user.empty()) {
    const char* env = std::getenv("QV_PROXY_PASSWORD");
    job->proxy_password = env ? env : settings.Get("ProxyPassword").ToString();
  }
  if (!o.user.empty()) {
    const auto password = ReadSecret("QV_PASSWORD", "HTTP password for " + o.user + ": ");
    if (!password) return SecretMissing("QV_PASSWORD");
    job->user = o.user;
    job->password = *password;
  }
  return "";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "qv collect: %s\n", message.c_str());
  return 1;
}

int ListOnly(const FtpCollection& job) {
  std::string error;
  const auto files = ListFtp(job, &error);
  if (!files) return Fail(error);
  int64_t bytes = 0;
  for (const ResponseFile& f : *files) {
    std::printf("would fetch %s", Printable(f.name).c_str());
    if (f.size >= 0) std::printf(" (%lld bytes)", static_cast<long long>(f.size));
    std::printf(" as %s\n", Printable(qv::text::AsciiUpper(f.name)).c_str());
    bytes += std::max<int64_t>(f.size, 0);
  }
  std::printf("would collect %zu response file%s (%lld bytes) from '%s' on %s into %s\n", files->size(),
              files->size() == 1 ? "" : "s", static_cast<long long>(bytes), job.directory.c_str(),
              job.server.c_str(), job.folder.c_str());
  return 0;
}

int Finish(const CollectResult& r, const std::string& folder, bool quiet,
           std::chrono::steady_clock::time_point start, ProgressDisplay& progress) {
  progress.Finish();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!quiet && (r.listed > 0 || r.stopped.empty()))
    std::printf("collected %d of %d response file%s (%lld bytes) into %s in %.2f s; %d failure%s\n",
                r.collected, r.listed, r.listed == 1 ? "" : "s", static_cast<long long>(r.bytes),
                folder.c_str(), seconds, r.failed, r.failed == 1 ? "" : "s");
  if (!r.stopped.empty()) Fail(r.stopped);
  return r.ok() ? 0 : 1;
}

}  // namespace

int Collect(const Args& args) {
  Options o;
  OptionParser parser = MakeParser(&o);
  if (const int rc = parser.ParseOrExit(args); rc >= 0) return rc;
  const auto start = std::chrono::steady_clock::now();
  try {
    PreferenceSettings settings;
    if (o.protocol && !o.dry_run) settings.Set("Protocol", *o.protocol);
    const std::string protocol = o.protocol ? *o.protocol : settings.Get("Protocol").ToString();
    const Endpoint endpoint = ResolveEndpoint(o, settings);
    if (!o.dry_run) {
      std::error_code ec;
      fs::create_directories(endpoint.folder, ec);
      if (!fs::is_directory(endpoint.folder))
        return Fail("cannot create the download folder " + endpoint.folder);
    }
    ProgressDisplay progress(ProgressDisplay::ModeFor(o.quiet, stderr));
    if (protocol == "FTP") {
      FtpCollection job;
      if (const std::string error = ResolveFtp(o, settings, endpoint, &job); !error.empty())
        return Fail(error);
      if (o.dry_run) return ListOnly(job);
      return Finish(CollectFtp(job, progress), job.folder, o.quiet, start, progress);
    }
    HttpCollection job;
    if (const std::string error = ResolveHttp(o, settings, endpoint, &job); !error.empty())
      return Fail(error);
    if (o.dry_run) {
      std::printf("would fetch survey '%s' from %s://%s:%d into %s\n", Printable(job.survey).c_str(),
                  job.secure ? "https" : "http", job.server.c_str(), job.port,
                  HttpTarget(job).c_str());
      return 0;
    }
    return Finish(CollectHttp(job, progress), job.folder, o.quiet, start, progress);
  } catch (const qv::Error& e) {
    PrintError("qv collect: ", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace qvhost
