#pragma once
// Finds a voice file by its relative name "<code>/<line>.ogg": a downloaded pack in the save
// area first, then a pack installed with the game ("<assets>/packs/<code>/"), then the asset
// tree (where English is built in).
#include <filesystem>
#include <optional>
#include <string>

namespace px {

class voice_files {
 public:
  voice_files(std::filesystem::path data_dir, std::filesystem::path assets_dir)
      : packs_(data_dir.empty() ? std::filesystem::path() : std::move(data_dir) / "packs"),
        shipped_(assets_dir / "packs"),
        assets_(std::move(assets_dir)) {}

  // The file to read, or none when neither place has it or the name is not a plain relative
  // name (absolute, "..", hidden parts).
  std::optional<std::filesystem::path> resolve(const std::string& relative) const;
  bool exists(const std::string& relative) const { return resolve(relative).has_value(); }

 private:
  std::filesystem::path packs_;
  std::filesystem::path shipped_;
  std::filesystem::path assets_;
};

}  // namespace px
