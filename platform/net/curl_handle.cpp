#include "net/curl_handle.h"

#include "fs/atomic_file.h"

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

CURLcode Perform(CURL* easy, CURLM* multi) {
  CurlMulti own;
  if (!multi) {
    own.reset(curl_multi_init());
    multi = own.get();
    if (!multi) return CURLE_OUT_OF_MEMORY;
  }
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (!running) break;
    long timeout = -1;
    curl_multi_timeout(multi, &timeout);
    // libcurl sometimes has neither a socket nor a timer to wait for while
    // it moves to the next step; never wait long for nothing.
    constexpr long kMaxIdleMs = 2;
    if (timeout < 0 || timeout > kMaxIdleMs) timeout = kMaxIdleMs;
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(timeout), nullptr);
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
  }
  curl_multi_remove_handle(multi, easy);
  return result;
}

size_t WriteToAtomicFile(char* data, size_t size, size_t n, void* file) {
  return static_cast<files::AtomicFile*>(file)->Write(data, size * n).ok() ? size * n : 0;
}

}  // namespace net
