#include "game/core/map_storage.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/entity/log.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
constexpr const char* magic = "PXMAP1 ";
constexpr std::size_t mac_bytes = crypto_generichash_BYTES;  // 32
// Settings and save maps are a few kilobytes; anything this large is not ours.
constexpr std::uintmax_t max_file_bytes = 16u << 20;

class unique_fd {
 public:
  explicit unique_fd(int fd = -1) : fd_(fd) {}
  ~unique_fd() { reset(); }
  unique_fd(const unique_fd&) = delete;
  unique_fd& operator=(const unique_fd&) = delete;
  int get() const { return fd_; }
  // Closes now; false when close reported an error (a late write failure).
  bool reset() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

std::string errno_text() {
  return std::strerror(errno);
}

bool write_all(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Temp files left by a writer that was killed before its rename.
void remove_stale_temps(const fs::path& dir, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
  }
}
}  // namespace

std::vector<std::uint8_t> bytes_from_hex(const std::string& hex) {
  std::vector<std::uint8_t> out(hex.size() / 2);
  std::size_t len = 0;
  if (hex.size() % 2 != 0 ||
      sodium_hex2bin(out.data(), out.size(), hex.c_str(), hex.size(), nullptr, &len, nullptr) !=
          0 ||
      len != out.size()) {
    return {};
  }
  return out;
}

map_storage::map_storage(std::vector<std::uint8_t> key) : key_(std::move(key)) {
  if (sodium_init() < 0) log_once("sodium_init", "map storage: libsodium failed to initialise");
  if (!key_.empty() && (key_.size() < crypto_generichash_KEYBYTES_MIN ||
                        key_.size() > crypto_generichash_KEYBYTES_MAX)) {
    log_once("map_key_len", "map storage: MAC key must be 16..64 bytes; files are unprotected");
    key_.clear();
  }
}

map_storage map_storage::from_config(const nlohmann::json& config) {
  std::vector<std::uint8_t> key;
  if (auto it = config.find("settings_mac_key"); it != config.end() && it->is_string()) {
    key = bytes_from_hex(it->get<std::string>());
  }
  if (key.empty()) {
    log_once("map_key_missing",
             "map storage: config.json has no valid \"settings_mac_key\"; files are unprotected");
  }
  return map_storage(std::move(key));
}

std::string map_storage::mac_hex(const std::string& body) const {
  unsigned char mac[mac_bytes];
  crypto_generichash(mac, sizeof mac, reinterpret_cast<const unsigned char*>(body.data()),
                     body.size(), key_.empty() ? nullptr : key_.data(), key_.size());
  char hex[mac_bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  return hex;
}

std::string map_storage::encode(const nlohmann::json& map) const {
  std::string body = map.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return magic + mac_hex(body) + "\n" + body;
}

std::optional<nlohmann::json> map_storage::decode(const std::string& bytes,
                                                  std::string* why) const {
  auto fail = [&](const char* reason) -> std::optional<nlohmann::json> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const std::size_t header = std::strlen(magic) + mac_bytes * 2 + 1;
  if (bytes.size() < header || bytes.compare(0, std::strlen(magic), magic) != 0 ||
      bytes[header - 1] != '\n') {
    return fail("not a map file");
  }
  const std::string stored = bytes.substr(std::strlen(magic), mac_bytes * 2);
  const std::string body = bytes.substr(header);
  const std::string wanted = mac_hex(body);
  if (sodium_memcmp(stored.data(), wanted.data(), wanted.size()) != 0) {
    return fail("MAC check failed");
  }
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return fail("not a JSON map");
  return parsed;
}

std::optional<nlohmann::json> map_storage::load(const fs::path& file, std::string* why) const {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) {
    if (why) *why = fs::exists(file) ? "cannot read" : "no file";
    return std::nullopt;
  }
  if (size > max_file_bytes) {
    if (why) *why = "file too large";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot read";
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return decode(ss.str(), why);
}

bool map_storage::save(const fs::path& file, const nlohmann::json& map, std::string& error) const {
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  const std::string prefix = "." + file.filename().string() + ".tmp-";
  remove_stale_temps(dir, prefix);

  std::string tmp = (dir / (prefix + "XXXXXX")).string();
  unique_fd fd(::mkstemp(tmp.data()));
  if (fd.get() < 0) {
    error = "cannot create a temp file in " + dir.string() + ": " + errno_text();
    return false;
  }
  auto abandon = [&](const std::string& what) {
    error = what + " " + tmp + ": " + errno_text();
    fd.reset();
    ::unlink(tmp.c_str());
    return false;
  };
  if (::fchmod(fd.get(), 0644) != 0) return abandon("cannot set the mode of");
  if (!write_all(fd.get(), encode(map))) return abandon("cannot write");
  if (::fsync(fd.get()) != 0) return abandon("cannot flush");
  if (!fd.reset()) return abandon("cannot close");
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    error = "cannot replace " + file.string() + ": " + errno_text();
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself must reach the disk before we call the save done.
  unique_fd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd.get() >= 0) ::fsync(dfd.get());
  return true;
}

}  // namespace px
