#pragma once
// Whether the network is up. Forced by --network (then nothing is ever probed), or found by
// asking whether the pack server's host answers; the services give a local file:// source a
// probe of its own (is its list readable). The probe runs on its own thread so the frame loop
// never waits for a slow resolver.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace px {

class network_state {
 public:
  using probe_fn = std::function<bool()>;

  // forced: "on", "off", or "" to probe base_url's host every period.
  network_state(const std::string& forced, const std::string& base_url,
                std::chrono::milliseconds period = std::chrono::seconds(5));
  // For tests: a probe of their own.
  network_state(probe_fn probe, std::chrono::milliseconds period);
  ~network_state();
  network_state(const network_state&) = delete;
  network_state& operator=(const network_state&) = delete;

  bool online() const { return online_.load(); }

 private:
  void start(probe_fn probe, std::chrono::milliseconds period);

  std::atomic<bool> online_{true};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> stopping_{false};  // cuts a probe under way short
  std::thread thread_;
};

// True when a TCP connection to the host of an http(s) address opens within the timeout.
bool host_answers(const std::string& url, std::chrono::milliseconds timeout,
                  const std::atomic<bool>* stop = nullptr);

}  // namespace px
