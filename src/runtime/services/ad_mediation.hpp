#pragma once
// The ad-mediation SDK with its consent manager, simulated: no ads are fetched. After
// initialisation the consent manager asks for the age gate and for the consent report as
// config.json says, by posting {"type":"cmp","action":...} messages. Like a real consent
// manager it remembers on the device (a file in the save area) whether an age was given.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/services/async_poster.hpp"

namespace px {

// When the consent manager asks for the age gate ("cmp_age_gate_mode").
enum class age_gate_mode {
  until_answered,  // every run until an age has been given on this device (default)
  always,          // every run
  once,            // the first run on this device only, answered or not
  never,
};

struct consent_manager_config {
  age_gate_mode age_gate = age_gate_mode::until_answered;  // "cmp_ask_age_gate": false = never
  int age_gate_frames = 60;         // "cmp_age_gate_frames": frames after initialisation
  bool ask_consent = true;          // "cmp_consent_get"
  int consent_frames = 30;          // "cmp_consent_get_frames"
  std::string consent_value = "1";  // "cmp_consent_value" (a number or a text)

  static consent_manager_config from_config(const nlohmann::json& config);
};

// Whether the consent manager asks for the age gate at all: only where ads are shown (the
// phone builds), unless the parents say "never" or "always". "cmp_ask_age_gate" in config.json
// wins over both: true asks on any system (tests), false never asks.
consent_manager_config consent_for_platform(consent_manager_config cmp,
                                            const nlohmann::json& config, bool shows_ads,
                                            const std::string& parents_age_gate);

// The platform's app key from config.json ("ads_app_key_ios" or "ads_app_key_other").
std::string ads_app_key(const nlohmann::json& config, bool ios);
// Nine lower-case hexadecimal characters.
bool valid_ads_app_key(const std::string& key);

class ad_mediation_sdk {
 public:
  // state_file: where the consent manager keeps its answer; empty keeps it for this run only.
  ad_mediation_sdk(consent_manager_config cmp, async_poster post,
                   std::filesystem::path state_file = {});

  // Once per run; a malformed key leaves the SDK (and its consent manager) off.
  bool init(const std::string& app_key, int flag);
  bool initialised() const { return initialised_; }
  void set_user_age(int age);
  std::optional<int> user_age() const { return age_; }
  std::string consent_value() const { return cmp_.consent_value; }
  // Whether an age has been given on this device (in this run or an earlier one).
  bool age_given() const { return stored_.age_given; }

  // Once per frame: the consent manager's timed requests.
  void frame();

 private:
  struct stored_state {
    bool age_given = false;
    bool asked = false;  // the age gate has been asked for on this device
  };
  void load_state();
  void save_state();
  bool wants_age_gate() const;

  consent_manager_config cmp_;
  async_poster post_;
  std::filesystem::path state_file_;
  stored_state stored_;
  bool initialised_ = false;
  long long frames_since_init_ = 0;
  bool age_gate_sent_ = false;
  bool consent_sent_ = false;
  std::optional<int> age_;
};

}  // namespace px
