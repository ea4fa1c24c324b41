#include "net/http.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "fs/atomic_file.h"
#include "net/curl_handle.h"
#include "net/handle_table.h"
#include "net/trace.h"
#include "net/url.h"

namespace net {

namespace {

constexpr long kDefaultTimeout = 60;
// Where Debian keeps the system's trusted certificates, one file per CA.
constexpr const char* kSystemCaPath = "/etc/ssl/certs";

std::atomic<bool> g_init_fails{false};

struct HttpSettings {
  std::string host;
  long port = 0;
  long timeout = kDefaultTimeout;
  bool secure = false;
  int32_t proxy_type = kHttpProxyNone;
  std::string proxy_host;
  long proxy_port = 0;
  std::optional<std::string> proxy_user, proxy_password;
  bool basic_auth = false;
  std::string user, password;
};

HandleTable<HttpSettings>& Handles() {
  static HandleTable<HttpSettings> table;
  return table;
}

std::string BaseUrl(const HttpSettings& s) {
  return std::string(s.secure ? "https://" : "http://") + HostForUrl(s.host) + ":" +
         std::to_string(s.port);
}

void Configure(CURL* c, const HttpSettings& s) {
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.timeout);
  // A transfer that stalls for the whole timeout is abandoned; a slow but
  // moving one may take as long as it needs.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, s.timeout);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* bundle = std::getenv("QV_CA_BUNDLE"); bundle && *bundle) {
    // Both are loaded: the extra bundle adds to the system store.
    curl_easy_setopt(c, CURLOPT_CAINFO, bundle);
    curl_easy_setopt(c, CURLOPT_CAPATH, kSystemCaPath);
  }
  switch (s.proxy_type) {
    case kHttpProxyStandard:
    case kHttpProxySecure: {
      const std::string proxy = "http://" + HostForUrl(s.proxy_host) + ":" + std::to_string(s.proxy_port);
      curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
      // The given proxy is used for every host: no_proxy does not apply.
      curl_easy_setopt(c, CURLOPT_NOPROXY, "");
      curl_easy_setopt(c, CURLOPT_HTTPPROXYTUNNEL, s.proxy_type == kHttpProxySecure ? 1L : 0L);
      if (s.proxy_user || s.proxy_password) {
        curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, s.proxy_user ? s.proxy_user->c_str() : "");
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, s.proxy_password ? s.proxy_password->c_str() : "");
      }
      break;
    }
    case kHttpProxySystem:
      break;  // libcurl reads the proxy environment variables itself
    default:
      curl_easy_setopt(c, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
      break;
  }
  if (s.basic_auth) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
  }
}

// Checks and completes the settings; false when they cannot work.
bool Prepare(HttpSettings* s, int32_t port, int32_t timeout, int32_t options) {
  if (!ValidHost(s->host) || port < 0 || port > 65535) return false;
  s->secure = (options & kHttpOptionSecure) != 0;
  s->port = port != 0 ? port : (s->secure ? 443 : 80);
  s->timeout = timeout > 0 ? timeout : kDefaultTimeout;
  return true;
}

// The bytes that pass unencoded into a request line besides the unreserved
// ones: the reserved characters (the caller's), and "%" for escapes it made.
constexpr std::string_view kResourceKeep = "!$%&'()*+,/:;=?@[]";

// A handle set up for one request of `resource` with the settings `s`.
CurlEasy NewRequest(const HttpSettings& s, const std::string& resource, trace::Writer* trace) {
  CurlEasy easy = NewEasy();
  if (!easy) return nullptr;
  Configure(easy.get(), s);
  trace->Attach(easy.get());
  const std::string url = BaseUrl(s) + EncodeResource(resource);
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  return easy;
}

int32_t OpenTested(std::unique_ptr<HttpSettings> s) {
  trace::Writer trace;
  CurlEasy easy = NewRequest(*s, "/", &trace);
  if (!easy) return kHttpError;
  // Connect (through the proxy, with the TLS handshake when secure), then
  // stop: the test makes no request of the server.
  curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
  if (trace.Perform(easy.get()) != CURLE_OK) return kHttpError;
  trace.Write('*', "connected to " + BaseUrl(*s) + "/");
  return Handles().Add(std::move(s));
}

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

bool Succeeded(CURL* c, CURLcode rc) {
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return rc == CURLE_OK && status >= 200 && status < 300;
}

}  // namespace

std::string EncodeResource(const std::string& resource) {
  const std::string encoded = PercentEncode(resource, kResourceKeep);
  return encoded.empty() || encoded.front() != '/' ? "/" + encoded : encoded;
}

namespace testing {
void SetInitializeFails(bool fails) { g_init_fails = fails; }
bool InitializeFails() { return g_init_fails; }
}  // namespace testing

int HttpInitialize() { return !g_init_fails && EnsureCurl() ? 1 : 0; }

void HttpUninitialize() {}

int32_t HttpConnect(const std::string& host, int32_t port, int32_t timeout, int32_t options,
                    int32_t /*version*/) {
  auto s = std::make_unique<HttpSettings>();
  s->host = host;
  if (!Prepare(s.get(), port, timeout, options)) return kHttpError;
  return OpenTested(std::move(s));
}

int32_t HttpProxyConnect(int32_t proxy_type, const std::string& proxy_host, int32_t proxy_port,
                         const std::optional<std::string>& proxy_user,
                         const std::optional<std::string>& proxy_password, const std::string& host,
                         int32_t port, int32_t timeout, int32_t options, int32_t /*version*/) {
  auto s = std::make_unique<HttpSettings>();
  s->host = host;
  if (!Prepare(s.get(), port, timeout, options)) return kHttpError;
  s->proxy_type = proxy_type;
  switch (proxy_type) {
    case kHttpProxyNone:
    case kHttpProxySystem:
      break;
    case kHttpProxyStandard:
    case kHttpProxySecure:
      if (!ValidHost(proxy_host) || proxy_port < 0 || proxy_port > 65535) return kHttpError;
      s->proxy_host = proxy_host;
      s->proxy_port = proxy_port != 0 ? proxy_port : 80;
      s->proxy_user = proxy_user;
      s->proxy_password = proxy_password;
      break;
    default:
      return kHttpError;
  }
  return OpenTested(std::move(s));
}

int32_t HttpAuthenticate(int32_t handle, int32_t scheme, const std::string& user,
                         const std::string& password) {
  HttpSettings* s = Handles().Find(handle);
  if (!s || scheme != kHttpAuthBasic) return kHttpError;
  s->basic_auth = true;
  s->user = user;
  s->password = password;
  return 0;
}

int32_t HttpGetFile(int32_t handle, const std::string& local_file, const std::string& resource,
                    int32_t offset, int32_t options) {
  HttpSettings* s = Handles().Find(handle);
  if (!s || offset != 0 || options != 0) return kHttpError;
  files::AtomicFile out;
  if (!out.Open(local_file).ok()) return kHttpError;
  trace::Writer trace;
  CurlEasy easy = NewRequest(*s, resource, &trace);
  if (!easy) return kHttpError;
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &WriteToAtomicFile);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &out);
  const CURLcode rc = trace.Perform(easy.get());
  if (!Succeeded(easy.get(), rc) || !out.Commit().ok()) return kHttpError;
  return 0;
}

int32_t HttpPostFile(int32_t handle, const std::string& local_file, const std::string& resource,
                     const std::string& field, int32_t offset, int32_t options) {
  HttpSettings* s = Handles().Find(handle);
  if (!s || offset != 0 || options != 0 || field.empty()) return kHttpError;
  struct stat st;
  if (stat(local_file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      access(local_file.c_str(), R_OK) != 0)
    return kHttpError;
  trace::Writer trace;
  CurlEasy easy = NewRequest(*s, resource, &trace);
  if (!easy) return kHttpError;
  CurlMime mime(curl_mime_init(easy.get()));
  curl_mimepart* part = curl_mime_addpart(mime.get());
  curl_mime_name(part, field.c_str());
  // Streams the file from disk; the part's file name is its base name.
  if (curl_mime_filedata(part, local_file.c_str()) != CURLE_OK) return kHttpError;
  curl_easy_setopt(easy.get(), CURLOPT_MIMEPOST, mime.get());
  // Send the body at once instead of waiting for a "100 Continue" that
  // many servers never send.
  CurlSlist headers(curl_slist_append(nullptr, "Expect:"));
  curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Discard);
  const CURLcode rc = trace.Perform(easy.get());
  return Succeeded(easy.get(), rc) ? 0 : kHttpError;
}

void HttpDisconnect(int32_t handle) { Handles().Remove(handle); }

bool HttpEnableTrace(const std::string& trace_file, int32_t flags) {
  return trace::Enable(trace_file, flags);
}

void HttpDisableTrace() { trace::Disable(); }

}  // namespace net
