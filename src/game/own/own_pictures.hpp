#pragma once
// A family's own pictures: the line art parents put in the pictures folder, each turned into a
// colourable picture in the save area ("own/<hash>/"), keyed by the file's content hash so the
// same file is never traced twice. The menu lists them after the catalogue as "own_<hash>".
//
// Reading and tracing run on a worker thread of their own, so the game keeps drawing while a
// big page or a folder of new files comes in; the list gains each picture as it is ready.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/core/save_area.hpp"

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
  explicit own_pictures(const save_area& saves) { open(saves); }
  ~own_pictures();
  own_pictures(const own_pictures&) = delete;
  own_pictures& operator=(const own_pictures&) = delete;

  // The save area's folder to scan ("pictures/") and store of what its files become ("own/").
  // What a killed game left half made in the store is cleared away.
  void open(const save_area& saves);
  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& store() const { return store_; }

  // Looks at every file of the folder: removed ones leave the list at once (what was made of
  // them and their saves stay), unchanged ones stay, new and changed ones go to the worker.
  // True when the list changed.
  bool start_scan();
  // Takes in what the worker has finished; true when the list changed.
  bool poll();
  // Files still to come onto the list: queued, in the worker's hand, or finished and waiting
  // for poll.
  int importing() const;
  // The whole scan at once: start_scan, the worker's files, poll. True when the list changed.
  bool scan();
  // Files not started are left for the next scan; the one in hand is finished. At the end.
  void stop();
  // While held the worker starts no file (tests use it to look at a scan under way).
  void hold(bool held);
  // Called on the worker each time a file is finished, so a resting game wakes to poll.
  void on_finished(std::function<void()> call);

  // Copies files into the folder (a name already there gets a number); scans nothing. Returns
  // the files that could not be copied, with the reason.
  std::vector<own_problem> add(const std::vector<std::filesystem::path>& files);

  const std::vector<own_picture>& list() const { return list_; }
  // The files that could not be used, and why.
  const std::vector<own_problem>& problems() const { return problems_; }
  // Files that were still being written; tried again at the next scan.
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
    bool operator==(const known&) const = default;
  };
  struct outcome {
    known k;
    bool ok = false, retry = false;
    own_problem why;
  };
  void load_index();
  void save_index() const;
  // The checks that need no reading: true when the file goes to the worker; else `done` says
  // what became of it.
  bool check(const std::filesystem::path& file, known& k, outcome& done) const;
  void run_worker();
  // Reads and traces one file (on the worker).
  outcome import_file(known k) const;
  void apply(outcome o);
  bool rebuild_list();
  // Writes the index when it differs from `before`.
  void save_index_if_changed(const std::vector<known>& before) const;

  save_area saves_;  // read from the worker too: files only, and set while it stands still
  std::filesystem::path folder_, store_;
  std::vector<known> index_;
  bool index_loaded_ = false;
  std::vector<own_picture> list_;
  std::vector<own_problem> problems_;
  std::vector<std::string> pending_;
  std::set<std::string> present_;  // the files of the last look at the folder
  std::set<std::pair<std::string, std::string>> logged_;  // file and reason, logged once
  int generation_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<known> queue_;
  std::vector<outcome> finished_;
  std::string in_hand_;
  bool quit_ = false, held_ = false;
  std::function<void()> finished_call_;
  std::thread worker_;
};

// The content hash of bytes: 32 hex digits (BLAKE2b-128).
std::string content_hash(std::string_view bytes);

// Imports one file's bytes into the save area's "own/<hash16>/" unless it is there; the hash
// is given back. The folder appears whole or not at all. False with a reason a parent can read.
bool import_line_art(std::string_view bytes, const std::string& source, const save_area& saves,
                     std::string& hash, own_problem& why);

}  // namespace px
