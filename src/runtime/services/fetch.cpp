/*
 * Streams the body of a file or HTTP address to a receiver, chunk by chunk, and reports success,
 * failure or cancellation. fetch_url picks the reader by the start of the address; both readers
 * enforce the same byte cap and poll the same cancel flag between steps. Chunks reach the receiver
 * before the outcome is known, so what it has collected counts only when the result is ok. The
 * address helpers convert between local paths and percent-encoded file addresses.
 */
#include "runtime/services/fetch.hpp"

#include <algorithm>
#include <limits>

#include <curl/curl.h>

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "runtime/platform/bounded_read.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool cancelled(const fetch_options& o) {
  return o.cancel && o.cancel->load();
}

// Reads in blocks of up to 64 KiB. The open is given no real size limit, so the cap is applied to
// the running total in the loop.
fetch_result fetch_file(const fs::path& path, const fetch_options& opts, const chunk_sink& sink,
                        std::string& error) {
  std::string why;
  bool missing = false;
  // Only a regular file; its size is judged as it streams, as for a download.
  const int fd = open_bounded(path, std::numeric_limits<std::uintmax_t>::max(), why, &missing);
  if (fd < 0) {
    error = missing ? "no file " + path.string() : path.string() + ": " + why;
    return fetch_result::failed;
  }
  std::vector<char> buf(64 * 1024);
  std::uint64_t total = 0;
  // The returns below go through here so that the descriptor is closed on each of them.
  auto done = [&](fetch_result r) {
    ::close(fd);
    return r;
  };
  for (;;) {
    if (cancelled(opts)) return done(fetch_result::cancelled);
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "read error on " + path.string();
      return done(fetch_result::failed);
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    // Checked before the chunk is handed on, so the receiver never gets bytes past the cap. With a
    // cap of 70000, a first block of 65536 is delivered; a second of 4465 makes 70001 and fails.
    if (total > opts.max_bytes) {
      error = "larger than expected";
      return done(fetch_result::failed);
    }
    if (!sink(buf.data(), static_cast<std::size_t>(n))) {
      error = "stopped by the receiver";
      return done(fetch_result::failed);
    }
  }
  return done(fetch_result::ok);
}

struct transfer {
  const chunk_sink* sink = nullptr;
  std::uint64_t max = 0;
  std::uint64_t got = 0;
  bool too_large = false;
  bool refused = false;
};

// libcurl takes a return value other than the chunk's size as an order to abort. The two flags
// keep the reason, which fetch_http turns into its error text, as libcurl itself would only report
// a write error.
std::size_t on_write(char* ptr, std::size_t size, std::size_t nmemb, void* user) {
  auto* t = static_cast<transfer*>(user);
  std::size_t n = size * nmemb;
  if (t->got + n > t->max) {
    t->too_large = true;
    return 0;
  }
  if (!(*t->sink)(ptr, n)) {
    t->refused = true;
    return 0;
  }
  t->got += n;
  return n;
}

using easy_ptr = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using multi_ptr = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

// Drives a single transfer through the multi interface, because a loop of short waits lets the
// cancel flag be seen even while no data arrives.
fetch_result fetch_http(const std::string& url, const fetch_options& opts, const chunk_sink& sink,
                        std::string& error) {
  ensure_curl_global();
  easy_ptr easy(curl_easy_init(), curl_easy_cleanup);
  multi_ptr multi(curl_multi_init(), curl_multi_cleanup);
  if (!easy || !multi) {
    error = "libcurl did not start";
    return fetch_result::failed;
  }
  transfer t;
  t.sink = &sink;
  t.max = opts.max_bytes;
  char errbuf[CURL_ERROR_SIZE] = {};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // A redirect must not lead to file:// or any other scheme.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
  // An HTTP status of 400 or above becomes a failure; otherwise the server's error page would be
  // delivered as the body.
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for timeouts, which does not suit a transfer on a worker
  // thread.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
  // A transfer that stalls (under 1 byte/s for 30 s) ends as an error.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 30L);
  if (opts.total_timeout_ms > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, opts.total_timeout_ms);
  // Lets libcurl refuse a reply whose announced length is over the cap; on_write counts the bytes
  // of replies that announce none. The cap is clamped because curl_off_t is signed.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(std::min<std::uint64_t>(
                       opts.max_bytes, std::numeric_limits<curl_off_t>::max())));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "pixters");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
  curl_multi_add_handle(multi.get(), e);

  int running = 1;
  CURLcode code = CURLE_OK;
  bool stopped = false;
  while (running) {
    if (cancelled(opts)) {
      stopped = true;
      break;
    }
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    // Wakes on socket activity or after 50 ms, which bounds how long a cancel goes unnoticed here.
    if (running) curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
  }
  int left = 0;
  // The multi interface gives a transfer's result only as a message, and it must be read before
  // the handle is removed.
  while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
    if (msg->msg == CURLMSG_DONE) code = msg->data.result;
  }
  curl_multi_remove_handle(multi.get(), e);
  if (stopped) return fetch_result::cancelled;
  if (code == CURLE_OK) return fetch_result::ok;
  // The cap and the receiver are looked at first, since both also surface as general libcurl
  // errors.
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    error = "larger than expected";
  } else if (t.refused) {
    error = "stopped by the receiver";
  } else {
    error = errbuf[0] ? errbuf : curl_easy_strerror(code);
  }
  return fetch_result::failed;
}
}  // namespace

std::optional<fs::path> file_url_path(const std::string& url) {
  std::string rest;
  if (url.rfind("file://localhost/", 0) == 0) {
    rest = url.substr(16);
  } else if (url.rfind("file:///", 0) == 0) {
    rest = url.substr(7);
  } else {
    return std::nullopt;
  }
  std::string decoded;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%') {
      // Both hex digits must be there: "%20" at the very end passes, "%2" does not.
      if (i + 2 >= rest.size()) return std::nullopt;
      int hi = hex_value(rest[i + 1]), lo = hex_value(rest[i + 2]);
      // %00 is refused because a zero byte would end the path early in system calls. For %20, hi
      // is 2 and lo is 0, giving 32, a space.
      if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
      decoded += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      decoded += rest[i];
    }
  }
  return fs::path(decoded);
}

namespace {
std::string file_url_of(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "file://";
  for (char ch : s) {
    // A plain char may be negative for bytes from 0x80 up, and the shift below would then give a
    // negative index into digits.
    auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}
}  // namespace

// The trailing slash lets callers append a file name directly to the result.
std::string file_url_of_dir(const fs::path& dir) {
  std::string s = fs::absolute(dir).lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return file_url_of(s);
}

std::string file_url_of_file(const fs::path& file) {
  return file_url_of(fs::absolute(file).lexically_normal().string());
}

fetch_result fetch_url(const std::string& url, const fetch_options& opts, const chunk_sink& sink,
                       std::string& error) {
  // Anything starting with "file:" is settled here, so a relative or remote file address gets its
  // own error. Prefixes are matched in lower case only.
  if (url.rfind("file:", 0) == 0) {
    auto path = file_url_path(url);
    if (!path) {
      error = "not a local file address: " + url;
      return fetch_result::failed;
    }
    return fetch_file(*path, opts, sink, error);
  }
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
    return fetch_http(url, opts, sink, error);
  }
  error = "unsupported address: " + url;
  return fetch_result::failed;
}

// On failure or cancellation out may hold the part received so far.
fetch_result fetch_text(const std::string& url, const fetch_options& opts, std::string& out,
                        std::string& error) {
  out.clear();
  return fetch_url(
      url, opts,
      [&](const char* d, std::size_t n) {
        out.append(d, n);
        return true;
      },
      error);
}

}  // namespace px
