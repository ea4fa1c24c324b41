// RAII owners for libcurl's handles and the one-time global setup.
#pragma once

#include <curl/curl.h>

#include <memory>

namespace net {

struct CurlEasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlSlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct CurlMimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeDeleter>;

// Runs curl_global_init once per process; true when libcurl is usable.
// libcurl is never torn down again: other objects of the process may still
// use it, and it holds no per-object state worth releasing.
bool EnsureCurl();

// A new easy handle with the settings every transfer shares (no signals,
// no progress meter), or nullptr when libcurl cannot make one.
CurlEasy NewEasy();

}  // namespace net
