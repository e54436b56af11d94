/*
 * Lists, downloads and installs language packs. The list comes from the server, else from the last
 * saved copy, else from the game's own files, and packs shipped with the game are added to it. A
 * download runs on one worker thread: it fetches into a staging folder, checks size and hash,
 * unpacks, writes a marker and then renames the folder into place. A folder counts as a pack only
 * if it holds that marker. mutex_ guards the list and the walk over it; busy_ and cancel_ link the
 * caller and the worker.
 */
#include "runtime/services/pack_service.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "runtime/entity/log.hpp"
#include "runtime/services/fetch.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/bounded_read.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
// A missing key falls back silently; zero, a negative, a fraction or a non-number falls back with
// a log line, so a setting cannot switch a limit off.
std::uint64_t size_setting(const nlohmann::json& config, const char* key, std::uint64_t fallback) {
  auto it = config.find(key);
  if (it == config.end()) return fallback;
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0) {
    log_line(std::string("config: ") + key + " is not a positive whole number");
    return fallback;
  }
  return it->get<std::uint64_t>();
}

std::string answer(const char* r) {
  return std::string("{\"r\":\"") + r + "\"}";
}

std::string hex(const unsigned char* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

bool write_atomic(const fs::path& path, const std::string& text) {
  std::string error;
  return atomic_write(path, text, error);
}

void remove_tree(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}
}  // namespace

pack_service_config pack_service_config::from_config(const nlohmann::json& config,
                                                     const fs::path& assets_dir,
                                                     const fs::path& data_dir) {
  pack_service_config c;
  c.data_dir = data_dir;
  if (!assets_dir.empty()) c.shipped_dir = assets_dir / "packs";
  std::string base;
  if (config.is_object()) {
    auto it = config.find("pack_base_url");
    if (it != config.end() && it->is_string()) {
      base = it->get<std::string>();
    } else if (it != config.end()) {
      log_line("config: pack_base_url is not a text; using the built-in packs");
    }
    c.max_archive_bytes = size_setting(config, "pack_max_archive_bytes", c.max_archive_bytes);
    c.limits.max_file_bytes = size_setting(config, "pack_max_file_bytes", c.limits.max_file_bytes);
    c.limits.max_total_bytes =
        size_setting(config, "pack_max_unpacked_bytes", c.limits.max_total_bytes);
    c.limits.max_entries =
        static_cast<std::size_t>(size_setting(config, "pack_max_entries", c.limits.max_entries));
  }
  // A missing, empty or non-text setting ends up here, with the packs folder of the assets serving
  // as the pack server.
  if (base.empty()) {
    c.base_url = file_url_of_dir(assets_dir / "packs");
  } else if (base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0 ||
             (base.rfind("file:", 0) == 0 && file_url_path(base))) {
    // File names are appended directly, so a base ending in "packs" needs the slash to give
    // "packs/index.json" and not "packsindex.json".
    c.base_url = base.back() == '/' ? base : base + "/";
  } else {
    log_line("config: pack_base_url must be file://, http:// or https://; no packs offered");
  }
  return c;
}

pack_service::pack_service(pack_service_config config, async_poster post)
    : config_(std::move(config)), post_(std::move(post)) {
  // Both libraries are started before a worker thread that uses them can exist, and leftovers are
  // repaired before any pack is looked up.
  ensure_curl_global();
  if (sodium_init() < 0) log_line("packs: libsodium did not start");
  recover_staging();
}

// A std::thread that is still joinable when destroyed ends the program, so the worker is stopped
// and joined first.
pack_service::~pack_service() {
  remote_assets_cancel();
}

void pack_service::recover_staging() {
  std::error_code ec;
  fs::path packs = packs_dir();
  if (!fs::is_directory(packs, ec)) return;
  // The folders are gathered first because the loop below renames and deletes inside the directory
  // being listed.
  std::vector<fs::path> staging;
  for (const auto& e : fs::directory_iterator(packs, ec)) {
    if (e.path().filename().string().rfind(".staging-", 0) == 0) staging.push_back(e.path());
  }
  for (const auto& s : staging) {
    // A run killed between the two renames of an update leaves the old pack here.
    std::string code = s.filename().string().substr(9);
    // The prefix has 9 characters, so ".staging-de" gives "de". The old pack is put back only if
    // no folder has its name and it has its marker; if a folder is there, the new pack had already
    // arrived.
    fs::path old = s / "old";
    if (valid_pack_code(code) && !fs::exists(packs / code, ec) &&
        fs::is_regular_file(old / pack_complete_marker, ec)) {
      fs::rename(old, packs / code, ec);
      if (!ec) log_line("packs: restored the previous " + code + " pack");
    }
    remove_tree(s);
  }
}

namespace {
// A pack list on disk (the saved or the shipped one); false when missing or unusable.
bool read_index_file(const fs::path& file, std::vector<pack_entry>& entries) {
  if (file.empty()) return false;
  const auto f = read_bounded(file, read_cap::pack_index);
  if (!f) {
    // A missing file is normal, on a first run for example, and stays silent; other failures are
    // logged.
    if (!f.missing()) log_line("packs: " + file.string() + " unreadable (" + f.why + ")");
    return false;
  }
  const std::string& text = f.bytes;
  std::string error;
  if (text.empty() || !parse_pack_index(text, entries, error)) {
    entries.clear();
    log_line("packs: " + file.string() + " is not a pack list" +
             (error.empty() ? "" : " (" + error + ")"));
    return false;
  }
  return true;
}
}  // namespace

// Blocks the caller while the list is fetched, within index_timeout_ms for the fetch. The work is
// done on a local list and mutex_ is taken only to swap it in, so other users of the list do not
// wait on the network.
void pack_service::load_index() {
  std::vector<pack_entry> entries;
  std::string text, error;
  bool ok = false;
  if (config_.base_url.empty()) {
    error = "no pack server";
  } else if (config_.online && !config_.online()) {
    error = "offline";  // and nothing is asked of the source, not even a local one
  } else {
    fetch_options opts;
    opts.max_bytes = config_.max_index_bytes;
    opts.total_timeout_ms = config_.index_timeout_ms;
    if (fetch_text(config_.base_url + "index.json", opts, text, error) == fetch_result::ok) {
      ok = parse_pack_index(text, entries, error);
    }
  }
  // A valid list with no entries also counts as an answer and replaces the saved one. The server's
  // text is saved as it came and passes the same checks when read back.
  if (ok) {
    // Without a save area the list is not kept.
    if (!packs_dir().empty()) {
      std::error_code ec;
      fs::create_directories(packs_dir(), ec);
      if (!write_atomic(packs_dir() / "index.json", text)) log_line("packs: cannot save the pack list");
    }
  } else {
    entries.clear();
    log_line("packs: no pack list from the server (" + error + ")");
    // The last list the server sent, else the one that came with the game: a first run
    // without a network still knows which languages exist.
    if (!packs_dir().empty() && read_index_file(packs_dir() / "index.json", entries)) {
      log_line("packs: using the saved pack list");
    } else if (!config_.shipped_dir.empty() &&
               read_index_file(config_.shipped_dir / "index.json", entries)) {
      log_line("packs: using the pack list shipped with the game");
    }
  }
  add_installed(entries);
  std::lock_guard lock(mutex_);
  index_ = std::move(entries);
  index_loaded_ = true;
}

// Lets shipped packs show up in the walk even when the list in use does not name them. The empty
// archive name marks them as having nothing to fetch, which remote_assets_download tests for.
void pack_service::add_installed(std::vector<pack_entry>& entries) const {
  if (config_.shipped_dir.empty()) return;
  std::error_code ec;
  std::vector<std::string> codes;
  for (const auto& e : fs::directory_iterator(config_.shipped_dir, ec)) {
    std::string code = e.path().filename().string();
    if (valid_pack_code(code) && fs::is_regular_file(e.path() / pack_complete_marker, ec))
      codes.push_back(code);
  }
  // Directory order is unspecified; sorting keeps the added codes in the same order from run to
  // run.
  std::sort(codes.begin(), codes.end());
  for (const auto& code : codes) {
    bool listed = std::any_of(entries.begin(), entries.end(),
                              [&](const pack_entry& p) { return p.code == code; });
    // Nothing to download: only its code matters to the list.
    if (!listed) entries.push_back(pack_entry{code, "", 0, ""});
  }
}

// Checking the code first keeps texts such as "../x" out of the paths. An installed pack is
// preferred to the shipped one of the same code, so an update takes effect.
std::optional<fs::path> pack_service::pack_dir(const std::string& code) const {
  if (!valid_pack_code(code)) return std::nullopt;
  std::error_code ec;
  if (!packs_dir().empty() && fs::is_regular_file(packs_dir() / code / pack_complete_marker, ec))
    return packs_dir() / code;
  if (!config_.shipped_dir.empty() &&
      fs::is_regular_file(config_.shipped_dir / code / pack_complete_marker, ec))
    return config_.shipped_dir / code;
  return std::nullopt;
}

std::string pack_service::remote_assets_find_start(const std::string& base) {
  if (base != "./") log_once("packs.find_start.base", "packs: find_start base is always ./");
  // Runs before the lock because load_index takes mutex_ itself.
  load_index();
  std::lock_guard lock(mutex_);
  find_pos_ = 0;
  if (index_.empty()) return "";
  // find_pos_ is the index of the next entry to hand out, and 0 means no walk is under way. With
  // "de" and "fr", start returns "de", the next call "fr", and the one after that an empty text,
  // which ends the walk.
  find_pos_ = 1;
  return index_[0].code;
}

std::string pack_service::remote_assets_find_next() {
  std::lock_guard lock(mutex_);
  if (find_pos_ == 0 || find_pos_ >= index_.size()) return "";
  return index_[find_pos_++].code;
}

std::string pack_service::remote_assets_check(const std::string& code) const {
  return answer(pack_dir(code) ? "ready" : "not_ready");
}

// Answers at once with a refusal or "start"; the outcome of a started download comes later through
// the poster. The first call may block, as it loads the list if no walk has done so.
std::string pack_service::remote_assets_download(const std::string& code) {
  if (busy_) return answer("busy");
  if (!valid_pack_code(code)) return answer("unknown");
  if (config_.online && !config_.online()) {
    log_line("packs: no download of " + code + " while offline");
    return answer("offline");
  }
  if (packs_dir().empty()) {
    log_line("packs: no save area to install " + code + " into");
    return answer("unknown");
  }
  bool loaded = false;
  {
    std::lock_guard lock(mutex_);
    loaded = index_loaded_;
  }
  if (!loaded) load_index();
  pack_entry entry;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(index_.begin(), index_.end(),
                           [&](const pack_entry& e) { return e.code == code; });
    // An installed pack the server does not offer has nothing to download.
    if (it == index_.end() || it->archive.empty()) return answer("unknown");
    // Copied under the lock, because a later load_index may replace the list while the worker is
    // still using the entry.
    entry = *it;
  }
  if (entry.size > config_.max_archive_bytes) {
    log_line("packs: " + code + " is larger than the download cap");
    return answer("too_large");
  }
  if (worker_.joinable()) worker_.join();  // the previous one has finished (busy_ is false)
  cancel_ = false;
  // Set before the thread starts, so a second call right after this one already gets "busy".
  busy_ = true;
  log_line("packs: downloading " + code);
  worker_ = std::thread([this, entry = std::move(entry)]() mutable { run_download(entry); });
  return answer("start");
}

// Waits until the worker has ended. A download stopped this way posts no final status, but one
// already past its last check of cancel_ still installs and reports.
void pack_service::remote_assets_cancel() {
  if (!worker_.joinable()) return;
  if (busy_) log_line("packs: download cancelled");
  cancel_ = true;
  worker_.join();
  cancel_ = false;
}

void pack_service::post_status(const char* status) {
  if (post_) post_({{"id", "remote_assets"}, {"status", status}});
}

void pack_service::run_download(pack_entry entry) {
  // Inside the packs folder, so installing is a rename and not a copy. A pack code starts with a
  // letter, so the leading dot keeps this folder from being taken for a pack.
  fs::path staging = packs_dir() / (".staging-" + entry.code);
  std::string error;
  bool ok = false;
  bool stopped = false;
  // Every way out of the function ends here. Staging is removed and busy_ cleared before the
  // status is posted, so a receiver that asks for the next download on "complete" is not told
  // "busy".
  auto finish = [&] {
    remove_tree(staging);
    busy_ = false;
    if (stopped) return;
    if (ok) {
      log_line("packs: " + entry.code + " installed");
      post_status("complete");
    } else {
      log_line("packs: " + entry.code + " failed: " + error);
      post_status("error");
    }
  };

  std::error_code ec;
  remove_tree(staging);
  fs::create_directories(staging / "pack", ec);
  if (ec) {
    error = "cannot create " + staging.string() + ": " + ec.message();
    return finish();
  }

  auto progress = [&](std::uint64_t done) {
    if (post_) {
      post_({{"id", "remote_assets"},
             {"status", "download"},
             {"total_size", entry.size},
             {"downloaded_size", done}});
    }
  };
  progress(0);

  fs::path part = staging / "archive.part";
  {
    // The staging folder was just emptied, so the file must be new; an existing file or a link at
    // this name makes the open fail.
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = "cannot write the download";
      return finish();
    }
    crypto_hash_sha256_state sha;
    crypto_hash_sha256_init(&sha);
    std::uint64_t got = 0, last_posted = 0;
    // Limits the messages to roughly one per hundredth: 12345 bytes give a step of 123. A chunk
    // longer than the step still posts just once.
    const std::uint64_t step = std::max<std::uint64_t>(entry.size / 100, 1);
    bool write_failed = false;
    fetch_options opts;
    // Anything longer is not the pack of the index; the cap holds whatever the index says.
    opts.max_bytes = std::min(entry.size, config_.max_archive_bytes);
    opts.cancel = &cancel_;
    auto result = fetch_url(
        config_.base_url + entry.archive, opts,
        [&](const char* d, std::size_t n) {
          // A short write counts as a failure. Hashing each chunk as it is written saves reading
          // the archive again.
          if (::write(fd, d, n) != static_cast<ssize_t>(n)) {
            write_failed = true;
            return false;
          }
          crypto_hash_sha256_update(&sha, reinterpret_cast<const unsigned char*>(d), n);
          got += n;
          // The second condition makes sure the full size is reported even when the last piece is
          // shorter than a step.
          if (got - last_posted >= step || got == entry.size) {
            last_posted = got;
            progress(got);
          }
          return true;
        },
        error);
    // The result is kept and judged only after the fetch result, so a cancel or a fetch error is
    // reported as itself.
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (result == fetch_result::cancelled) {
      stopped = true;
      return finish();
    }
    if (result != fetch_result::ok) {
      // Replaces the fetch's "stopped by the receiver", which would hide that the disk write
      // failed.
      if (write_failed) error = "cannot write the download";
      return finish();
    }
    if (!synced) {
      error = "cannot write the download";
      return finish();
    }
    // Only a short download can get here, as a longer one has already failed at the cap.
    if (got != entry.size) {
      error = "download cut short (" + std::to_string(got) + " of " + std::to_string(entry.size) +
              " bytes)";
      return finish();
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&sha, digest);
    if (hex(digest, sizeof digest) != entry.sha256) {
      error = "SHA-256 does not match the pack list";
      return finish();
    }
  }

  if (!unpack_pack_file(part, entry.code, staging / "pack", config_.limits, &cancel_, error)) {
    // A cancel makes unpacking fail as well; it must end silently and not as an error.
    stopped = cancel_.load();
    return finish();
  }
  fs::remove(part, ec);
  nlohmann::json marker = {{"code", entry.code}, {"sha256", entry.sha256}};
  // Written after unpacking has succeeded and before the folder is moved, so a folder with a
  // marker holds a complete pack.
  if (!write_atomic(staging / "pack" / pack_complete_marker, marker.dump())) {
    error = "cannot write the completion marker";
    return finish();
  }
  // The last point where a cancel counts; from here the install runs to its end.
  if (cancel_) {
    stopped = true;
    return finish();
  }
  ok = install(entry, error);
  finish();
}

// Puts the unpacked folder under its final name. Over an existing pack it swaps the two in one
// step where the file system can, so the name always leads to a whole pack.
bool pack_service::install(const pack_entry& entry, std::string& error) {
  fs::path packs = packs_dir();
  fs::path staging = packs / (".staging-" + entry.code);
  fs::path fresh = staging / "pack";
  fs::path target = packs / entry.code;
  std::error_code ec;
  // Looks at the name itself without following links, so a dangling link also counts as something
  // in the way.
  bool had_old = fs::exists(fs::symlink_status(target, ec));
  if (!had_old) {
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
      error = std::string("cannot move the pack into place: ") + std::strerror(errno);
      return false;
    }
  } else if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // The old pack now sits in the staging folder, which finish() removes.
  } else if (errno == EINVAL || errno == ENOSYS) {
    // No atomic exchange on this file system: two renames; start-up repairs a crash between.
    fs::path old = staging / "old";
    if (::rename(target.c_str(), old.c_str()) != 0) {
      error = std::string("cannot move the old pack aside: ") + std::strerror(errno);
      return false;
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
      // The text is built before the old pack is moved back, as that rename may change errno.
      error = std::string("cannot move the pack into place: ") + std::strerror(errno);
      ::rename(old.c_str(), target.c_str());
      return false;
    }
  } else {
    error = std::string("cannot move the pack into place: ") + std::strerror(errno);
    return false;
  }
  sync_folder(packs);
  return true;
}

}  // namespace px
