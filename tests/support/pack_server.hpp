/*
 * Serves an index and archives from memory on a background thread, with faults chosen by the test.
 * Handlers copy what they need under mutex_, so serve() and set_mode() may be called while the
 * server runs and affect later requests only. The mode applies to archives; the index is answered
 * normally in every mode. Slow and stalled bodies wait on gate_ until fast_ is true, and nothing
 * sets fast_ back to false.
 */
#pragma once
// A pack server on 127.0.0.1 (index.json and <code>.tar.gz under /packs/) that can fail, cut a
// body short, or trickle it out until told to speed up.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace px::test {

class pack_server {
 public:
  // stall: half the body, then nothing until the server stops.
  enum class mode { normal, error_500, cut_short, slow, stall };

  pack_server() {
    srv_.Get("/packs/index.json", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(index_, "application/json");
    });
    srv_.Get(
        R"(/packs/([a-z]+)\.tar\.gz)", [this](const httplib::Request& req, httplib::Response& res) {
          std::string body;
          mode m;
          {
            // The lock covers just the copying; held while a body trickles out, it would block the
            // setters and other requests.
            std::lock_guard lock(mutex_);
            auto it = files_.find(req.matches[1]);
            if (it == files_.end()) {
              res.status = 404;
              return;
            }
            body = it->second;
            m = mode_;
          }
          if (m == mode::error_500) {
            res.status = 500;
            return;
          }
          // httplib calls this again and again with the offset reached so far. The announced
          // length is always the full size, so a body ended by returning false reaches the client
          // as incomplete.
          res.set_content_provider(body.size(), "application/octet-stream",
                                   [this, body, m](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (m == mode::cut_short && offset >= body.size() / 2)
                                       return false;
                                     // Unlike cut_short, the connection stays open and silent
                                     // after the first half. Once fast_ is set it is dropped, and
                                     // the second half is never sent.
                                     if (m == mode::stall && offset >= body.size() / 2) {
                                       std::unique_lock lock(mutex_);
                                       gate_.wait(lock, [this] { return fast_.load(); });
                                       return false;
                                     }
                                     // Slow sends 512 bytes a call, so 1300 go as 512, 512 and
                                     // 276. For cut_short and stall the piece ends at the middle:
                                     // of 1000 bytes the first call sends 500, and the next finds
                                     // offset 500 and stops.
                                     std::size_t n = m == mode::slow ? 512 : body.size() - offset;
                                     n = std::min(n, body.size() - offset);
                                     if (m == mode::cut_short || m == mode::stall)
                                       n = std::min(n, body.size() / 2 - offset);
                                     if (m == mode::slow)
                                       std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                     // Up to 20 ms on top of the fixed 10, so 100 pieces take
                                     // about 3 seconds. After speed_up() only the 10 ms remain.
                                     if (m == mode::slow && !fast_.load()) {
                                       std::unique_lock lock(mutex_);
                                       gate_.wait_for(lock, std::chrono::milliseconds(20),
                                                      [this] { return fast_.load(); });
                                     }
                                     sink.write(body.data() + offset, n);
                                     return true;
                                   });
        });
    srv_.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests_; });
    // The system picks a free port, so servers in parallel test runs do not collide.
    port_ = srv_.bind_to_any_port("127.0.0.1");
    // Listening blocks, hence the thread. The constructor returns only once the server is running,
    // so a test can connect at once.
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~pack_server() { stop(); }

  // The flag is set before the notify because a woken wait tests it and would sleep again if it
  // were false. A second call, as from the destructor after a test's own stop(), finds no thread
  // to join.
  void stop() {
    fast_ = true;
    gate_.notify_all();
    srv_.stop();
    if (thread_.joinable()) thread_.join();
  }
  void serve(std::string index, std::map<std::string, std::string> files) {
    std::lock_guard lock(mutex_);
    index_ = std::move(index);
    files_ = std::move(files);
  }
  void set_mode(mode m) {
    std::lock_guard lock(mutex_);
    mode_ = m;
  }
  void speed_up() {
    fast_ = true;
    gate_.notify_all();
  }
  // Requests answered so far, of any kind.
  int requests() const { return requests_.load(); }
  // Ends in a slash, so a file name can be appended directly.
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/packs/"; }

 private:
  httplib::Server srv_;
  std::thread thread_;
  int port_ = 0;
  // Guards index_, files_ and mode_, and is the mutex gate_ waits with.
  std::mutex mutex_;
  std::condition_variable gate_;
  std::atomic<bool> fast_{false};
  std::atomic<int> requests_{0};
  std::string index_ = "{\"packs\":[]}";
  std::map<std::string, std::string> files_;
  mode mode_ = mode::normal;
};

}  // namespace px::test
