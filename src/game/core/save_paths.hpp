#pragma once
// Every file of the save area, named in one place (docs/save-files.md describes them).
#include <filesystem>
#include <string>
#include <string_view>

namespace px {

// True for a name that may become part of a file name: 1..64 characters of [A-Za-z0-9_-],
// so that a scene or language name can never climb out of the save area.
bool safe_file_part(std::string_view name);

class save_paths {
 public:
  save_paths() = default;
  explicit save_paths(std::filesystem::path root) : root_(std::move(root)) {}

  // Without a root (no save area could be found or made) every name is empty: nothing is
  // read from or written to a folder the game does not own, such as the working folder.
  bool usable() const { return !root_.empty(); }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path settings() const { return in_root("setting.json"); }
  std::filesystem::path saves_dir() const { return in_root("saves"); }
  // saves/<scene>.map; empty for an unsafe name.
  std::filesystem::path save_map(std::string_view scene) const;
  // save_<scene>.png; empty for an unsafe name.
  std::filesystem::path save_picture(std::string_view scene) const;
  std::filesystem::path metrics() const { return in_root("metric.ini"); }
  std::filesystem::path consent_info() const { return in_root("consent_info"); }
  std::filesystem::path play_time() const { return in_root("play_time.json"); }
  std::filesystem::path packs_dir() const { return in_root("packs"); }
  // A family's own line art, and what the game made of it.
  std::filesystem::path own_pictures_dir() const { return in_root("pictures"); }
  std::filesystem::path own_store_dir() const { return in_root("own"); }
  // print/<stem>.pdf: a page on its way to the printer.
  std::filesystem::path print_spool(const std::string& stem) const {
    return root_.empty() ? std::filesystem::path() : root_ / "print" / (stem + ".pdf");
  }
  // packs/<code>/; empty for an unsafe code.
  std::filesystem::path pack_dir(std::string_view code) const;

 private:
  std::filesystem::path in_root(const char* name) const {
    return root_.empty() ? std::filesystem::path() : root_ / name;
  }
  std::filesystem::path root_;
};

}  // namespace px
