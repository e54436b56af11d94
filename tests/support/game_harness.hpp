#pragma once
// The whole game in-process and headless, frame by frame, with its log captured. This is the
// only place the tests build or drive px::game, so a change to the game's insides is adapted
// here once; tests should use these helpers and the state JSON before reaching for c().
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/map_storage.hpp"
#include "game/core/save_paths.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/platform/input.hpp"

namespace px {
class game;
struct game_context;
namespace gfx {
class renderer;
}
}  // namespace px

namespace px::test {

struct window_size {
  int w = 0, h = 0;
};
// Timing and routing tests need no pixels; a tiny window keeps software GL fast.
inline constexpr window_size tiny_window{64, 36};
// One pixel per layout unit: for tests that look at pixels or positions.
inline constexpr window_size full_window{1024, 575};

class game_harness;

struct game_setup {
  std::filesystem::path data_dir;    // the save area
  std::filesystem::path assets_dir;  // empty: the built asset tree
  std::string os = "windows";
  window_size window = tiny_window;
  std::optional<std::uint64_t> seed;
  std::filesystem::path analytics_log;  // empty: no analytics file
  int settle_frames = 0;                // frames run at once after a successful init
  std::string device_lang;              // as --device-lang; empty: the system locale
  std::string network;                  // as --network: "on", "off", empty: ask the server
  std::filesystem::path config_file;    // as --config; empty: the asset tree's config.json
  // A real window (needs a display) instead of headless; sound stays on the loopback device.
  bool window_platform = false;
  // The parents' pixters.conf files; empty: none (tests never read the machine's own).
  std::filesystem::path system_conf, user_conf;
  std::vector<std::string> conf_set;  // as --set KEY=VALUE
  // Runs after the game is built and before it starts: fakes go in here.
  std::function<void(game_harness&)> prepare;
};

// The protected storage of the built asset tree (the key in its config.json).
map_storage game_store();

class game_harness;
// A returning player's save area (English chosen, the pixters introduction seen, the age gate
// answered) with these
// settings on top, and a harness setup for it.
game_setup menu_setup(const std::filesystem::path& data,
                      nlohmann::json settings = nlohmann::json::object());
// The ad SDK's consent manager of this save area has been given an age: it asks no more.
void age_gate_answered(const std::filesystem::path& data);
// Runs until the menu is up and no transition is left; false when it never gets there.
bool reach_menu(game_harness& run);

class game_harness {
 public:
  explicit game_harness(game_setup setup);
  ~game_harness();
  game_harness(const game_harness&) = delete;
  game_harness& operator=(const game_harness&) = delete;

  // Whether init succeeded, and why not. Nothing steps after a failed init.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // Frames stop once the game has asked to end, as the real loop does.
  void frames(int n);
  // The game asked to end (the exit dialog, a quit).
  bool ended() const;
  // Runs frames until done() holds, checking before each; the frames run, or -1 when it still
  // does not hold after max_frames.
  int run_until(const std::function<bool()>& done, int max_frames);
  int run_until_screen(const std::string& screen, int max_frames);

  // Input through the same path as a real finger or key: positions in layout units. tap is the
  // script's tap (down, 3 frames, up, 1 frame); press_down / release leave the frames to the test.
  void press_down(double x, double y, int touch = 0);
  void release(int touch = 0);
  // A held touch moves (a drag); no frame runs.
  void move_to(double x, double y, int touch = 0);
  void tap(double x, double y);
  // The device back key: down for one frame, then up.
  void back_key();
  // The window's close button (or Alt+F4): one close request, then one frame.
  void close_window();
  // The mouse wheel turned this many notches (positive: away from the user); no frame runs.
  void wheel(double notches);

  std::string screen() const;
  // The automation's dump of the whole game.
  nlohmann::json state() const;
  // One value of the dump by dotted path ("game_state.run_count", "settings.completed.fox");
  // null when absent.
  nlohmann::json state_at(std::string_view path) const;
  // Writes one game_state field the way a script's "set game_state.<field>" does; an unknown
  // field or a wrong type fails the test.
  void set_state(const std::string& field, const nlohmann::json& value);

  world& w() { return *world_; }
  template <class T>
  T* first() const {
    return world_->first<T>();
  }
  template <class T>
  std::size_t count() const {
    return world_->count<T>();
  }

  const std::vector<std::string>& log() const { return log_; }
  int logged(std::string_view line) const;             // lines exactly equal
  int logged_starting(std::string_view prefix) const;  // lines beginning so

  // Every JSON object line of the analytics file, in order.
  std::vector<nlohmann::json> analytics() const;

  // The save area through the game's own protected storage.
  const save_paths& paths() const;
  std::optional<nlohmann::json> load_map(const std::filesystem::path& file) const;
  bool save_map(const std::filesystem::path& file, const nlohmann::json& map,
                std::string& error) const;

  // Starts the change to the colouring screen with this picture.
  bool open_scene(const std::string& scene, std::string& error);

  // These (with frames, open_scene and c) make this game's GL context current first, so two
  // games of one test each draw in their own; call one of them before using the game's
  // entities directly when another game ran since.
  gfx::renderer& gfx();
  gfx::rgba_image window_image();
  std::array<int, 3> pixel(int x, int y);  // RGB of the window

  // The game's shared state, for what no helper above covers.
  game_context& c();
  // The game itself (its run loop's switches).
  px::game& the_game() { return *game_; }

 private:
  void touch_at(input_event::kind kind, double x, double y, int touch);
  game_setup setup_;
  std::vector<std::string> log_;
  int sink_ = -1;
  std::unique_ptr<game> game_;
  world* world_ = nullptr;
  bool ok_ = false;
  std::string error_;
  double last_touch_x_ = 0, last_touch_y_ = 0;
};

}  // namespace px::test
