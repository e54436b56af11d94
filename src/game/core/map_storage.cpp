/*
 * Keeps a JSON map as text behind a header line that holds the magic and a hex MAC of everything
 * after it. save() encodes and writes; load() goes through read() and decode(), which checks the
 * MAC before the parser sees the body, and moves a damaged file aside. An empty key_ is the one
 * sign of an unusable storage, and both refuse to touch the disk then.
 */
#include "game/core/map_storage.hpp"

#include <sodium.h>

#include <cstring>

#include "runtime/entity/log.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/bounded_read.hpp"
#include "runtime/platform/json_depth.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
constexpr const char* magic = "PXMAP1 ";
constexpr std::size_t mac_bytes = crypto_generichash_BYTES;  // 32

}  // namespace

std::vector<std::uint8_t> bytes_from_hex(const std::string& hex) {
  // An empty text would hand libsodium the null pointer of an empty vector.
  if (hex.empty()) return {};
  std::vector<std::uint8_t> out(hex.size() / 2);
  std::size_t len = 0;
  // Parity is tested first because the halved size rounds down: "abc" would get room for one byte.
  // With no end pointer, libsodium reports a stray character as a failure.
  if (hex.size() % 2 != 0 ||
      sodium_hex2bin(out.data(), out.size(), hex.c_str(), hex.size(), nullptr, &len, nullptr) !=
          0 ||
      len != out.size()) {
    return {};
  }
  return out;
}

map_storage::map_storage(std::vector<std::uint8_t> key) : key_(std::move(key)) {
  // sodium_init returns 1 when the library is already set up, so building several storages is fine
  // and only a negative result counts.
  if (sodium_init() < 0) log_once("sodium_init", "map storage: libsodium failed to initialise");
  if (!key_.empty() && (key_.size() < crypto_generichash_KEYBYTES_MIN ||
                        key_.size() > crypto_generichash_KEYBYTES_MAX)) {
    log_once("map_key_len", "map storage: MAC key must be 16..64 bytes");
    key_.clear();
  }
}

map_storage map_storage::from_config(const nlohmann::json& config) {
  std::vector<std::uint8_t> key;
  if (auto it = config.find("settings_mac_key"); it != config.end() && it->is_string()) {
    key = bytes_from_hex(it->get<std::string>());
  }
  map_storage store(std::move(key));
  if (!store.usable()) {
    log_once("map_key_missing",
             "map storage: config.json has no valid \"settings_mac_key\" (hex, 16..64 bytes); "
             "playing on defaults, no progress is read or written");
  }
  return store;
}

std::string map_storage::mac_hex(const std::string& body) const {
  unsigned char mac[mac_bytes];
  // The key is optional to libsodium, which takes a null pointer with length 0 as an unkeyed hash.
  // load() and save() return before this point when there is no key.
  crypto_generichash(mac, sizeof mac, reinterpret_cast<const unsigned char*>(body.data()),
                     body.size(), key_.empty() ? nullptr : key_.data(), key_.size());
  char hex[mac_bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  return hex;
}

std::string map_storage::encode(const nlohmann::json& map) const {
  // Invalid UTF-8 in a string becomes the replacement character instead of throwing. The MAC
  // covers this exact text, final newline included, so any change of indentation by hand makes the
  // file fail its check.
  std::string body = map.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return magic + mac_hex(body) + "\n" + body;
}

std::optional<nlohmann::json> map_storage::decode(const std::string& bytes,
                                                  std::string* why) const {
  auto fail = [&](const char* reason) -> std::optional<nlohmann::json> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // 7 characters of magic, 64 of hex and the newline make 72 bytes, so the body starts at offset
  // 72 and bytes[71] must be the newline.
  const std::size_t header = std::strlen(magic) + mac_bytes * 2 + 1;
  if (bytes.size() < header || bytes.compare(0, std::strlen(magic), magic) != 0 ||
      bytes[header - 1] != '\n') {
    return fail("not a map file");
  }
  const std::string stored = bytes.substr(std::strlen(magic), mac_bytes * 2);
  const std::string body = bytes.substr(header);
  const std::string wanted = mac_hex(body);
  // Compares in constant time. The size test above guarantees that stored holds all 64 characters.
  // The hex is compared as text, so a MAC in capitals fails.
  if (sodium_memcmp(stored.data(), wanted.data(), wanted.size()) != 0) {
    return fail("MAC check failed");
  }
  if (!json_depth_within(body)) return fail("nested too deeply");
  // With exceptions off, a syntax error comes back as a discarded value. A valid array or number
  // is refused as well.
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return fail("not a JSON map");
  return parsed;
}

std::optional<nlohmann::json> map_storage::read(const fs::path& file, std::string* why,
                                                bool& damaged) const {
  auto f = read_bounded(file, read_cap::protected_map);
  // A missing file is normal on a first run and must not count as damage, or load() would try to
  // move it aside.
  damaged = !f && !f.missing();
  if (!f) {
    if (why) *why = f.missing() ? "no file" : f.why;
    return std::nullopt;
  }
  auto m = decode(f.bytes, why);
  damaged = !m;
  return m;
}

std::optional<nlohmann::json> map_storage::load(const fs::path& file, std::string* why) const {
  if (!usable()) {
    if (why) *why = "no valid key";
    return std::nullopt;
  }
  std::string reason;
  bool damaged = false;
  auto m = read(file, &reason, damaged);
  if (damaged) {
    const auto aside = set_aside(file);
    log_line("map storage: " + file.filename().string() + " unreadable (" + reason + ")" +
             (aside.empty() ? "; could not be moved aside"
                            : "; kept as " + aside.filename().string()));
  }
  // reason stays empty on success, so a caller's old text is cleared.
  if (why) *why = reason;
  return m;
}

fs::path set_aside(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    // An error while looking counts as a taken name, so no existing copy is overwritten on a
    // guess. After 999 names the file stays where it is.
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(file, aside, ec);
    return ec ? fs::path() : aside;
  }
  return {};
}

bool map_storage::save(const fs::path& file, const nlohmann::json& map, std::string& error) const {
  if (!usable()) {
    error = "no valid key";
    return false;
  }
  remove_stale_temps(file);
  return atomic_write(file, encode(map), error);
}

}  // namespace px
