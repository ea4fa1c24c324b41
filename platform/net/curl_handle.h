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
struct CurlMultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct CurlMimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

// Runs curl_global_init once per process; true when libcurl is usable.
// libcurl is never torn down again: other objects of the process may still
// use it, and it holds no per-object state worth releasing.
bool EnsureCurl();

// A new easy handle with the settings every transfer shares (no signals,
// no progress meter), or nullptr when libcurl cannot make one.
CurlEasy NewEasy();

// Runs the transfer set up on `easy` to its end through `multi` (which
// keeps the connections for the next transfer; nullptr: a private one that
// closes them). This replaces curl_easy_perform, whose loop can sit idle for
// up to a second between the steps of an FTP transfer (after EPSV/PASV) in
// the libcurl of Debian 12: here an idle wait lasts a few milliseconds.
CURLcode Perform(CURL* easy, CURLM* multi);

// libcurl write callback appending to the files::AtomicFile passed as
// CURLOPT_WRITEDATA; a failed write stops the transfer.
size_t WriteToAtomicFile(char* data, size_t size, size_t n, void* file);

}  // namespace net
