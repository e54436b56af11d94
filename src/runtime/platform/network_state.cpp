#include "runtime/platform/network_state.hpp"

#include <curl/curl.h>

#include <memory>

namespace px {

bool host_answers(const std::string& url, std::chrono::milliseconds timeout) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return false;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  return curl_easy_perform(c) == CURLE_OK;
}

network_state::network_state(const std::string& forced, const std::string& base_url,
                             std::chrono::milliseconds period) {
  if (forced == "on" || forced == "off") {
    online_ = forced == "on";
    return;
  }
  if (base_url.rfind("http://", 0) != 0 && base_url.rfind("https://", 0) != 0) {
    online_ = true;  // the packs come from this machine
    return;
  }
  // The first answer is awaited briefly so that the first screen sees a real value.
  online_ = host_answers(base_url, std::chrono::milliseconds(1500));
  start([base_url] { return host_answers(base_url, std::chrono::milliseconds(3000)); }, period);
}

network_state::network_state(probe_fn probe, std::chrono::milliseconds period) {
  online_ = probe();
  start(std::move(probe), period);
}

void network_state::start(probe_fn probe, std::chrono::milliseconds period) {
  thread_ = std::thread([this, probe = std::move(probe), period] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period, [this] { return stop_; })) {
      lock.unlock();
      bool up = probe();
      online_ = up;
      lock.lock();
    }
  });
}

network_state::~network_state() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

}  // namespace px
