/*
 * Turns image files from a folder into traced pictures in a store, and keeps an index so unchanged
 * files are not read again. start_scan sorts files by what stat tells and queues those that need
 * reading; the worker thread imports them into finished_, and poll applies the outcomes and
 * rebuilds the list. The queue, the finished outcomes, the file in hand and the flags are guarded
 * by mutex_. The index, list, problems and pending files are used without a lock, so start_scan,
 * poll and add must not run at the same time as each other.
 */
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
#include "runtime/platform/bounded_read.hpp"

namespace px {
namespace fs = std::filesystem;
namespace {

constexpr const char* index_file = "index.json";

// Whole nanoseconds, so times can be compared exactly with those in the index: 1 s and 5 ns give
// 1000000005.
std::int64_t mtime_ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Megabytes are rounded to whole ones and gigabytes get one decimal: 64 * 1024 * 1024 bytes give
// "64 MB", 1536 MB give "1.5 GB".
std::string size_text(std::uintmax_t n) {
  const double mb = static_cast<double>(n) / (1024.0 * 1024.0);
  char buf[32];
  if (mb >= 1024)
    std::snprintf(buf, sizeof buf, "%.1f GB", mb / 1024);
  else
    std::snprintf(buf, sizeof buf, "%.0f MB", mb);
  return buf;
}

// A picture counts as made only when both files are there. The error code keeps a missing folder
// from throwing and makes it read as not done.
bool done(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / lineart::description_file, ec) &&
         fs::is_regular_file(dir / lineart::skeleton_file, ec);
}

}  // namespace

std::string content_hash(std::string_view bytes) {
  unsigned char out[16];
  // The null key of length 0 makes this the plain, unkeyed hash, so equal bytes give equal names
  // in every run.
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size(), nullptr, 0);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : out) {
    // High half first, so the byte 0xa3 becomes "a3" and 16 bytes become 32 digits.
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

bool import_line_art(std::string_view bytes, const std::string& source, const save_area& saves,
                     std::string& hash, own_problem& why) {
  // Half of the 32 digits name the folder. The hash is set before anything can fail, so the caller
  // has it even when the import returns false.
  hash = content_hash(bytes).substr(0, 16);
  const fs::path store = saves.paths().own_store_dir();
  const fs::path dir = store / hash;
  if (done(dir)) return true;  // the same picture again: nothing to trace
  lineart::grey_image g;
  if (!lineart::decode(bytes, g, why.reason)) {
    // Three different causes for the parent: no bytes at all, bytes of no known picture kind, and
    // a known kind that does not decode.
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
  // Made in a hidden folder and renamed into place, so a game killed while writing leaves no
  // picture that is half there (the hidden one is cleared at the next start).
  const fs::path part = store / ("." + hash + ".part");
  // A leftover of the same name goes first, so its files cannot mix with the new ones.
  saves.remove_folder(part);
  if (!lineart::write_picture(t, source, part, why.reason)) {
    why.text_key = "own_not_saved";
    saves.remove_folder(part);
    return false;
  }
  std::string error;
  if (!saves.put_folder(part, dir, error)) {  // an earlier, unfinished one goes
    why.reason = "cannot move " + part.string() + " into place: " + error;
    why.text_key = "own_not_saved";
    saves.remove_folder(part);
    return false;
  }
  return true;
}

// The pointer leads into list_ and is good only until the list is next rebuilt or cleared, by
// start_scan, poll, scan or open.
const own_picture* own_pictures::find(std::string_view name) const {
  for (const auto& p : list_)
    if (p.name == name) return &p;
  return nullptr;
}

// The last part of dir is the 16-digit hash, so the result has the form "own/<hash>/" and the file
// name.
std::string own_pictures::skeleton_path(const own_picture& p) {
  return "own/" + p.dir.filename().string() + "/" + lineart::skeleton_file;
}

std::string own_pictures::thumbnail_path(const own_picture& p) {
  return "own/" + p.dir.filename().string() + "/" + lineart::thumbnail_file;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
own_pictures::~own_pictures() {
  stop();
}

void own_pictures::open(const save_area& saves) {
  // The worker reads saves_, folder_ and store_ without a lock, so it has to be gone before they
  // are replaced.
  stop();
  saves_ = saves.files_only();
  folder_ = saves_.paths().own_pictures_dir();
  store_ = saves_.paths().own_store_dir();
  index_.clear();
  index_loaded_ = false;
  list_.clear();
  problems_.clear();
  pending_.clear();
  present_.clear();
  logged_.clear();
  {
    std::lock_guard l(mutex_);
    finished_.clear();
  }
  ++generation_;
  // What a game killed during an import left: a picture's hidden folder, an index's temporary.
  for (const auto& f : saves_.list(store_, save_area::folders::listed)) {
    const std::string n = f.filename().string();
    // The shortest name that matches is ".a.part": a dot, at least one character, then the five of
    // ".part".
    const bool part = n.size() > 6 && n[0] == '.' && n.compare(n.size() - 5, 5, ".part") == 0;
    const bool temp = n.size() > 1 && n[0] == '.' && n.find(".tmp-") != std::string::npos;
    if (part || temp) saves_.remove_folder(f);
  }
}

void own_pictures::load_index() {
  // Set before reading, so a missing or damaged index is not tried again at every scan. The index
  // then stays empty and files are read anew, but import_line_art still finds pictures already in
  // the store by their hash.
  index_loaded_ = true;
  index_.clear();
  const auto read = saves_.read(store_ / index_file, read_cap::config);
  if (!read) {
    if (!read.missing()) log_line("own pictures: " + (store_ / index_file).string() + ": " + read.why);
    return;
  }
  // With exceptions turned off, text that does not parse gives a discarded value, which fails the
  // array test below.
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
    // A hash must have the 16 digits of a store folder's name. An entry dropped here only means
    // that its file is read again.
    if (!k.file.empty() && k.hash.size() == 16) index_.push_back(std::move(k));
  }
  // apply finds its insertion point with upper_bound, which needs this order by file name.
  std::sort(index_.begin(), index_.end(), [](const known& a, const known& b) { return a.file < b.file; });
}

void own_pictures::save_index() const {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& k : index_)
    j.push_back({{"file", k.file}, {"size", k.size}, {"mtime", k.mtime}, {"hash", k.hash}});
  std::string why;
  if (!saves_.write(store_ / index_file, j.dump(1), why)) log_line("own pictures: index not written: " + why);
}

// Fills k with the size and time seen now; import_file later compares the file against them. The
// order matters: a file that has not settled is put off before its size or the index is looked at,
// so an empty file still being filled is not reported as a problem.
bool own_pictures::check(const fs::path& file, known& k, outcome& out) const {
  out = {};
  out.k = k;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    out.why = {k.file, "not a regular file", "own_unreadable", ""};
    return false;
  }
  k.size = static_cast<std::uintmax_t>(st.st_size);
  k.mtime = mtime_ns(st);
  out.k = k;
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  // With a wait of 2 seconds, a file changed 1.5 seconds ago is put off and one changed 3 seconds
  // ago goes on. A time in the future gives a negative difference and is put off too.
  if (now - k.mtime < std::int64_t{settle_seconds} * 1000000000) {
    out.retry = true;
    out.why.reason = "still being written";
    return false;
  }
  for (const auto& old : index_) {
    // Matching size and time are not enough: if the made picture is gone from the store, the file
    // goes through the import again.
    if (old.file == k.file && old.size == k.size && old.mtime == k.mtime && done(store_ / old.hash)) {
      out.k.hash = old.hash;  // unchanged since it was traced: nothing is read
      out.ok = true;
      return false;
    }
  }
  if (k.size == 0) {
    out.why = {k.file, "the file is empty", "own_empty", ""};
    return false;
  }
  if (k.size > max_file_size) {
    out.why = {k.file, "too large (" + size_text(k.size) + "; at most " + size_text(max_file_size) + ")",
               "own_too_large", size_text(k.size)};
    return false;
  }
  return true;
}

// Runs on the worker without the lock, so it works on its own copy of k and hands everything back
// in the outcome, leaving the index and the lists alone.
own_pictures::outcome own_pictures::import_file(known k) const {
  outcome out;
  out.k = k;
  const fs::path file = folder_ / k.file;
  try {
    auto read = saves_.read(file, max_file_size);
    if (!read) {
      out.why = {k.file, read.why.empty() ? "cannot be read" : read.why, "own_unreadable", ""};
      return out;
    }
    struct stat after {};
    // Size, time and byte count must all still match what check saw. Otherwise the index would tie
    // the hash of one content to the size and time of another, and later scans would take the file
    // as unchanged.
    if (::stat(file.c_str(), &after) != 0 || static_cast<std::uintmax_t>(after.st_size) != k.size ||
        mtime_ns(after) != k.mtime || read.bytes.size() != k.size) {
      out.retry = true;
      out.why.reason = "changed while it was read";
      return out;
    }
    out.ok = import_line_art(read.bytes, k.file, saves_, out.k.hash, out.why);
  } catch (const std::exception& e) {
    // Nothing a file holds may end the game.
    out.ok = false;
    out.why = {k.file, std::string("cannot be read (") + e.what() + ")", "own_unreadable", ""};
  }
  // import_line_art fills in the reason and the text key but not the file, so the name is put in
  // here for every outcome that gets this far.
  out.why.file = k.file;
  return out;
}

// Holds mutex_ except while a file is imported, so the other thread can queue, poll and count
// during a long trace.
void own_pictures::run_worker() {
  std::unique_lock l(mutex_);
  for (;;) {
    // quit_ wins over held_, so stop can end a worker that is being held.
    wake_.wait(l, [&] { return quit_ || (!held_ && !queue_.empty()); });
    if (quit_) return;
    known k = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, and cleared below under the same lock as the push to
    // finished_, so importing sees the file at each stage and its count does not dip in between.
    in_hand_ = k.file;
    l.unlock();
    outcome o = import_file(std::move(k));
    l.lock();
    finished_.push_back(std::move(o));
    in_hand_.clear();
    idle_.notify_all();
    // Called with mutex_ held, so the callback must not call members that lock it, such as poll,
    // importing or hold; it should only wake the thread that polls.
    if (finished_call_) finished_call_();
  }
}

// Moves one file between the lists. Success puts it in the index and out of problems and pending;
// a retry adds it to pending and leaves the rest alone; a failure takes it out of index and
// pending and records the problem.
void own_pictures::apply(outcome o) {
  const std::string& f = o.k.file;
  if (!present_.count(f)) return;  // taken away while it was read
  const auto by_file = [&](auto& v) {
    return std::find_if(v.begin(), v.end(), [&](const auto& e) { return e.file == f; });
  };
  const auto drop_pending = [&] { pending_.erase(std::remove(pending_.begin(), pending_.end(), f), pending_.end()); };
  const auto drop_problem = [&] {
    if (auto it = by_file(problems_); it != problems_.end()) problems_.erase(it);
  };
  if (o.ok) {
    if (auto it = by_file(index_); it != index_.end())
      *it = o.k;
    else
      index_.insert(std::upper_bound(index_.begin(), index_.end(), o.k,
                                     [](const known& a, const known& b) { return a.file < b.file; }),
                    o.k);
    drop_problem();
    drop_pending();
    // Forgets what was logged for this file, so if it fails again later that is logged anew.
    for (auto it = logged_.begin(); it != logged_.end();) it = it->first == f ? logged_.erase(it) : std::next(it);
    return;
  }
  if (o.retry) {
    // Its earlier picture, if any, stays until the new one is ready.
    if (std::find(pending_.begin(), pending_.end(), f) == pending_.end()) pending_.push_back(f);
    return;
  }
  if (auto it = by_file(index_); it != index_.end()) index_.erase(it);
  drop_pending();
  o.why.file = f;
  if (auto it = by_file(problems_); it != problems_.end())
    *it = o.why;
  else
    problems_.insert(std::upper_bound(problems_.begin(), problems_.end(), o.why,
                                      [](const own_problem& a, const own_problem& b) { return a.file < b.file; }),
                     o.why);
  // One line per file that cannot be used, when it is first seen so.
  if (logged_.insert({f, o.why.reason}).second) {
    // Only the latest reason is kept for a file, so one that goes from reason A to B and back to A
    // is logged three times.
    for (auto it = logged_.begin(); it != logged_.end();)
      it = it->first == f && it->second != o.why.reason ? logged_.erase(it) : std::next(it);
    log_line("own pictures: " + f + " cannot be used: " + o.why.reason);
  }
}

// The list follows the index, so it is ordered by file name. Only picture names are compared for
// the result, but generation_ rises each time, because problems or pending files may have changed
// while the list did not.
bool own_pictures::rebuild_list() {
  std::vector<own_picture> found;
  for (const auto& k : index_) {
    const std::string name = "own_" + k.hash;
    if (std::any_of(found.begin(), found.end(), [&](const own_picture& p) { return p.name == name; }))
      continue;  // the same picture under two names shows once
    found.push_back({name, k.file, store_ / k.hash});
  }
  const bool changed =
      found.size() != list_.size() ||
      !std::equal(found.begin(), found.end(), list_.begin(),
                  [](const own_picture& a, const own_picture& b) { return a.name == b.name; });
  list_ = std::move(found);
  ++generation_;
  return changed;
}

void own_pictures::save_index_if_changed(const std::vector<known>& before) const {
  std::error_code ec;
  // An empty index is written only over an existing file: a folder without pictures creates none,
  // while removing the last picture still clears the old entries.
  if (index_ != before && (!index_.empty() || fs::exists(store_ / index_file, ec))) save_index();
}

bool own_pictures::start_scan() {
  if (folder_.empty() || store_.empty()) return false;
  if (!index_loaded_) load_index();
  // Copied before the removals below, so that they count as a change when the index is saved.
  const auto before = index_;
  std::vector<fs::path> files;
  for (auto& f : saves_.list(folder_)) {
    const std::string n = f.filename().string();
    if (n.empty() || n[0] == '.') continue;  // hidden files and other programs' temporaries
    files.push_back(std::move(f));
  }
  present_.clear();
  for (const auto& f : files) present_.insert(f.filename().string());
  // Gone from the folder: gone from the lists (what was made of them stays in the store).
  const auto gone = [&](const std::string& f) { return !present_.count(f); };
  index_.erase(std::remove_if(index_.begin(), index_.end(), [&](const known& k) { return gone(k.file); }), index_.end());
  problems_.erase(std::remove_if(problems_.begin(), problems_.end(), [&](const own_problem& p) { return gone(p.file); }),
                  problems_.end());
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
  for (auto it = logged_.begin(); it != logged_.end();) it = gone(it->first) ? logged_.erase(it) : std::next(it);

  std::string in_hand;
  {
    // One look at the worker before the loop. If it finishes that file meanwhile, the outcome
    // waits in finished_ for poll. If it takes up another from the old queue, that file may be
    // queued again, and a picture already made is then found in the store by its hash.
    std::lock_guard l(mutex_);
    in_hand = in_hand_;
  }
  std::deque<known> work;
  for (const auto& file : files) {
    known k;
    k.file = file.filename().string();
    if (k.file == in_hand) continue;  // its outcome is on the way
    outcome now;
    if (check(file, k, now)) {
      // The file has settled, so it now counts as importing and no longer as pending.
      pending_.erase(std::remove(pending_.begin(), pending_.end(), k.file), pending_.end());
      work.push_back(std::move(k));
    } else {
      apply(std::move(now));
    }
  }
  {
    std::lock_guard l(mutex_);
    queue_ = std::move(work);  // what an earlier scan left unstarted is in this one again
    // The thread is started when there is first work for it, and then kept until stop. It needs
    // mutex_ to begin, so it waits until this block is left.
    if (!queue_.empty() && !worker_.joinable()) worker_ = std::thread([this] { run_worker(); });
  }
  wake_.notify_all();
  save_index_if_changed(before);
  return rebuild_list();
}

bool own_pictures::poll() {
  std::vector<outcome> got;
  {
    std::lock_guard l(mutex_);
    // Only the swap needs the lock; the outcomes are applied after it is released, so the worker
    // is not kept waiting by index writes.
    got.swap(finished_);
  }
  if (got.empty()) return false;
  const auto before = index_;
  for (auto& o : got) apply(std::move(o));
  save_index_if_changed(before);
  return rebuild_list();
}

// Three files queued, one in hand and two finished give 6.
int own_pictures::importing() const {
  std::lock_guard l(mutex_);
  // Finished but not yet taken in by poll counts too: it is not on the list yet.
  return static_cast<int>(queue_.size() + finished_.size()) + (in_hand_.empty() ? 0 : 1);
}

bool own_pictures::scan() {
  bool changed = start_scan();
  {
    std::unique_lock l(mutex_);
    // Blocks until the worker has nothing left, so with files queued while held it waits until
    // hold(false) or stop.
    idle_.wait(l, [&] { return quit_ || (queue_.empty() && in_hand_.empty()); });
  }
  // poll comes first in the test, so it still runs when start_scan has already changed the list.
  return poll() || changed;
}

void own_pictures::stop() {
  {
    std::lock_guard l(mutex_);
    quit_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Joined without the lock, because the worker needs it to store the outcome of the file in hand.
  // That outcome stays in finished_ and can still be polled.
  if (worker_.joinable()) worker_.join();
  std::lock_guard l(mutex_);
  // Cleared again after the join, so a later start_scan can start a new worker.
  quit_ = false;
  held_ = false;
}

void own_pictures::on_finished(std::function<void()> call) {
  // The worker calls it under this lock, so it is not replaced in the middle of a call.
  std::lock_guard l(mutex_);
  finished_call_ = std::move(call);
}

void own_pictures::hold(bool held) {
  {
    std::lock_guard l(mutex_);
    held_ = held;
  }
  wake_.notify_all();
}

std::vector<own_problem> own_pictures::add(const std::vector<fs::path>& files) {
  std::vector<own_problem> failed;
  if (folder_.empty() || store_.empty()) {
    for (const auto& f : files) failed.push_back({f.string(), "no save area to keep it in", "", ""});
    return failed;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // The check for copies below goes by the hashes in the index, which may not have been loaded if
  // no scan has run yet.
  if (!index_loaded_) load_index();
  for (const auto& f : files) {
    const std::string base = f.filename().string();
    if (!fs::is_regular_file(f, ec)) {
      failed.push_back({f.string(), "not a file", "", ""});
      continue;
    }
    const auto read = read_bounded(f, max_file_size);  // not the save area: a parent's file
    if (!read) {
      failed.push_back({f.string(), read.why, "", ""});
      continue;
    }
    // A picture already in the folder is not copied again (adding twice changes nothing).
    const std::string hash = content_hash(read.bytes).substr(0, 16);
    // The index may still name a file that was deleted since the last scan, so the file itself has
    // to be there too; otherwise the picture is copied in again.
    if (std::any_of(index_.begin(), index_.end(), [&](const known& k) {
          return k.hash == hash && fs::exists(folder_ / k.file, ec);
        })) {
      log_line("own pictures: " + base + " is there already");
      continue;
    }
    fs::path target = folder_ / base;
    const std::string stem = f.stem().string(), ext = f.extension().string();
    // With "cat.png" and "cat-2.png" in the folder, a new "cat.png" becomes "cat-3.png".
    for (int n = 2; fs::exists(target, ec); ++n) target = folder_ / (stem + "-" + std::to_string(n) + ext);
    // Through the one atomic write, so a scan never sees half a copy.
    std::string why;
    if (!saves_.write(target, read.bytes, why)) {
      failed.push_back({f.string(), why, "", ""});
      continue;
    }
    // Copied now, so it has settled: its time is set back past the wait.
    const auto old = fs::last_write_time(target, ec) - std::chrono::seconds(settle_seconds + 1);
    fs::last_write_time(target, old, ec);
  }
  return failed;
}

}  // namespace px
