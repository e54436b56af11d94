#pragma once
// Every outside component the game talks to, built from config.json and the command line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/platform/address_opener.hpp"
#include "runtime/platform/network_state.hpp"
#include "runtime/platform/toast.hpp"
#include "runtime/services/ad_mediation.hpp"
#include "runtime/services/analytics.hpp"
#include "runtime/services/async_poster.hpp"
#include "runtime/services/extensions.hpp"
#include "runtime/services/pack_service.hpp"
#include "runtime/services/voice_files.hpp"

namespace px {

struct services_setup {
  nlohmann::json config = nlohmann::json::object();
  std::string assets_dir;
  std::string data_dir;
  std::string os = "windows";  // windows, linux, android, ios
  bool headless = false;       // never starts a browser
  std::string analytics_log;   // "" = the file named in config.json, in the save area
  std::string network;         // "on", "off", "" = ask the pack server's host
  std::string device_lang;     // "" = the system locale
  int asset_report_frames = 60;
  // The parents' "age_gate": "auto" asks only where ads are shown (phones), "never", "always".
  std::string age_gate = "auto";
  async_poster post;
  std::function<std::uint64_t()> frame;
  // Tests may bring their own sink (an analytics_recorder).
  std::unique_ptr<analytics_sink> analytics_sink_override;
};

// Store schemes allowed besides http and https ("open_address_schemes" in config.json).
std::vector<std::string> store_schemes(const nlohmann::json& config);
// A text setting of config.json, "" when missing or not a text.
std::string config_text(const nlohmann::json& config, const char* key);

class services {
 public:
  explicit services(services_setup setup);
  ~services();
  services(const services&) = delete;
  services& operator=(const services&) = delete;

  // Once per frame, after the world's frame: timers of the simulated SDKs, toast, viewers.
  void frame();
  // What a script may check: {"toast", "toasts", "rating_prompts", "opened", "network",
  // "device_lang", "ads": {...}, "packs": {"busy"}, "assets_copy_sent", "promo"}.
  void describe(nlohmann::json& out) const;

  bool phone() const { return phone_; }
  bool ios() const { return ios_; }
  const std::string& device_language() const { return device_lang_; }
  bool network_up() const { return network->online(); }

  // The other-games, terms-of-use and privacy addresses: on phones the platform's from
  // config.json; on the desktop the game's own page in the language (English when that
  // language has none), "" when the page is missing.
  std::string store_page(const std::string& lang) const;
  std::string terms_address(const std::string& lang) const;
  std::string privacy_address(const std::string& lang) const;

  std::unique_ptr<pack_service> packs;
  std::unique_ptr<voice_files> voices;
  std::unique_ptr<analytics> events;
  std::unique_ptr<ad_mediation_sdk> ads;
  std::unique_ptr<asset_copy_report> asset_report;
  std::unique_ptr<cross_promotion> promo;
  std::unique_ptr<rating_prompt> rating;
  std::unique_ptr<toast_queue> toasts;
  std::unique_ptr<address_opener> addresses;
  std::unique_ptr<network_state> network;

 private:
  // file: address of legal/<lang>/<name>.html in the asset tree.
  std::string local_page(const char* name, const std::string& lang) const;

  nlohmann::json config_;
  std::filesystem::path pages_dir_;
  bool phone_ = false;
  bool ios_ = false;
  std::string device_lang_;
};

}  // namespace px
