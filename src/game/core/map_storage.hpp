#pragma once
// Protected map storage for the settings and the save maps: the map's JSON behind a keyed MAC,
// written atomically. A file that is missing, unreadable, not a map or fails its MAC is treated
// as no file by every caller; one that is there but damaged is first moved aside
// ("setting.json.damaged-1") so that nothing written later replaces it.
// Without a valid key nothing can be checked or signed: the storage reads nothing and writes
// nothing, so the game plays on defaults and leaves the child's files as they are.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace px {

class map_storage {
 public:
  // key: 16..64 bytes; any other length (or none) leaves the storage without access (logged).
  explicit map_storage(std::vector<std::uint8_t> key);
  // Key from config.json's "settings_mac_key" (hex).
  static map_storage from_config(const nlohmann::json& config);

  // A valid key: files can be read and written.
  bool usable() const { return !key_.empty(); }

  // The stored map, or nothing (the reason goes to *why when given).
  std::optional<nlohmann::json> load(const std::filesystem::path& file,
                                     std::string* why = nullptr) const;
  // Replaces the file atomically (temp file in the same folder, fsync, rename, fsync folder).
  bool save(const std::filesystem::path& file, const nlohmann::json& map, std::string& error) const;

  // The exact bytes save() writes for a map (tests and tools use it).
  std::string encode(const nlohmann::json& map) const;
  std::optional<nlohmann::json> decode(const std::string& bytes, std::string* why = nullptr) const;

 private:
  std::string mac_hex(const std::string& body) const;
  std::optional<nlohmann::json> read(const std::filesystem::path& file, std::string* why,
                                     bool& damaged) const;
  std::vector<std::uint8_t> key_;
};

// Renames a damaged file to "<name>.damaged-<n>" with the first free n; the new name, or empty
// when it could not be moved.
std::filesystem::path set_aside(const std::filesystem::path& file);

// Bytes of a hex text; empty when it is not hex of even length.
std::vector<std::uint8_t> bytes_from_hex(const std::string& hex);

}  // namespace px
