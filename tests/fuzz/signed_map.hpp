#pragma once
// Any body behind a correct protected-map header, so the fuzzers reach past the MAC check.
#include <sodium.h>

#include <cstdint>
#include <string>
#include <vector>

namespace px::fuzz {

inline std::string signed_map(const std::string& body, const std::vector<std::uint8_t>& key) {
  unsigned char mac[crypto_generichash_BYTES];
  crypto_generichash(mac, sizeof mac, reinterpret_cast<const unsigned char*>(body.data()),
                     body.size(), key.data(), key.size());
  char hex[sizeof mac * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  return std::string("PXMAP1 ") + hex + "\n" + body;
}

}  // namespace px::fuzz
