/*
 * Runs one whole game inside the test process and steps it only when a test asks. The constructor
 * turns a game_setup into the game's options, hooks the log and starts the game. After that, input
 * helpers queue events and frames() lets the game consume them. Queries read the world, the JSON
 * dump, the captured log or the window's pixels. Whether init succeeded decides if any frame runs
 * at all.
 */
#include "game_harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/app/game.hpp"
#include "game/core/swap_room.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px::test {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Parsing does not throw: a missing or broken config.json reaches from_config as a discarded JSON
// value.
map_storage game_store() {
  std::ifstream in(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json");
  return map_storage::from_config(json::parse(in, nullptr, false));
}

// A caller's own "lang" is kept, but "pixt_intro" is overwritten whatever was passed. A failed
// save is reported as a test failure and the setup is still returned.
game_setup menu_setup(const fs::path& data, json settings) {
  if (!settings.contains("lang")) settings["lang"] = "en";
  settings["pixt_intro"] = 0;
  fs::create_directories(data);
  std::string error;
  EXPECT_TRUE(game_store().save(data / "setting.json", settings, error)) << error;
  age_gate_answered(data);
  game_setup s;
  s.data_dir = data;
  return s;
}

void age_gate_answered(const fs::path& data) {
  fs::create_directories(data);
  std::ofstream(data / "cmp_state.json") << R"({"age_given":true,"asked":true})" << '\n';
}

// The screen name can already be "menu" while a swap_room is still alive, hence the second wait of
// up to 120 frames.
bool reach_menu(game_harness& run) {
  return run.ok() && run.run_until_screen("menu", 600) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 120) >= 0;
}

game_harness::game_harness(game_setup setup) : setup_(std::move(setup)) {
  // Hooked up before the game is built, so lines logged during its construction and init are
  // captured too.
  sink_ = add_log_sink([this](std::string_view line) { log_.emplace_back(line); });
  set_log_quiet(true);
  options o;
  o.headless = !setup_.window_platform;
  if (setup_.window_platform) o.audio = "loopback";
  o.data_dir = setup_.data_dir.string();
  o.assets_dir = setup_.assets_dir.string();
  o.os = setup_.os;
  o.window_w = setup_.window.w;
  o.window_h = setup_.window.h;
  o.seed = setup_.seed;
  o.analytics_log = setup_.analytics_log.string();
  o.device_lang = setup_.device_lang;
  o.network = setup_.network;
  o.config_file = setup_.config_file.string();
  // Stands in for each conf path the setup leaves empty, so the options always carry an explicit
  // path.
  const fs::path none = setup_.data_dir / "no-pixters.conf";
  o.system_conf = (setup_.system_conf.empty() ? none : setup_.system_conf).string();
  o.user_conf = (setup_.user_conf.empty() ? none : setup_.user_conf).string();
  o.conf_set = setup_.conf_set;
  // No simulated asset-copy report: the phone tests post it themselves.
  o.asset_report_frames = -1;
  game_ = std::make_unique<game>(std::move(o));
  world_ = &game_->w();
  // ok_ is still false here, so frames() called from the hook does nothing; world_ is already set,
  // so w() and first() can be used.
  if (setup_.prepare) setup_.prepare(*this);
  ok_ = game_->init(error_);
  frames(setup_.settle_frames);
}

game_harness::~game_harness() {
  // Another game of this test may have its GL context current: free this one's own objects.
  if (game_) game_->context().plat().make_current();
  // The game goes before the sink, so lines it logs while being torn down still land in log_. The
  // sink holds this harness's address and must not outlive it.
  game_.reset();
  remove_log_sink(sink_);
}

// May run fewer than n frames: quitting is checked before each step.
void game_harness::frames(int n) {
  if (!ok_) return;
  game_->context().plat().make_current();
  for (int i = 0; i < n && !game_->quitting(); ++i) game_->step();
}

bool game_harness::ended() const {
  return game_->quitting();
}

void game_harness::press_down(double x, double y, int touch) {
  touch_at(input_event::kind::touch_down, x, y, touch);
}

void game_harness::move_to(double x, double y, int touch) {
  touch_at(input_event::kind::touch_move, x, y, touch);
}

// Layout units are mapped to window pixels with the mapping of this moment. In a 2048x1150 window
// showing 1024x575 units, (512, 287.5) becomes (1024, 575).
void game_harness::touch_at(input_event::kind kind, double x, double y, int touch) {
  double wx = 0, wy = 0;
  auto& in = game_->input();
  in.mapping().to_window(x, y, wx, wy);
  last_touch_x_ = wx;
  last_touch_y_ = wy;
  in.push({kind, touch, wx, wy});
}

// Uses the position stored by the last press or move, already in window pixels, so a resize in
// between does not shift it.
void game_harness::release(int touch) {
  game_->input().push({input_event::kind::touch_up, touch, last_touch_x_, last_touch_y_});
}

void game_harness::tap(double x, double y) {
  press_down(x, y);
  frames(3);
  release();
  frames(1);
}

// The up event is queued after the frame, so the game sees it only on the next one.
void game_harness::back_key() {
  auto& in = game_->input();
  in.push({input_event::kind::key_down, static_cast<int>(key::back), 0, 0});
  frames(1);
  in.push({input_event::kind::key_up, static_cast<int>(key::back), 0, 0});
}

void game_harness::close_window() {
  auto& in = game_->input();
  in.push({input_event::kind::key_down, static_cast<int>(key::close), 0, 0});
  in.push({input_event::kind::key_up, static_cast<int>(key::close), 0, 0});
  frames(1);
}

// The notches travel in the event's y value.
void game_harness::wheel(double notches) {
  game_->input().push({input_event::kind::wheel, 0, 0, notches});
}

// With max_frames 2, done() is asked up to three times, around two frames; a condition that
// already holds returns 0 without stepping.
int game_harness::run_until(const std::function<bool()>& done, int max_frames) {
  for (int f = 0; f <= max_frames; ++f) {
    if (done()) return f;
    if (f < max_frames) frames(1);
  }
  return -1;
}

int game_harness::run_until_screen(const std::string& screen, int max_frames) {
  return run_until([&] { return this->screen() == screen; }, max_frames);
}

std::string game_harness::screen() const {
  return world_->current_screen_name();
}

json game_harness::state() const {
  return game_->state_json();
}

json game_harness::state_at(std::string_view path) const {
  std::string pointer = "/" + std::string(path);
  // "game_state.view_x" becomes "/game_state/view_x", so a key that itself contains a dot cannot
  // be reached.
  std::replace(pointer.begin(), pointer.end(), '.', '/');
  const json all = state();
  const json::json_pointer ptr(pointer);
  return all.contains(ptr) ? all.at(ptr) : json();
}

void game_harness::set_state(const std::string& field, const json& value) {
  json j = game_->context().gs;
  // Checked first because j[field] would quietly add a missing key.
  if (!j.contains(field)) {
    ADD_FAILURE() << "game_state has no field '" << field << "'";
    return;
  }
  j[field] = value;
  try {
    from_json(j, game_->context().gs);
  } catch (const json::exception& e) {
    ADD_FAILURE() << "game_state." << field << " = " << value.dump() << ": " << e.what();
  }
}

int game_harness::logged(std::string_view line) const {
  return static_cast<int>(std::count(log_.begin(), log_.end(), line));
}

int game_harness::logged_starting(std::string_view prefix) const {
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
  return static_cast<int>(std::count_if(
      log_.begin(), log_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

std::vector<json> game_harness::analytics() const {
  std::vector<json> out;
  if (setup_.analytics_log.empty()) return out;
  std::ifstream in(setup_.analytics_log);
  for (std::string line; std::getline(in, line);) {
    // A line that does not parse gives a discarded value, which is no object and is skipped.
    auto j = json::parse(line, nullptr, false);
    if (j.is_object()) out.push_back(std::move(j));
  }
  return out;
}

const save_paths& game_harness::paths() const {
  return game_->context().saves().paths();
}

std::optional<json> game_harness::load_map(const fs::path& file) const {
  return game_->context().saves().load(file);
}

bool game_harness::save_map(const fs::path& file, const json& map, std::string& error) const {
  return game_->context().saves().save(file, map, error);
}

bool game_harness::open_scene(const std::string& scene, std::string& error) {
  game_->context().plat().make_current();
  return game_->context().open_scene(scene, error);
}

gfx::renderer& game_harness::gfx() {
  game_->context().plat().make_current();
  return game_->context().gfx();
}

gfx::rgba_image game_harness::window_image() {
  return gfx().read_window();
}

// Takes window pixels, not layout units, and reads back the whole window on each call; for many
// pixels, take window_image() once.
std::array<int, 3> game_harness::pixel(int x, int y) {
  const auto img = window_image();
  const auto* p = img.at(x, y);
  return {p[0], p[1], p[2]};
}

game_context& game_harness::c() {
  game_->context().plat().make_current();
  return game_->context();
}

}  // namespace px::test
