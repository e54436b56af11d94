/*
 * Guards curl_global_init with a once_flag; concurrent callers wait for the first.
 */
#include "runtime/platform/curl_global.hpp"

#include <curl/curl.h>

#include <mutex>

namespace px {

void ensure_curl_global() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace px
