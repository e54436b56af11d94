#include "game/own/own_pictures.hpp"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "game/lineart/line_art.hpp"
#include "game/lineart/region_picture.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/bounded_read.hpp"

namespace px {
namespace fs = std::filesystem;
namespace {

constexpr const char* index_file = "index.json";

std::int64_t mtime_ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string size_text(std::uintmax_t n) {
  const double mb = static_cast<double>(n) / (1024.0 * 1024.0);
  char buf[32];
  if (mb >= 1024)
    std::snprintf(buf, sizeof buf, "%.1f GB", mb / 1024);
  else
    std::snprintf(buf, sizeof buf, "%.0f MB", mb);
  return buf;
}

bool done(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / lineart::description_file, ec) &&
         fs::is_regular_file(dir / lineart::skeleton_file, ec);
}

}  // namespace

std::string content_hash(std::string_view bytes) {
  unsigned char out[16];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size(), nullptr, 0);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : out) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

bool import_line_art(std::string_view bytes, const std::string& source, const fs::path& store,
                     std::string& hash, own_problem& why) {
  hash = content_hash(bytes).substr(0, 16);
  const fs::path dir = store / hash;
  if (done(dir)) return true;  // the same picture again: nothing to trace
  lineart::grey_image g;
  if (!lineart::decode(bytes, g, why.reason)) {
    why.text_key = bytes.empty() ? "own_empty"
                   : lineart::sniff(bytes) == lineart::source_kind::unknown ? "own_not_picture"
                                                                            : "own_damaged";
    return false;
  }
  lineart::trace_options o;
  o.box_w = 860;  // the thumbnail's 641 x 360 at the colouring scale
  o.box_h = 483;
  lineart::traced t;
  if (!lineart::trace(g, o, t, why.reason)) {
    switch (t.refused) {
      case lineart::refusal::specks: why.text_key = "own_specks"; break;
      case lineart::refusal::no_area: why.text_key = "own_no_area"; break;
      default: why.text_key = "own_blank"; break;
    }
    return false;
  }
  if (!lineart::write_picture(t, source, dir, why.reason)) {
    why.text_key = "own_not_saved";
    return false;
  }
  return true;
}

const own_picture* own_pictures::find(std::string_view name) const {
  for (const auto& p : list_)
    if (p.name == name) return &p;
  return nullptr;
}

std::string own_pictures::skeleton_path(const own_picture& p) {
  return "own/" + p.dir.filename().string() + "/" + lineart::skeleton_file;
}

std::string own_pictures::thumbnail_path(const own_picture& p) {
  return "own/" + p.dir.filename().string() + "/" + lineart::thumbnail_file;
}

void own_pictures::load_index() {
  index_loaded_ = true;
  index_.clear();
  const auto read = read_bounded(store_ / index_file, read_cap::config);
  if (!read) {
    if (!read.missing()) log_line("own pictures: " + (store_ / index_file).string() + ": " + read.why);
    return;
  }
  const auto j = nlohmann::json::parse(read.bytes, nullptr, false);
  if (!j.is_array()) {
    log_line("own pictures: " + (store_ / index_file).string() + " is damaged; every file is read again");
    return;
  }
  for (const auto& e : j) {
    if (!e.is_object()) continue;
    known k;
    k.file = e.value("file", "");
    k.size = e.value("size", std::uintmax_t{0});
    k.mtime = e.value("mtime", std::int64_t{0});
    k.hash = e.value("hash", "");
    if (!k.file.empty() && k.hash.size() == 16) index_.push_back(std::move(k));
  }
}

void own_pictures::save_index() const {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& k : index_)
    j.push_back({{"file", k.file}, {"size", k.size}, {"mtime", k.mtime}, {"hash", k.hash}});
  std::string why;
  if (!atomic_write(store_ / index_file, j.dump(1), why)) log_line("own pictures: index not written: " + why);
}

bool own_pictures::make(const fs::path& file, known& k, own_problem& why, bool& retry) {
  retry = false;
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
    why = {k.file, "not a regular file", "own_unreadable", ""};
    return false;
  }
  k.size = static_cast<std::uintmax_t>(before.st_size);
  k.mtime = mtime_ns(before);
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  if (now - k.mtime < std::int64_t{settle_seconds} * 1000000000) {
    retry = true;
    why.reason = "still being written";
    return false;
  }
  for (const auto& old : index_) {
    if (old.file == k.file && old.size == k.size && old.mtime == k.mtime && done(store_ / old.hash)) {
      k.hash = old.hash;  // unchanged since it was traced: nothing is read
      return true;
    }
  }
  if (k.size == 0) {
    why = {k.file, "the file is empty", "own_empty", ""};
    return false;
  }
  if (k.size > max_file_size) {
    why = {k.file, "too large (" + size_text(k.size) + "; at most " + size_text(max_file_size) + ")",
           "own_too_large", size_text(k.size)};
    return false;
  }
  auto read = read_bounded(file, max_file_size);
  if (!read) {
    why = {k.file, read.why.empty() ? "cannot be read" : read.why, "own_unreadable", ""};
    return false;
  }
  const std::string& bytes = read.bytes;
  struct stat after {};
  if (::stat(file.c_str(), &after) != 0 || after.st_size != before.st_size ||
      mtime_ns(after) != k.mtime || bytes.size() != k.size) {
    retry = true;
    why.reason = "changed while it was read";
    return false;
  }
  return import_line_art(bytes, k.file, store_, k.hash, why);
}

bool own_pictures::scan() {
  if (folder_.empty() || store_.empty()) return false;
  if (!index_loaded_) load_index();
  std::vector<own_picture> found;
  std::vector<own_problem> problems;
  std::vector<std::string> pending;
  std::vector<known> index;
  std::vector<fs::path> files;
  std::error_code ec;
  if (fs::is_directory(folder_, ec)) {
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      if (n.empty() || n[0] == '.') continue;  // hidden files and other programs' temporaries
      if (it->is_directory(ec)) continue;
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    known k;
    k.file = file.filename().string();
    own_problem why;
    bool retry = false;
    if (!make(file, k, why, retry)) {
      if (retry) {
        pending.push_back(k.file);
        // Kept as it was, so that the picture it made stays until the new one is ready.
        for (const auto& old : index_)
          if (old.file == k.file && done(store_ / old.hash)) index.push_back(old);
      } else {
        why.file = k.file;
        problems.push_back(std::move(why));
      }
      continue;
    }
    index.push_back(k);
  }
  for (const auto& k : index) {
    const std::string name = "own_" + k.hash;
    if (std::any_of(found.begin(), found.end(), [&](const own_picture& p) { return p.name == name; }))
      continue;  // the same picture under two names shows once
    found.push_back({name, k.file, store_ / k.hash});
  }
  // One line per file that cannot be used, when it is first seen so.
  for (const auto& p : problems) {
    const bool known_before = std::any_of(problems_.begin(), problems_.end(), [&](const own_problem& q) {
      return q.file == p.file && q.reason == p.reason;
    });
    if (!known_before) log_line("own pictures: " + p.file + " cannot be used: " + p.reason);
  }
  const bool index_changed =
      index.size() != index_.size() ||
      !std::equal(index.begin(), index.end(), index_.begin(), [](const known& a, const known& b) {
        return a.file == b.file && a.size == b.size && a.mtime == b.mtime && a.hash == b.hash;
      });
  index_ = std::move(index);
  if (index_changed && (!index_.empty() || fs::exists(store_ / index_file, ec))) save_index();
  problems_ = std::move(problems);
  pending_ = std::move(pending);
  const bool changed =
      found.size() != list_.size() ||
      !std::equal(found.begin(), found.end(), list_.begin(),
                  [](const own_picture& a, const own_picture& b) { return a.name == b.name; });
  list_ = std::move(found);
  ++generation_;
  return changed;
}

std::vector<own_problem> own_pictures::add(const std::vector<fs::path>& files) {
  std::vector<own_problem> failed;
  if (folder_.empty() || store_.empty()) {
    for (const auto& f : files) failed.push_back({f.string(), "no save area to keep it in", "", ""});
    return failed;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!index_loaded_) load_index();
  for (const auto& f : files) {
    const std::string base = f.filename().string();
    if (!fs::is_regular_file(f, ec)) {
      failed.push_back({f.string(), "not a file", "", ""});
      continue;
    }
    const auto read = read_bounded(f, max_file_size);
    if (!read) {
      failed.push_back({f.string(), read.why, "", ""});
      continue;
    }
    // A picture already in the folder is not copied again (adding twice changes nothing).
    const std::string hash = content_hash(read.bytes).substr(0, 16);
    if (std::any_of(index_.begin(), index_.end(), [&](const known& k) {
          return k.hash == hash && fs::exists(folder_ / k.file, ec);
        })) {
      log_line("own pictures: " + base + " is there already");
      continue;
    }
    fs::path target = folder_ / base;
    const std::string stem = f.stem().string(), ext = f.extension().string();
    for (int n = 2; fs::exists(target, ec); ++n) target = folder_ / (stem + "-" + std::to_string(n) + ext);
    // Through the one atomic write, so a scan never sees half a copy.
    std::string why;
    if (!atomic_write(target, read.bytes, why)) {
      failed.push_back({f.string(), why, "", ""});
      continue;
    }
    // Copied now, so it has settled: its time is set back past the wait.
    const auto old = fs::last_write_time(target, ec) - std::chrono::seconds(settle_seconds + 1);
    fs::last_write_time(target, old, ec);
  }
  scan();
  return failed;
}

}  // namespace px
