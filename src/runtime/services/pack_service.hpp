#pragma once
// The language-pack service: knows the packs of a pack server, tells whether one is installed,
// downloads one at a time on a background thread and installs it atomically in
// "<data-dir>/packs/<code>/". Packs installed with the game ("<assets>/packs/<code>/") count as
// present. Its messages ({"id":"remote_assets","status":...}) go through the poster.
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/services/async_poster.hpp"
#include "runtime/services/pack_index.hpp"
#include "runtime/services/pack_unpack.hpp"

namespace px {

struct pack_service_config {
  std::string base_url;  // index.json and the archives live here; ends with '/'
  std::filesystem::path data_dir;
  // "<assets>/packs": the list shipped with the game (index.json) and the packs installed with
  // it. Empty: neither.
  std::filesystem::path shipped_dir;
  unpack_limits limits;
  std::uint64_t max_archive_bytes = 256ull << 20;
  std::uint64_t max_index_bytes = 1ull << 20;
  long index_timeout_ms = 5000;
  // While this says the network is down, nothing is asked of the server (no index, no
  // download): the saved or shipped list is used, so the language screen never waits for a
  // time-out. Empty: always ask.
  std::function<bool()> online;

  // From config.json: "pack_base_url" ("" = file:// of <assets>/packs/) and the size limits.
  static pack_service_config from_config(const nlohmann::json& config,
                                         const std::filesystem::path& assets_dir,
                                         const std::filesystem::path& data_dir);
};

// The marker written last into an installed pack; a folder without it is not a pack.
inline constexpr const char* pack_complete_marker = ".complete";

class pack_service {
 public:
  pack_service(pack_service_config config, async_poster post);
  ~pack_service();
  pack_service(const pack_service&) = delete;
  pack_service& operator=(const pack_service&) = delete;

  // The codes the server offers, present or not, in the server's order, then the installed
  // packs it does not list. The base path is always "./". The list is read again at every
  // find_start; when the server cannot be reached, the copy saved at the last success is used,
  // else the list shipped with the game.
  std::string remote_assets_find_start(const std::string& base);
  std::string remote_assets_find_next();
  // {"r":"ready"} for a complete pack, downloaded or installed with the game; else
  // {"r":"not_ready"}.
  std::string remote_assets_check(const std::string& code) const;
  // {"r":"start"} when a download began; {"r":"busy"} while another runs, {"r":"unknown"}
  // for a code the server does not offer, {"r":"too_large"} over the size cap, {"r":"offline"}
  // while the network is down.
  std::string remote_assets_download(const std::string& code);
  // Stops the download under way (if any) and waits until nothing of it is left.
  void remote_assets_cancel();

  bool busy() const { return busy_.load(); }
  // Empty without a save area: no pack is kept or installed there then.
  std::filesystem::path packs_dir() const {
    return config_.data_dir.empty() ? std::filesystem::path() : config_.data_dir / "packs";
  }
  // Where an installed pack's files are: the save area's download first, then the one installed
  // with the game; none when the pack is not complete in either.
  std::optional<std::filesystem::path> pack_dir(const std::string& code) const;
  const std::string& base_url() const { return config_.base_url; }

 private:
  void load_index();
  // Appends the installed packs that entries does not list, in code order.
  void add_installed(std::vector<pack_entry>& entries) const;
  void run_download(pack_entry entry);
  bool install(const pack_entry& entry, std::string& error);
  void recover_staging();
  void post_status(const char* status);

  pack_service_config config_;
  async_poster post_;
  mutable std::mutex mutex_;
  std::vector<pack_entry> index_;
  bool index_loaded_ = false;
  std::size_t find_pos_ = 0;
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace px
