/*
 * Keeps one atomic online flag up to date from a background thread that repeats a probe after each
 * period. A constructor either fixes the flag for good or runs a first probe itself and then calls
 * start(). The mutex and condition variable serve only the waiting and the shutdown; readers of
 * the flag never touch them.
 */
#include "runtime/platform/network_state.hpp"

#include <curl/curl.h>

#include <memory>

#include "runtime/platform/curl_global.hpp"

namespace px {

bool host_answers(const std::string& url, std::chrono::milliseconds timeout,
                  const std::atomic<bool>* stop) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                              curl_multi_cleanup);
  if (!curl || !multi) return false;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // curl stops once connected, so no request is sent and the HTTP status plays no part.
  curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_multi_add_handle(multi.get(), c);
  // Polled in short steps so that shutting down never waits for a slow resolver.
  int running = 1;
  while (running) {
    if (stop && stop->load()) break;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
  }
  // Stays false when the loop was cut short, since no finished transfer is reported then.
  bool ok = false;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
    if (msg->msg == CURLMSG_DONE) ok = msg->data.result == CURLE_OK;
  }
  curl_multi_remove_handle(multi.get(), c);
  return ok;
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
  ensure_curl_global();
  // The first answer is awaited briefly so that the first screen sees a real value.
  online_ = host_answers(base_url, std::chrono::milliseconds(1500));
  start([this,
         base_url] { return host_answers(base_url, std::chrono::milliseconds(3000), &stopping_); },
        period);
}

network_state::network_state(probe_fn probe, std::chrono::milliseconds period) {
  online_ = probe();
  start(std::move(probe), period);
}

void network_state::start(probe_fn probe, std::chrono::milliseconds period) {
  thread_ = std::thread([this, probe = std::move(probe), period] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period, [this] { return stop_; })) {
      // The probe runs unlocked so that the destructor can take the mutex and raise stopping_
      // while a probe is still under way.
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
    // Set under the mutex so that the thread cannot miss the wake-up between checking stop_ and
    // going to sleep.
    stop_ = true;
  }
  // Ends a running host_answers() at its next check, after a poll of at most 50 ms; a probe passed
  // in by the caller does not see this flag and is waited for.
  stopping_ = true;
  wake_.notify_all();
  // There is no thread to join when the state was fixed in the constructor.
  if (thread_.joinable()) thread_.join();
}

}  // namespace px
