/*
 * Decides whether an address may be opened and hands accepted ones to a launcher. The check works
 * on the text and returns a reason for refusal, with an empty string meaning yes; only file:
 * addresses also look at the disk. open() runs that check, while open_folder() tests the folder
 * and builds its address itself. Both record the address before launching. With the system viewer,
 * each started process is kept in children_ until reap() finds it gone.
 */
#include "runtime/platform/address_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "runtime/entity/log.hpp"

extern char** environ;

namespace px {

namespace {
std::string lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Characters that no address of ours needs and that mean something to a shell or terminal.
// '?', '&', '=' and '#' stay allowed: they are the query syntax of store and web pages, and
// no shell ever sees the address.
bool forbidden_char(unsigned char c) {
  if (c < 0x21 || c >= 0x7f) return true;  // controls, blanks, DEL, non-ASCII
  static const std::string meta = "`$;|<>\\\"'(){}[]^*!";
  return meta.find(static_cast<char>(c)) != std::string::npos;
}
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The game's own pages only: a percent-decoded absolute path that stays under the root.
std::string local_page_refusal(const std::string& rest, const std::string& pages_root) {
  if (pages_root.empty()) return "local files are never opened";
  // rest is what follows "file:", so three slashes mean an empty host and an absolute path.
  if (rest.rfind("///", 0) != 0) return "not a local file address";
  std::string path;
  // Starts at the third slash, which becomes the path's first character: "///a%20b.html" turns
  // into "/a b.html".
  for (std::size_t i = 2; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    if (i + 2 >= rest.size()) return "bad escape in address";
    int hi = hex_digit(rest[i + 1]), lo = hex_digit(rest[i + 2]);
    // %00 is refused too, since a zero byte would end the path early in system calls.
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return "bad escape in address";
    path += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  const std::filesystem::path p(path);
  // Tested after decoding, so "%2e%2e" counts as "..". The second test also refuses names that
  // merely begin with two dots.
  if (p.lexically_normal() != p || path.find("/..") != std::string::npos)
    return "not a plain path";
  std::string root = std::filesystem::path(pages_root).lexically_normal().string();
  // The closing slash keeps a root of /game/pages from matching /game/pages2/a.html.
  if (root.empty() || root.back() != '/') root += '/';
  if (path.rfind(root, 0) != 0) return "not one of the game's pages";
  if (p.extension() != ".html") return "not a page";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return "no such page";
  return "";
}
}  // namespace

std::string address_refusal(const std::string& address,
                            const std::vector<std::string>& store_schemes,
                            const std::string& pages_root) {
  if (address.empty()) return "empty address";
  if (address.size() > 2048) return "address too long";
  for (char c : address) {
    if (forbidden_char(static_cast<unsigned char>(c))) return "forbidden character in address";
  }
  auto colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return "no scheme";
  // Schemes are compared in lower case, so "HTTPS" passes as "https".
  std::string scheme = lower(address.substr(0, colon));
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return "bad scheme";
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return "bad scheme";
  }
  std::string rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.rfind("//", 0) != 0) return "no host";
    // The host runs from after the two slashes to the first '/', '?' or '#': in "//host/page"
    // host_end is 6, which leaves the four characters "host".
    auto host_end = rest.find_first_of("/?#", 2);
    std::string host =
        rest.substr(2, host_end == std::string::npos ? std::string::npos : host_end - 2);
    if (host.empty() || host[0] == '@' || host[0] == ':') return "no host";
    return "";
  }
  if (scheme == "file") return local_page_refusal(rest, pages_root);
  // http, https and file have returned by now, so listing "file" as a store scheme does not get
  // round the page checks.
  bool listed = std::any_of(store_schemes.begin(), store_schemes.end(),
                            [&](const std::string& s) { return lower(s) == scheme; });
  if (!listed) return "scheme " + scheme + " not allowed";
  if (rest.empty()) return "empty store address";
  return "";
}

address_opener::address_opener(std::vector<std::string> store_schemes, launcher launch,
                               std::string pages_root)
    : store_schemes_(std::move(store_schemes)),
      launch_(std::move(launch)),
      pages_root_(std::move(pages_root)) {}

address_opener::~address_opener() {
  // Viewers outlive us; just don't leave zombies behind if they have already gone.
  reap();
}

bool address_opener::open(const std::string& address) {
  std::string why = address_refusal(address, store_schemes_, pages_root_);
  if (!why.empty()) {
    log_line("open address refused (" + why + ")");
    return false;
  }
  log_line("open address: " + address);
  opened_.push_back(address);
  // Keeps the latest 32. The address went in before the launch, so it stays listed even if the
  // viewer fails to start.
  if (opened_.size() > 32) opened_.erase(opened_.begin());
  // Without a launcher the address is only logged and recorded, and that counts as success.
  if (!launch_) return true;
  if (!launch_(address)) {
    log_line("open address: the viewer did not start");
    return false;
  }
  return true;
}

bool address_opener::open_folder(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path p(folder);
  // A relative path creates nothing and is refused below. A failed creation is not reported by
  // itself; the is_directory test decides.
  if (p.is_absolute()) std::filesystem::create_directories(p, ec);
  if (!p.is_absolute() || !std::filesystem::is_directory(p, ec)) {
    log_line("open folder refused (not a folder): " + folder);
    return false;
  }
  // Every byte outside the unreserved set is escaped, so the path stays one plain address.
  std::string address = "file://";
  static const char* hex = "0123456789ABCDEF";
  // The bytes are unsigned so that both table indices stay within 0..15: 0xC3 gives 12 and 3,
  // written as "%C3".
  for (const unsigned char ch : p.lexically_normal().string()) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      address += static_cast<char>(ch);
    } else {
      address += '%';
      address += hex[ch >> 4];
      address += hex[ch & 15];
    }
  }
  log_line("open folder: " + address);
  opened_.push_back(address);
  if (opened_.size() > 32) opened_.erase(opened_.begin());
  if (!launch_) return true;
  if (!launch_(address)) {
    log_line("open folder: the file manager did not start");
    return false;
  }
  return true;
}

void address_opener::reap() {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) {
                                   int status = 0;
                                   // WNOHANG makes this return at once: 0 means still running and
                                   // keeps the pid, while the pid itself or -1 means there is
                                   // nothing left to wait for, so the entry goes.
                                   return ::waitpid(pid, &status, WNOHANG) != 0;
                                 }),
                  children_.end());
}

void address_opener::use_system_viewer() {
  // Capturing this is sound because the class cannot be copied, so the lambda stays with the
  // object whose children_ it fills.
  launch_ = [this](const std::string& address) {
    std::string prog = "xdg-open";
    // argv needs writable characters, hence the local copy. The address is a single argument, and
    // true says only that the process was started, not that a page was shown.
    std::string arg = address;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    children_.push_back(pid);
    return true;
  };
}

}  // namespace px
