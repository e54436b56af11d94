#pragma once
// The persistent app controller: the text pictures of the current language, the greeting the
// menu speaks, the first-entrance report, the ad-mediation entity and the desktop coordinate
// overlay.
#include <string>

#include "runtime/entity/entity.hpp"

namespace px {

class game_context;
class world;

// What the controller needs from the layers above core (text pictures, events, the ads'
// entity). The composition root provides it; without it the controller only logs.
class app_control_links {
 public:
  virtual ~app_control_links() = default;
  // Localisation lists and text pictures again, in the current language.
  virtual void rebuild_texts(game_context& c) = 0;
  // The first menu entry of the run.
  virtual void report_first_entrance(game_context& c) = 0;
  virtual void create_ad_mediation(world& w) = 0;
};

// The end of the game as the player asks for it (the exit dialog): sound stopped, the loop
// left with exit code 0. Provided by the loop's owner.
class game_exit {
 public:
  virtual ~game_exit() = default;
  virtual void end_game() = 0;
};

// The menu's controller carries this so the app controller can hand it the greeting to speak
// on its next frame, without core knowing the menu.
class hello_receiver {
 public:
  virtual ~hello_receiver() = default;
  std::string hello;
};

class app_control final : public entity {
 public:
  static constexpr int cmd_rebuild = 0;
  static constexpr int tm_ads = 1;

  const char* type_name() const override { return "app_control"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_screen_start() override;
  void on_screen_end() override;
  void on_command(int n) override;
  void on_draw() override {}
  void on_draw_end() override;
  void describe(nlohmann::json& out) const override;

  int first_start = 1;
  int showCoords = 0;
  double width = 200, height = 100, brd = 4;

 private:
  void greet();
};

}  // namespace px
