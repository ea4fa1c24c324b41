// The HTTP handle API of the transfer layer, on libcurl.
//
// A handle stands for one set of connection settings that has passed a real
// connection test: HttpConnect and HttpProxyConnect open a connection (TCP,
// through the proxy when one is given, and TLS when the secure option is
// set), close it again, and hand out a handle of 1 or more; -1 when the
// server or proxy cannot be reached within the timeout. Each transfer on the
// handle then opens its own connection with those settings, makes one
// request and closes it.
//
// TLS certificates are verified, host name included, against the system's
// certificate store; the file named by $QV_CA_BUNDLE (PEM certificates) is
// trusted in addition, for servers with a private certificate authority.
//
// Results: 0 for a good transfer, -1 for any failure (bad handle, no
// connection, HTTP status other than 2xx, missing local file, write error).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/url.h"

namespace net {

inline constexpr int32_t kHttpOptionSecure = 0x1000;  // connect with TLS
inline constexpr int32_t kHttpVersion11 = 0x10000;    // HTTP/1.1
inline constexpr int32_t kHttpAuthBasic = 1;
inline constexpr int32_t kHttpError = -1;

enum HttpProxyType : int32_t {
  kHttpProxyNone = 0,
  kHttpProxyStandard = 1,  // requests go to the proxy
  kHttpProxySecure = 2,    // a tunnel through the proxy (CONNECT)
  // The system's proxy settings: on Linux the http_proxy, https_proxy,
  // all_proxy and no_proxy environment variables, read at each connection.
  kHttpProxySystem = 3,
};

// Prepares the library for one more user; nonzero on success, 0 when the
// HTTP library cannot be used. Pair each call with HttpUninitialize.
int HttpInitialize();
void HttpUninitialize();

// Port 0 means the scheme's default port (80, or 443 when secure); a port
// outside 0..65535 fails. A timeout of 0 or less means 60 seconds. With
// proxy type 0 the proxy environment variables are ignored.
int32_t HttpConnect(const std::string& host, int32_t port, int32_t timeout, int32_t options,
                    int32_t version);
// An absent proxy user or password sends no proxy credentials.
int32_t HttpProxyConnect(int32_t proxy_type, const std::string& proxy_host, int32_t proxy_port,
                         const std::optional<std::string>& proxy_user,
                         const std::optional<std::string>& proxy_password, const std::string& host,
                         int32_t port, int32_t timeout, int32_t options, int32_t version);

// Sends basic credentials with every request of the handle. 0, or -1 for a
// bad handle or an unknown scheme.
int32_t HttpAuthenticate(int32_t handle, int32_t scheme, const std::string& user,
                         const std::string& password);

// Downloads `resource` (a server path with optional query, "/a/b?x=1") into
// `local_file`, which is replaced only when the whole body has arrived.
// `offset` and `options` must be 0.
int32_t HttpGetFile(int32_t handle, const std::string& local_file, const std::string& resource,
                    int32_t offset, int32_t options);

// Posts `local_file` to `resource` as multipart/form-data, the file in the
// form field `field` under its base name. The reply body is discarded.
int32_t HttpPostFile(int32_t handle, const std::string& local_file, const std::string& resource,
                     const std::string& field, int32_t offset, int32_t options);

void HttpDisconnect(int32_t handle);

// Process-wide protocol trace (see trace.h). EnableTrace returns false when
// the trace file cannot be written.
bool HttpEnableTrace(const std::string& trace_file, int32_t flags);
void HttpDisableTrace();

// The resource as it goes into the request line: a leading "/" added when
// missing, and bytes that may not appear in a URL (controls, blanks,
// non-ASCII, "#", quotes and the like) percent-encoded. Reserved characters
// such as "?", "&", "=" and "%" pass unchanged: they belong to the caller.
std::string EncodeResource(const std::string& resource);

namespace testing {
// Makes HttpInitialize (and FtpInitialize) report failure, to exercise the
// callers' warning paths.
void SetInitializeFails(bool fails);
bool InitializeFails();
}  // namespace testing

}  // namespace net
