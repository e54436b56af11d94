#pragma once
// The running game, the composition root: it owns the world, the platform, the renderer, the
// sound, the services and the context every entity reaches, and registers every subsystem.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/app/frame_rest.hpp"
#include "game/core/game_context.hpp"
#include "game/core/options.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/platform/input.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/sound/sound_system.hpp"
#include "runtime/services/services.hpp"
#include "runtime/services/toast_view.hpp"

namespace px {

// gfx::renderer, text::text_renderer and text::text_sprites are declared by game_context.hpp.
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
  // Frames that would look as the one on screen go undrawn (on in a window; headless runs
  // draw every frame unless a test turns it on).
  void set_rest(bool on);
  bool resting() const { return rest_ && rest_->resting(); }
  bool quitting() const { return quit_; }

  // The state JSON of the automation's dump.
  nlohmann::json state_json() const;
  bool write_state(const std::string& path, std::string& error) const;

  game_context& context() { return ctx_; }
  const game_context& context() const { return ctx_; }
  world& w() { return world_; }
  input_state& input() { return input_; }
  const options& opts() const { return opts_; }

 private:
  void load_config();
  void read_parents_config();
  void open_sound();
  sound::backend sound_backend() const;
  void start_services();
  bool init_renderer(std::string& error);
  // A frame of the start screen's background, before anything else is loaded.
  void show_first_frame();
  void init_text_and_overlays();
  void register_subsystems();
  void sync_view();
  void load_config_file();
  bool frame_quiet();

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
  std::unique_ptr<services> services_;
  std::unique_ptr<toast_view> toast_view_;  // draws ctx_.svc's toast with renderer_
  int auto_port_w_ = -1, auto_port_h_ = -1;  // the port last set to follow the window
  // The frame of the dialog on screen in window pixels (the toast keeps clear of it), or none.
  std::optional<screen_rect> open_dialog_frame() const;
  bool quit_ = false;
  std::unique_ptr<frame_rest> rest_;
  std::uint64_t rest_events_ = 0;  // the world's event count at the last frame's drawing
  int rest_window_w_ = 0, rest_window_h_ = 0;
  std::vector<std::string> rest_notices_;  // the messages' texts at the last frame's drawing
};

}  // namespace px
