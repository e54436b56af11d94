#pragma once
// The running game: options, platform, world and the shared state, wired together.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/game_state.hpp"
#include "game/core/map_storage.hpp"
#include "game/core/notice_board.hpp"
#include "game/core/options.hpp"
#include "game/core/save_paths.hpp"
#include "game/core/transition_drawing.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/platform/input.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/sound/sound_system.hpp"
#include "runtime/services/services.hpp"
#include "runtime/services/toast_view.hpp"

namespace px {

namespace gfx {
class renderer;
}
namespace text {
class text_renderer;
class text_sprites;
}  // namespace text

class game;

// What every entity of the game reaches through ctx().
struct game_context {
  game* owner = nullptr;
  world* w = nullptr;
  input_state* input = nullptr;
  platform* plat = nullptr;
  sound::sound_system* sound = nullptr;  // never null after init (silent when no audio)
  gfx::renderer* gfx = nullptr;  // the one renderer; lives as long as the game
  text::text_sprites* text = nullptr;  // text pictures through gfx; lives as long as the game
  // False until the view fitting has set the camera and port; meanwhile the port follows
  // the window and the camera shows the reference area (0, 0, 1024, 575).
  bool view_fitted = false;
  const options* opts = nullptr;
  game_state gs;
  nlohmann::json config = nlohmann::json::object();  // config.json of the implementation
  std::string assets_dir;
  std::string data_dir;
  // The outside components (packs, voice files, analytics, ads, toast, addresses, network);
  // created by game::init.
  std::unique_ptr<services> svc;
  save_paths paths;                  // every file of the save area
  map_storage maps{{}};              // protected storage of the settings and save maps
  int setting_loads = 0;             // get_setting calls this launch (the first counts the run)
  int system_os = os_windows;        // what the game runs on (--os)
  notice_board notices;              // failure messages shown over the game on desktop

  // Filled by the subsystems that own them; empty until then.
  std::function<void()> save_settings;
  std::function<bool(const std::string& path, std::string& error)> screenshot;
  std::function<bool(const std::string& scene, std::string& error)> open_scene;
  std::function<void()> free_res;    // FreeRes of the sprite loader, at every screen change
  std::function<void()> setup_view;  // view fitting when a screen begins
  std::function<void(const std::string& sound)> play_sound;  // snd, for start-up's jingle
  // Screen transitions: their drawing (null without GL), and whether the game image is
  // presented automatically (a transition switches that off while it composes the window).
  std::unique_ptr<transition_drawing> transitions;
  bool automatic_present_on = true;
  // The language-pack service's check: {"r":"ready"} when the pack is present.
  std::function<std::string(const std::string& code)> remote_assets_check;
};

game_context& ctx(const entity& e);
game_context& ctx(world& w);

class game {
 public:
  explicit game(options opts);
  ~game();
  game(const game&) = delete;
  game& operator=(const game&) = delete;

  // Opens the platform and enters the start screen; false with a reason on failure.
  bool init(std::string& error);
  // One frame: OS events, input, the world's frame.
  void step();
  // Runs to the end (window closed, --frames reached, script done or quit). Exit code.
  int run();
  void request_quit() { quit_ = true; }
  bool quitting() const { return quit_; }

  // The state JSON of the automation's dump.
  nlohmann::json state_json() const;
  bool write_state(const std::string& path, std::string& error) const;

  game_context& context() { return ctx_; }
  world& w() { return world_; }
  input_state& input() { return input_; }
  const options& opts() const { return opts_; }

 private:
  void load_config();
  void open_sound();
  void start_services();
  bool init_graphics(std::string& error);
  void sync_view();
  void load_config_file();

  options opts_;
  world world_;
  input_state input_;
  std::unique_ptr<platform> platform_;
  std::unique_ptr<sound::sound_system> sound_;
  std::unique_ptr<gfx::renderer> renderer_;  // after platform_: freed before its GL context
  // One font map for the run (made once: the font scan is slow); freed before the renderer.
  std::unique_ptr<text::text_renderer> text_renderer_;
  std::unique_ptr<text::text_sprites> text_sprites_;
  game_context ctx_;
  std::unique_ptr<toast_view> toast_view_;  // draws ctx_.svc's toast with renderer_
  int auto_port_w_ = -1, auto_port_h_ = -1;  // the port last set to follow the window
  bool quit_ = false;
};

}  // namespace px
