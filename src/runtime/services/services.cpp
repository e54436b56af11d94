/*
 * Builds the game's outside components once from the setup, then drives them each frame and
 * reports their state. Settings of the wrong type or out of range fall back to defaults or empty
 * texts instead of throwing. The constructor's order matters: the network state comes before the
 * packs, which ask it whether they may go online, and the folder of local pages before the address
 * opener that receives it. The address getters choose between config.json on phones and HTML pages
 * in the asset tree elsewhere.
 */
#include "runtime/services/services.hpp"

#include <unistd.h>

#include <filesystem>

#include "runtime/entity/log.hpp"
#include "runtime/platform/device_language.hpp"
#include "runtime/services/fetch.hpp"

namespace px {
namespace fs = std::filesystem;

// Entries that are not texts are skipped one by one: ["market", 5] gives just "market".
std::vector<std::string> store_schemes(const nlohmann::json& config) {
  std::vector<std::string> out;
  if (!config.is_object()) return out;
  auto it = config.find("open_address_schemes");
  if (it == config.end() || !it->is_array()) return out;
  for (const auto& s : *it) {
    if (s.is_string()) out.push_back(s.get<std::string>());
  }
  return out;
}

// The type is tested before the value is taken, as get would throw on a number or null.
std::string config_text(const nlohmann::json& config, const char* key) {
  if (!config.is_object()) return "";
  auto it = config.find(key);
  return it != config.end() && it->is_string() ? it->get<std::string>() : "";
}

namespace {
// The range is tested as long long before narrowing to int, so a huge number cannot wrap into a
// valid one. 1 to 99999 are taken; 0, 100000 or "90" as a text give 120.
int toast_frames(const nlohmann::json& config) {
  if (config.is_object()) {
    auto it = config.find("toast_frames");
    if (it != config.end() && it->is_number_integer() && it->get<long long>() > 0 &&
        it->get<long long>() < 100000)
      return it->get<int>();
  }
  return 120;
}

// A path from the setup wins, is used as given and works without a save area; only the name from
// config.json is restricted and placed in data_dir. Null means that there is no file to write to.
std::unique_ptr<analytics_sink> analytics_file_sink(const services_setup& s) {
  std::string path = s.analytics_log;
  if (path.empty() && s.data_dir.empty()) return nullptr;  // no save area: nothing is kept
  if (path.empty()) {
    std::string name = config_text(s.config, "analytics_log_file");
    if (name.empty()) name = "analytics.jsonl";
    // Only a plain file name in the save area.
    if (name.find('/') != std::string::npos || name[0] == '.') {
      log_line("config: analytics_log_file must be a plain file name; using analytics.jsonl");
      name = "analytics.jsonl";
    }
    path = (fs::path(s.data_dir) / name).string();
  }
  return std::make_unique<jsonl_analytics_sink>(path);
}
}  // namespace

services::services(services_setup s) : config_(s.config) {
  // The match is exact: any other text, "Android" included, counts as desktop.
  phone_ = s.os == "android" || s.os == "ios";
  ios_ = s.os == "ios";
  device_lang_ = px::device_language(s.device_lang);

  auto pack_cfg = pack_service_config::from_config(s.config, s.assets_dir, s.data_dir);
  if (auto folder = file_url_path(pack_cfg.base_url); folder && s.network.empty()) {
    // A local pack source is "up" while its list can be read (a removable disc, a share).
    network = std::make_unique<network_state>(
        [index = *folder / "index.json"] {
          std::error_code ec;
          return fs::is_regular_file(index, ec) && ::access(index.c_str(), R_OK) == 0;
        },
        std::chrono::seconds(5));
  } else {
    // Also taken for a local source when s.network is set, so a forced "on" or "off" is not
    // overruled by the file check.
    network = std::make_unique<network_state>(s.network, pack_cfg.base_url);
  }
  pack_cfg.online = [net = network.get()] { return net->online(); };
  // The config is moved away here, so base_url has to be read before this.
  packs = std::make_unique<pack_service>(std::move(pack_cfg), s.post);
  voices = std::make_unique<voice_files>(s.data_dir, s.assets_dir);
  auto sink =
      s.analytics_sink_override ? std::move(s.analytics_sink_override) : analytics_file_sink(s);
  events = std::make_unique<analytics>(std::move(sink), s.frame);
  // The consent manager's memory lives in the save area, beside the game's own files.
  ads = std::make_unique<ad_mediation_sdk>(
      consent_for_platform(consent_manager_config::from_config(s.config), s.config, phone_,
                           s.age_gate),
      s.post,
      s.data_dir.empty() ? fs::path() : fs::path(s.data_dir) / "cmp_state.json");
  asset_report = std::make_unique<asset_copy_report>(phone_, s.asset_report_frames, s.post);
  promo = std::make_unique<cross_promotion>(s.post);
  rating = std::make_unique<rating_prompt>();
  toasts = std::make_unique<toast_queue>(toast_frames(s.config));
  // Made absolute now, so a later change of the working directory does not matter. It stays empty
  // without an asset folder, and local_page then returns "".
  if (!s.assets_dir.empty()) pages_dir_ = fs::absolute(fs::path(s.assets_dir) / "legal");
  addresses = std::make_unique<address_opener>(store_schemes(s.config), nullptr,
                                               phone_ ? "" : pages_dir_.string());
  // Headless runs (tests, scripts) log the address but start no browser.
  if (!s.headless) addresses->use_system_viewer();
}

services::~services() = default;

void services::frame() {
  asset_report->frame();
  ads->frame();
  toasts->frame();
  addresses->reap();
}

// Adds its keys to out and leaves other keys alone. user_age is null until an age is known, and
// the network is asked afresh on each call.
void services::describe(nlohmann::json& out) const {
  out["toast"] = toasts->current();
  out["toasts"] =
      nlohmann::json(std::vector<std::string>(toasts->history().begin(), toasts->history().end()));
  out["rating_prompts"] = rating->shown();
  out["opened"] = addresses->opened();
  out["network"] = network->online() ? "on" : "off";
  out["device_lang"] = device_lang_;
  out["ads"] = {{"initialised", ads->initialised()},
                {"user_age", ads->user_age() ? nlohmann::json(*ads->user_age()) : nullptr},
                {"age_given", ads->age_given()}};
  out["packs"] = {{"busy", packs->busy()}};
  out["assets_copy_sent"] = asset_report->sent();
  out["promo"] = promo->initialised();
}

// For "fr" and "terms" it tries legal/fr/terms.html, then legal/en/terms.html. A language that
// valid_pack_code refuses never becomes part of a path. Errors of the file test go to ec and count
// as a missing page.
std::string services::local_page(const char* name, const std::string& lang) const {
  if (pages_dir_.empty()) return "";
  std::error_code ec;
  for (const std::string& code : {lang, std::string("en")}) {
    if (!valid_pack_code(code)) continue;
    fs::path page = pages_dir_ / code / (std::string(name) + ".html");
    if (fs::is_regular_file(page, ec)) return file_url_of_file(page);
  }
  // The key holds the page name but not the language, so one missing page does not log again for
  // each language tried.
  log_once(std::string("services.page.") + name,
           std::string("services: the page ") + name + " is not in the asset tree");
  return "";
}

// On phones lang plays no part: the address is the configured text, or "" when that is missing.
// The two getters below follow the same pattern.
std::string services::store_page(const std::string& lang) const {
  if (!phone_) return local_page("other_games", lang);
  return config_text(config_, ios_ ? "store_page_ios" : "store_page_other");
}
std::string services::terms_address(const std::string& lang) const {
  if (!phone_) return local_page("terms", lang);
  return config_text(config_, ios_ ? "terms_url_ios" : "terms_url_other");
}
std::string services::privacy_address(const std::string& lang) const {
  if (!phone_) return local_page("privacy", lang);
  return config_text(config_, ios_ ? "privacy_url_ios" : "privacy_url_other");
}

}  // namespace px
