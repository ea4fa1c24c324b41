// qv collect: brings the web survey responses home.
//
// Reads the web-response settings through qvhelper.PreferenceLoader, lets
// command-line options override each, and then either (FTP) connects, lists
// the response directory and fetches every .WSR file into the download
// folder, each deleted on the server only once it is safely on disk; or
// (HTTP) asks the response script for the survey folder's responses.
// Passwords come from $QV_PASSWORD / $QV_PROXY_PASSWORD or a prompt, never
// from the command line.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "commands.h"
#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/text.h"
#include "qvsocket/qvftp.h"
#include "qvsocket/qvhttp.h"

namespace qvhost {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: qv collect [OPTION...]\n"
    "Fetches the web survey responses. Each setting comes from the Quorvel\n"
    "settings (qvhelper.PreferenceLoader) unless an option gives it:\n"
    "  --protocol FTP|HTTP    Protocol\n"
    "  --server HOST          ConnectURL\n"
    "  --port N               PortNumber\n"
    "  --timeout SECONDS      Timeout\n"
    "  --secure | --no-secure SecureSession (HTTPS; HTTP only)\n"
    "  --passive | --active   FTPPassiveMode (FTP data connections)\n"
    "  --proxy HOST[:PORT]    ProxyHostName, ProxyPort (HTTP only)\n"
    "  --proxy-user USER      ProxyUser; password from $QV_PROXY_PASSWORD\n"
    "  --system-proxy         use http_proxy/https_proxy (ProxyType\n"
    "                         \"Same as Internet Explorer\")\n"
    "  --no-proxy             connect directly\n"
    "  --folder DIR           WebSurveyResponseDownloadFolder\n"
    "and, with no setting behind them:\n"
    "  --user USER            FTP or HTTP user (FTP default: anonymous)\n"
    "  --directory DIR        FTP directory holding the .WSR files (default:\n"
    "                         the login directory)\n"
    "  --survey NAME          HTTP survey folder (required for HTTP)\n"
    "  --trace FILE           write the protocol trace to FILE\n"
    "The password is read from $QV_PASSWORD, else asked for on a terminal.\n";

struct Options {
  std::map<std::string, std::string> values;  // option name -> value
  std::optional<bool> secure, passive;
  std::optional<std::string> proxy_mode;  // "system" or "none"
};

// Flags without a value.
bool ParseFlag(const std::string& arg, Options* o) {
  if (arg == "--secure" || arg == "--no-secure") o->secure = arg == "--secure";
  else if (arg == "--passive" || arg == "--active") o->passive = arg == "--passive";
  else if (arg == "--system-proxy") o->proxy_mode = "system";
  else if (arg == "--no-proxy") o->proxy_mode = "none";
  else return false;
  return true;
}

bool ParseOptions(const Args& args, Options* o, std::string* error) {
  static const char* const kValued[] = {"--protocol", "--server", "--port",   "--timeout",
                                        "--proxy",    "--proxy-user", "--folder", "--user",
                                        "--directory", "--survey", "--trace"};
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    if (ParseFlag(arg, o)) continue;
    if (arg == "--password" || arg.rfind("--password=", 0) == 0) {
      *error = "passwords are not taken from the command line: set QV_PASSWORD or answer the prompt";
      return false;
    }
    const size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    bool known = false;
    for (const char* name : kValued) known = known || arg == name;
    if (!known) {
      *error = "unknown option '" + args[i] + "'";
      return false;
    }
    if (eq == std::string::npos) {
      if (i + 1 >= args.size()) {
        *error = "option " + arg + " needs a value";
        return false;
      }
      value = args[++i];
    }
    o->values[arg.substr(2)] = value;
  }
  return true;
}

std::optional<int32_t> ToInt(const std::string& text) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < 0 || v > 65535) return std::nullopt;
  return static_cast<int32_t>(v);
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

// Sizes of the regular files in `dir`, to count what a collection added.
std::map<std::string, uintmax_t> Sizes(const std::string& dir) {
  std::map<std::string, uintmax_t> sizes;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file(ec)) sizes[e.path().filename()] = e.file_size(ec);
  }
  return sizes;
}

uintmax_t BytesAdded(const std::map<std::string, uintmax_t>& before, const std::string& dir) {
  uintmax_t bytes = 0;
  for (const auto& [name, size] : Sizes(dir)) {
    auto it = before.find(name);
    if (it == before.end() || it->second != size) bytes += size;
  }
  return bytes;
}

class Progress {
 public:
  explicit Progress(int total) : total_(total), tty_(isatty(STDERR_FILENO)) {}
  void Step(int done, const std::string& what, bool ok) {
    if (tty_) {
      constexpr int kWidth = 30;
      const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
      std::fprintf(stderr, "\r[%s%s] %d/%d %s", std::string(static_cast<size_t>(filled), '#').c_str(),
                   std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, total_,
                   ok ? "" : "(failed)");
      if (done == total_) std::fprintf(stderr, "\n");
    } else {
      std::fprintf(stderr, "%s %d/%d %s\n", ok ? "fetched" : "FAILED ", done, total_, what.c_str());
    }
  }

 private:
  int total_;
  bool tty_;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "qv collect: %s\n", message.c_str());
  return 1;
}

void Summary(int files, int total, uintmax_t bytes, double seconds, int failures,
             const std::string& folder) {
  std::printf("collected %d of %d response file%s (%ju bytes) into %s in %.2f s; %d failure%s\n",
              files, total, total == 1 ? "" : "s", bytes, folder.c_str(), seconds, failures,
              failures == 1 ? "" : "s");
}

}  // namespace

int Collect(const Args& args) {
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    std::printf("%s", kUsage);
    return 0;
  }
  Options o;
  std::string error;
  if (!ParseOptions(args, &o, &error)) {
    std::fprintf(stderr, "qv collect: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  try {
    PreferenceSettings settings;
    // The protocol decides which of the protocol-dependent settings are read.
    if (o.values.count("protocol")) {
      const std::string p = qv::text::AsciiUpper(o.values["protocol"]);
      if (p != "FTP" && p != "HTTP") return Fail("--protocol must be FTP or HTTP");
      settings.Set("Protocol", p);
    }
    const std::string protocol = settings.Get("Protocol").ToString();
    const std::string server =
        o.values.count("server") ? o.values["server"] : settings.Get("ConnectURL").ToString();
    int32_t port = settings.Get("PortNumber").ToLong();
    int32_t timeout = settings.Get("Timeout").ToLong();
    for (auto [name, target] : {std::pair{"port", &port}, std::pair{"timeout", &timeout}}) {
      if (!o.values.count(name)) continue;
      const auto v = ToInt(o.values[name]);
      if (!v) return Fail(std::string("--") + name + " needs a number from 0 to 65535");
      *target = *v;
    }
    const std::string folder = o.values.count("folder")
                                   ? o.values["folder"]
                                   : settings.Get("WebSurveyResponseDownloadFolder").ToString();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) return Fail("cannot create the download folder " + folder);
    const std::string user = o.values.count("user") ? o.values["user"] : "";

    if (protocol == "FTP") {
      const bool passive = o.passive ? *o.passive : qv::IsTrue(settings.Get("FTPPassiveMode").ToBoolean());
      const auto password =
          user.empty() ? std::optional<std::string>("collector@")
                       : ReadSecret("QV_PASSWORD", "FTP password for " + user + ": ");
      if (!password) return Fail(SecretMissing("QV_PASSWORD"));
      auto ftp = qv::CreateObject<qvsocket::_qvFTP>("qvsocket.qvFTP");
      if (o.values.count("trace")) ftp->EnableTrace(qv::Variant(o.values["trace"]));
      const int32_t handle = ftp->Connect(server, port, timeout, user.empty() ? "anonymous" : user,
                                          *password, "", qv::ToBool(passive));
      if (handle == -1)
        return Fail("cannot connect to FTP server " + server + " port " + std::to_string(port) +
                    " or log in as " + (user.empty() ? "anonymous" : user));
      const std::string directory = o.values.count("directory") ? o.values["directory"] : "";
      const int32_t count = ftp->GetFiles(directory);
      if (count < 0) {
        ftp->Disconnect(handle);
        return Fail("cannot list the response directory '" + directory + "' on " + server);
      }
      const auto before = Sizes(folder);
      Progress progress(count);
      int failures = 0;
      for (int32_t i = 1; i <= count; ++i) {
        const bool ok = ftp->GetWSRFile(folder, i) >= 0;
        failures += ok ? 0 : 1;
        progress.Step(i, "response " + std::to_string(i), ok);
      }
      ftp->Disconnect(handle);
      Summary(count - failures, count, BytesAdded(before, folder), seconds(), failures, folder);
      return failures == 0 ? 0 : 1;
    }

    // HTTP: one request for the survey folder's responses.
    if (!o.values.count("survey")) return Fail("--survey NAME is needed over HTTP");
    if (port > 32767 || timeout > 32767)
      return Fail("over HTTP the port and the timeout must be 32767 or less");
    const bool secure = o.secure ? *o.secure : qv::IsTrue(settings.Get("SecureSession").ToBoolean());
    std::string proxy_host, proxy_user;
    int32_t proxy_port = 0;
    bool system_proxy = false;
    if (o.proxy_mode == "system") {
      system_proxy = true;
    } else if (o.values.count("proxy")) {
      proxy_host = o.values["proxy"];
      const size_t colon = proxy_host.rfind(':');
      proxy_port = 80;
      if (colon != std::string::npos && proxy_host.find(']') == std::string::npos) {
        const auto v = ToInt(proxy_host.substr(colon + 1));
        if (!v || *v > 32767) return Fail("--proxy HOST:PORT needs a port from 0 to 32767");
        proxy_port = *v;
        proxy_host.resize(colon);
      }
    } else if (o.proxy_mode != "none") {
      system_proxy = qv::text::AsciiEqualsIgnoreCase(settings.Get("ProxyType").ToString(),
                                                    "Same as Internet Explorer");
      proxy_host = settings.Get("ProxyHostName").ToString();
      proxy_port = settings.Get("ProxyPort").ToLong();
    }
    if (!system_proxy && !proxy_host.empty())
      proxy_user = o.values.count("proxy-user") ? o.values["proxy-user"]
                                                : settings.Get("ProxyUser").ToString();
    const char* env_proxy_password = std::getenv("QV_PROXY_PASSWORD");
    const std::string proxy_password =
        proxy_user.empty() ? ""
                           : (env_proxy_password ? env_proxy_password
                                                 : settings.Get("ProxyPassword").ToString());
    const auto password =
        user.empty() ? std::optional<std::string>("")
                     : ReadSecret("QV_PASSWORD", "HTTP password for " + user + ": ");
    if (!password) return Fail(SecretMissing("QV_PASSWORD"));
    auto http = qv::CreateObject<qvsocket::_qvHTTP>("qvsocket.qvHTTP");
    if (o.values.count("trace")) http->EnableTrace(o.values["trace"]);
    if (http->SetConnection(server, static_cast<int16_t>(port), static_cast<int16_t>(timeout),
                            proxy_host, static_cast<int16_t>(std::min(proxy_port, 32767)), proxy_user,
                            proxy_password, qv::ToBool(secure), qv::ToBool(system_proxy), user,
                            *password) < 1)
      return Fail("cannot connect to " + std::string(secure ? "https" : "http") + " server " +
                  server + " port " + std::to_string(port));
    std::string survey = o.values["survey"];
    std::string file_name = survey;
    for (char& c : file_name)
      if (c == '/' || c == '\\') c = '_';
    const std::string target = folder + "/" + file_name + ".responses.txt";
    const auto before = Sizes(folder);
    Progress progress(1);
    const bool ok = http->GetFiles(survey, target) == 0;
    progress.Step(1, target, ok);
    Summary(ok ? 1 : 0, 1, ok ? BytesAdded(before, folder) : 0, seconds(), ok ? 0 : 1, folder);
    if (!ok) return Fail("the server gave no responses for survey '" + survey + "'");
    return 0;
  } catch (const qv::Error& e) {
    PrintError("qv collect: ", e.number(), e.source(), e.description());
    return 1;
  }
}

}  // namespace qvhost
