#pragma once
// The save area as one service: where its files are, and the one way each is read or written.
// Maps (settings, saves, play time) go through the protected storage; other files through the
// bounded reader and the atomic write. Without a root nothing is read or written, and without a
// valid key no map is.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/map_storage.hpp"
#include "game/core/save_paths.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/bounded_read.hpp"

namespace px {

class save_area {
 public:
  save_area() : maps_({}) {}
  save_area(save_paths paths, map_storage maps) : paths_(std::move(paths)), maps_(std::move(maps)) {}

  // Set up by the composition root (and tests); close() leaves the run without a save area.
  void set_root(std::filesystem::path root) { paths_ = save_paths(std::move(root)); }
  void set_storage(map_storage maps) { maps_ = std::move(maps); }
  void close() {
    paths_ = save_paths();
    maps_ = map_storage({});
  }

  // A root was found or made.
  bool usable() const { return paths_.usable(); }
  // Maps can be checked and signed (a valid key).
  bool keeps_maps() const { return maps_.usable(); }

  // The names of its files (docs/save-files.md).
  const save_paths& paths() const { return paths_; }
  const map_storage& storage() const { return maps_; }

  // A protected map by its file; nothing when missing or damaged (the reason to *why).
  std::optional<nlohmann::json> load(const std::filesystem::path& file,
                                     std::string* why = nullptr) const {
    return maps_.load(file, why);
  }
  bool save(const std::filesystem::path& file, const nlohmann::json& map,
            std::string& error) const {
    return maps_.save(file, map, error);
  }

  // A scene's save map ("saves/<scene>.map"); nothing for a name that may not be a file name.
  std::optional<nlohmann::json> load_map(std::string_view scene, std::string* why = nullptr) const;
  // False for such a name or no root, and with error for a failed write.
  bool save_map(std::string_view scene, const nlohmann::json& map, std::string& error) const;
  std::filesystem::path map_file(std::string_view scene) const { return paths_.save_map(scene); }
  // The scene's finished picture ("save_<scene>.png"); empty for an unsafe name.
  std::filesystem::path picture(std::string_view scene) const {
    return paths_.save_picture(scene);
  }
  bool has_picture(std::string_view scene) const;

  // Any other file of the area: read whole up to cap, or replaced atomically, or removed
  // (false when it was not there or could not be removed).
  bounded_file read(const std::filesystem::path& file, std::uintmax_t cap) const;
  bool write(const std::filesystem::path& file, std::string_view bytes, std::string& error,
             atomic_file::folder how = atomic_file::folder::create) const;
  bool remove(const std::filesystem::path& file) const;
  // A folder with all it holds, or a file (what a killed import left); false when nothing was
  // removed.
  bool remove_folder(const std::filesystem::path& dir) const;
  // Puts a folder made whole beside `dir` in its place (an earlier one goes) and flushes the
  // parent, so a game killed at any moment leaves the old folder or the new one. False with
  // the system's reason; `made` is then still there.
  bool put_folder(const std::filesystem::path& made, const std::filesystem::path& dir,
                  std::string& error) const;
  // When the file was last written (seconds since the epoch), 0 when it is not there.
  std::int64_t written_at(const std::filesystem::path& file) const;
  // What a folder holds, sorted by name; none when it is missing or unreadable. Folders are
  // left out unless asked for. Anything else is listed even when it is not a regular file, so
  // that its reader can say what it is (the bounded reader refuses it).
  enum class folders { left_out, listed };
  std::vector<std::filesystem::path> list(const std::filesystem::path& folder,
                                          folders f = folders::left_out) const;

  // The same area without the maps' key, for work that outlives the call that started it
  // (a print job, the own pictures' worker): files only.
  save_area files_only() const { return save_area(paths_, map_storage({})); }

 private:
  save_paths paths_;
  map_storage maps_;
};

}  // namespace px
