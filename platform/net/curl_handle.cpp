#include "net/curl_handle.h"

#include <mutex>

namespace net {

bool EnsureCurl() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

CurlEasy NewEasy() {
  if (!EnsureCurl()) return nullptr;
  CurlEasy easy(curl_easy_init());
  if (!easy) return nullptr;
  curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 1L);
  return easy;
}

}  // namespace net
