#pragma once
// A family's own pictures: the line art parents put in the pictures folder, each turned into a
// colourable picture in the save area ("own/<hash>/"), keyed by the file's content hash so the
// same file is never traced twice. The menu lists them after the catalogue as "own_<hash>".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace px {

struct own_picture {
  std::string name;    // "own_" + 16 hex digits of the content hash: its scene name
  std::string source;  // the file's name in the pictures folder
  std::filesystem::path dir;  // what the game made of it
};

struct own_problem {
  std::string file;
  std::string reason;  // in English, for the log
  // The notice's text in the game's tables ("own_too_large") and what fills its "$_".
  std::string text_key, text_value;
};

class own_pictures {
 public:
  // Larger files are refused before they are read.
  static constexpr std::uintmax_t max_file_size = 64ull * 1024 * 1024;
  // A file changed this recently may still be being written: it waits for the next scan.
  static constexpr int settle_seconds = 2;

  own_pictures() = default;
  own_pictures(std::filesystem::path folder, std::filesystem::path store)
      : folder_(std::move(folder)), store_(std::move(store)) {}

  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& store() const { return store_; }

  // Looks at every file of the folder: new and changed ones are traced, removed ones leave
  // the list (what was made of them and their saves stay). True when the list changed.
  bool scan();
  // Copies files into the folder (a name already there gets a number) and scans. Returns the
  // files that could not be copied, with the reason.
  std::vector<own_problem> add(const std::vector<std::filesystem::path>& files);

  const std::vector<own_picture>& list() const { return list_; }
  // The files of the last scan that could not be used, and why.
  const std::vector<own_problem>& problems() const { return problems_; }
  // Files that changed while they were read; tried again at the next scan.
  const std::vector<std::string>& pending() const { return pending_; }
  const own_picture* find(std::string_view name) const;
  // Grows whenever the list, the problems or the pending files may have changed.
  int generation() const { return generation_; }

  // The skeleton of a picture, relative to the save area.
  static std::string skeleton_path(const own_picture& p);
  static std::string thumbnail_path(const own_picture& p);

 private:
  struct known {
    std::string file;
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;
    std::string hash;
  };
  void load_index();
  void save_index() const;
  // The picture of one file, traced when its hash is new; false with a reason.
  bool make(const std::filesystem::path& file, known& k, own_problem& why, bool& retry);

  std::filesystem::path folder_, store_;
  std::vector<known> index_;
  bool index_loaded_ = false;
  std::vector<own_picture> list_;
  std::vector<own_problem> problems_;
  std::vector<std::string> pending_;
  int generation_ = 0;
};

// The content hash of bytes: 32 hex digits (BLAKE2b-128).
std::string content_hash(std::string_view bytes);

// Imports one file's bytes into store/<hash16>/ unless it is there; the hash is given back.
// False with a reason a parent can read.
bool import_line_art(std::string_view bytes, const std::string& source,
                     const std::filesystem::path& store, std::string& hash, own_problem& why);

}  // namespace px
