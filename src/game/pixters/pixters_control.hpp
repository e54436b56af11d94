#pragma once
// The pixters' own world: the first-run introduction (settings "pixt_intro" 1) and the
// gallery of the collected pixters.
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "game/coloring/paint_host.hpp"
#include "runtime/entity/entity.hpp"

namespace px {

class game_context;
class world;

class pixters_control final : public entity {
 public:
  enum timer_id {
    tm_open = 0,
    tm_wash = 1,
    tm_voice_2 = 2,
    tm_find_hint = 3,
    tm_search_late = 4,
    tm_snapshot = 5
  };
  static constexpr int zoom_frames_hint = 26;

  const char* type_name() const override { return "pixters_control"; }
  void on_create() override;
  void on_step() override;
  // The freeze of the touch pool never outlives the screen.
  void on_destroy() override;
  void on_timer(int n) override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  bool intro = false;
  double fit_counter = 0, fit_speed = 0.06;
  double scl_x = 2.02, scl_y = 1.98, surf_x = 779, surf_y = 154;
  handle scene{};
  std::string anim = "action_1";
  bool washing = false;
  int wash_wait = 0;
  std::array<int, 4> cv_num{7, 8, 6, 0};
  int cv_count = 0;
  bool search_started = false;
  bool brown_found = false;
  int play_calls = 0;
  // The whole colouring layout as one picture (a surface) with the frame's window cut out; it
  // shrinks with the scene during the zoom-out. Pixels per layout unit: snapshot_density.
  int snapshot = -1;
  double snapshot_density = 1;

 private:
  handle frame_{}, progress_{};  // the frame and progress bar it made around the scene
  void build_snapshot();
  void drop_snapshot();
  // The frame, the progress bar and the colour buttons, hidden while the picture fills the
  // screen.
  void show_panel(bool on);
};

// The introduction's picture: its steps inside the picture, led by the screen's control.
class pixters_intro_host final : public paint_host {
 public:
  explicit pixters_intro_host(handle control) : control_(control) {}
  paint_setup setup(const game_context& c) const override;
  bool tap(paint_scene& s, double x, double y) override;
  void cue(paint_scene& s) override;
  void counted(paint_scene& s) override;
  void completed(paint_scene& s) override;
  void hint(paint_scene& s, int n) override;
  void animation_end(paint_scene& s) override;
  // The play and halfway commands are the introduction's own hand-over.
  bool command(paint_scene& s, int n) override;
  bool playing(paint_scene& /*s*/) override { return false; }

 private:
  pixters_control* control(const paint_scene& s) const;
  handle control_;
};

// The gallery's picture: the collected pixters, coloured like any picture, no hint line.
class pixters_gallery_host final : public paint_host {
 public:
  explicit pixters_gallery_host(handle control) : control_(control) {}
  paint_setup setup(const game_context& c) const override;
  void hint(paint_scene& /*s*/, int /*n*/) override {}
  void animation_end(paint_scene& s) override;

 private:
  handle control_;
};

// The built-in colours the introduction starts from, keys "0" to "127" (colour integers).
nlohmann::json intro_colors(const game_context& c);

// The pixters screen's creation code.
void create_pixters(world& w);

}  // namespace px
