/*
 * Turns JSON settings into a schedule of consent requests and posts them as frames go by. The
 * settings are parsed first, can then be narrowed for the platform, and go to the SDK object,
 * whose constructor reads the flags saved by earlier runs. Nothing is posted until init accepts a
 * key; after that the per-frame call counts up and posts each request at most once. The saved
 * flags decide whether the age request is still due, and they are written again when an age first
 * arrives or when the once mode asks.
 */
#include "runtime/services/ad_mediation.hpp"

#include <fstream>
#include <iterator>

#include "runtime/entity/log.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/bounded_read.hpp"
#include "runtime/platform/json_depth.hpp"

namespace px {

namespace {
int frames_setting(const nlohmann::json& config, const char* key, int fallback) {
  auto it = config.find(key);
  if (it == config.end()) return fallback;
  // The type test must come first, because get throws on a text. The upper limit keeps the value
  // within an int for the return below.
  if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1'000'000) {
    log_line(std::string("config: ") + key + " is not a frame count; using " +
             std::to_string(fallback));
    return fallback;
  }
  return it->get<int>();
}

bool flag_setting(const nlohmann::json& config, const char* key, bool fallback) {
  auto it = config.find(key);
  if (it == config.end()) return fallback;
  if (!it->is_boolean()) {
    log_line(std::string("config: ") + key + " is not true/false");
    return fallback;
  }
  return it->get<bool>();
}
}  // namespace

consent_manager_config consent_manager_config::from_config(const nlohmann::json& config) {
  consent_manager_config c;
  if (!config.is_object()) return c;
  if (auto it = config.find("cmp_age_gate_mode"); it != config.end()) {
    // A value that is not a text becomes "" and ends in the logging branch, which leaves the
    // default mode in place.
    const std::string mode = it->is_string() ? it->get<std::string>() : "";
    if (mode == "until_answered") {
      c.age_gate = age_gate_mode::until_answered;
    } else if (mode == "always") {
      c.age_gate = age_gate_mode::always;
    } else if (mode == "once") {
      c.age_gate = age_gate_mode::once;
    } else if (mode == "never") {
      c.age_gate = age_gate_mode::never;
    } else {
      log_line("config: cmp_age_gate_mode is not until_answered, always, once or never");
    }
  }
  // The older switch still turns the request off.
  if (!flag_setting(config, "cmp_ask_age_gate", true)) c.age_gate = age_gate_mode::never;
  // The current value is passed as the fallback, so the defaults are kept in one place, the
  // struct.
  c.age_gate_frames = frames_setting(config, "cmp_age_gate_frames", c.age_gate_frames);
  c.ask_consent = flag_setting(config, "cmp_consent_get", c.ask_consent);
  c.consent_frames = frames_setting(config, "cmp_consent_get_frames", c.consent_frames);
  if (auto it = config.find("cmp_consent_value"); it != config.end()) {
    if (it->is_string()) {
      c.consent_value = it->get<std::string>();
    } else if (it->is_number_integer()) {
      // A number 1 becomes "1"; 1.5 is not a whole number, so it is logged and the default stays.
      c.consent_value = std::to_string(it->get<long long>());
    } else {
      log_line("config: cmp_consent_value is neither a text nor a whole number");
    }
  }
  return c;
}

consent_manager_config consent_for_platform(consent_manager_config cmp,
                                            const nlohmann::json& config, bool shows_ads,
                                            const std::string& parents_age_gate) {
  if (config.is_object()) {
    const auto it = config.find("cmp_ask_age_gate");
    if (it != config.end() && it->is_boolean()) return cmp;  // from_config has applied it
  }
  // Any text other than "always" and "never" leaves the choice to shows_ads. The result can only
  // switch the request off: a mode already set to never stays so even when the parents say
  // "always".
  const bool asks = parents_age_gate == "always" || (parents_age_gate != "never" && shows_ads);
  if (!asks) cmp.age_gate = age_gate_mode::never;
  return cmp;
}

bool valid_ads_app_key(const std::string& key) {
  if (key.size() != 9) return false;
  for (char c : key) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string ads_app_key(const nlohmann::json& config, bool ios) {
  const char* name = ios ? "ads_app_key_ios" : "ads_app_key_other";
  if (!config.is_object()) return "";
  auto it = config.find(name);
  return it != config.end() && it->is_string() ? it->get<std::string>() : "";
}

ad_mediation_sdk::ad_mediation_sdk(consent_manager_config cmp, async_poster post,
                                   std::filesystem::path state_file)
    : cmp_(std::move(cmp)), post_(std::move(post)), state_file_(std::move(state_file)) {
  load_state();
}

// An unreadable file counts as a device that has answered nothing; it is left as it is until
// the consent manager has something new to keep.
void ad_mediation_sdk::load_state() {
  if (state_file_.empty()) return;
  const auto f = read_bounded(state_file_, read_cap::small_state);
  if (f.missing()) return;
  if (!f) {
    log_line("ads: " + state_file_.filename().string() + " unreadable (" + f.why +
             "); the consent manager asks again");
    return;
  }
  const std::string& text = f.bytes;
  // Text nested too deeply is never parsed; it gets the same discarded value that a failed parse
  // returns here, so one test covers both.
  auto j = json_depth_within(text) ? nlohmann::json::parse(text, nullptr, false)
                                   : nlohmann::json(nlohmann::json::value_t::discarded);
  if (j.is_discarded() || !j.is_object()) {
    log_line("ads: " + state_file_.filename().string() + " is damaged; the consent manager asks again");
    return;
  }
  // A missing key or one that is not a boolean reads as false, so one bad entry does not lose the
  // other.
  auto flag = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
  };
  stored_.age_given = flag("age_given");
  stored_.asked = flag("asked");
}

void ad_mediation_sdk::save_state() {
  if (state_file_.empty()) return;
  // Both flags are written each time, so saving one keeps the other. If the write fails, the
  // values in memory still hold for this run.
  const nlohmann::json j = {{"age_given", stored_.age_given}, {"asked", stored_.asked}};
  std::string error;
  if (!atomic_write(state_file_, j.dump() + "\n", error))
    log_line("ads: consent manager state not saved: " + error);
}

bool ad_mediation_sdk::wants_age_gate() const {
  switch (cmp_.age_gate) {
    case age_gate_mode::until_answered: return !stored_.age_given;
    case age_gate_mode::always: return true;
    case age_gate_mode::once: return !stored_.asked;
    case age_gate_mode::never: return false;
  }
  return false;
}

bool ad_mediation_sdk::init(const std::string& app_key, int flag) {
  // A repeated call succeeds without looking at the key or restarting the frame count. After a
  // refused key the SDK is still off, so a later call with a good key can start it.
  if (initialised_) {
    log_once("ads.init.twice", "ads: already initialised");
    return true;
  }
  if (!valid_ads_app_key(app_key)) {
    log_line("ads: app key is not 9 lower-case hex characters; SDK stays off");
    return false;
  }
  initialised_ = true;
  frames_since_init_ = 0;
  log_debug("ads: initialised (" + std::to_string(flag) + ")");
  return true;
}

void ad_mediation_sdk::set_user_age(int age) {
  age_ = age;
  log_line("ads: user age " + std::to_string(age));
  // Only the fact that an age was given is saved, not the age. Later calls change the age in
  // memory without writing the file.
  if (!stored_.age_given) {
    stored_.age_given = true;
    save_state();
  }
}

void ad_mediation_sdk::frame() {
  if (!initialised_) return;
  // Counted before the tests, so a delay of 0 posts on the first frame after init, just as 1 does.
  ++frames_since_init_;
  // The need is checked at the moment of asking: with the default mode and delay, an age set
  // before frame 60 means the request is not posted.
  if (!age_gate_sent_ && frames_since_init_ >= cmp_.age_gate_frames && wants_age_gate()) {
    age_gate_sent_ = true;
    // Only the once-mode needs to remember the asking itself.
    if (!stored_.asked && cmp_.age_gate == age_gate_mode::once) {
      // Saved before the request goes out, so the asking counts even if the run ends without an
      // answer.
      stored_.asked = true;
      save_state();
    }
    if (post_) post_({{"type", "cmp"}, {"action", "age_gate"}});
  }
  if (cmp_.ask_consent && !consent_sent_ && frames_since_init_ >= cmp_.consent_frames) {
    consent_sent_ = true;
    if (post_) post_({{"type", "cmp"}, {"action", "consent_get"}});
  }
}

}  // namespace px
