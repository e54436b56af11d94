#pragma once
// The colourable picture: a skeleton whose "slot<N>" slots are the regions, drawn with the
// paint shader, its colours restored from the scene's save map.
#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/coloring/paint_host.hpp"
#include "game/coloring/paint_setup.hpp"
#include "game/coloring/region_tables.hpp"
#include "runtime/entity/entity.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace px {

class game_context;

class paint_scene final : public entity {
 public:
  enum command_id {
    cmd_bind_uniforms = 0,
    cmd_stop = 1,
    cmd_play = 2,
    cmd_save = 3,
    cmd_clear_last = 4,
    cmd_halfway = 5,
    // Its controls' actions: a press inside the frame, the next, clear and play/stop buttons.
    cmd_frame_press = 6,
    cmd_next_pressed = 7,
    cmd_clear_pressed = 8,
    cmd_play_stop_pressed = 9,
  };
  enum timer_id {
    tm_first_voice = 0,
    tm_hint = 1,
    tm_save = 2,
    tm_autoplay = 3,
    tm_cue = 4,
  };
  static constexpr int near_size = 70;
  static constexpr int hit_surface_size = 1024;  // the identification image's extent

  const char* type_name() const override { return "paint_scene"; }
  void on_create() override;
  void on_step() override;
  void on_animation_end() override;
  void on_timer(int n) override;
  void on_draw() override;
  void on_command(int n) override;
  void on_end_step() override;
  void on_screen_end() override;
  void on_destroy() override;
  void describe(nlohmann::json& out) const override;
  int animation_frames() const override;

  // host: the screen the picture belongs to (set-up, progress, voice lines, playback).
  explicit paint_scene(std::unique_ptr<paint_host> host);
  ~paint_scene() override;

  // ---- What the picture does ----
  // A press the frame passed on, in layout units.
  void tap(double x, double y);
  // The region under (x, y) in the current pose, or -1. Draws the identification image and
  // reads back only the 70 x 70 window around the point.
  int hit_test(double x, double y);
  // Gives region n the selected colour, the fill spreading from (x, y).
  void apply_colour(int n, double x, double y);
  // Takes the colour off the region that counted last.
  void clear_last();
  // Stops the hint's blink for good; an uncoloured hinted region goes back to white.
  void end_blink();
  // Writes the save map, and on the colouring screen the save picture, of scene_name().
  void save();
  // The scene and story page this picture was made for: its saves and progress go there,
  // even once the game's scene names the next picture.
  const std::string& scene_name() const { return scene_; }
  int page() const { return page_; }
  // The scene's hidden pixter is unfound and holds a colour.
  bool pixter_in_play() const;
  // (x, y) lies in the box of the bounding boxes the picture shows now, where it is drawn.
  bool in_collision_box(double x, double y) const;
  // The buttons it runs and switches (the clear button's activation, the next button's reset,
  // the play button's look); each button's action becomes this scene's command for it.
  void set_buttons(handle clear_button, handle next_button, handle play_stop = {});
  handle next_button() const { return next_button_; }
  handle play_stop_button() const { return play_stop_; }
  // The frame around it, whose palette panel slides between pages; its presses come here.
  void set_frame(handle frame);
  handle frame() const { return frame_; }
  // Playback: the start animation with its sound while the music fades out, then the idle
  // loop; stop stands still on the first frame of "start".
  void play();
  void stop();
  // Shows animation name from its first frame, running or standing.
  void set_animation(const char* name, bool run);
  // A story playing through holds still with its sound, and goes on again.
  void pause_playback();
  void resume_playback();
  // The buttons' actions: the next picture (a waiting save written first), one colour off, and
  // play or stop (pause or resume while a story plays through).
  void next_pressed();
  void clear_pressed();
  void play_stop_pressed();
  // Plays the sound that belongs to the animation now shown; stop ends it.
  void play_animation_sound(const std::string& name);
  // The music back to full after the playback faded it.
  void restore_music();

  // The picture at a frame, through the current shader and target (the identification image
  // with shd_hit).
  void draw_picture(double frame);

  // This entity's own showing of the skeleton (empty for the placeholder).
  skel::skeleton_view& skeleton() { return view_; }
  const skel::skeleton_view& skeleton() const { return view_; }
  // The skeleton's slot names, ascending.
  const std::vector<std::string>& slot_names() const { return slot_list_; }
  bool running() const { return image_speed != 0; }
  const window_rect& window() const { return setup_.window; }
  void set_window(const window_rect& r) { setup_.window = r; }
  double scale() const { return scale_; }
  void set_scale(double s);
  // The regions: colours, what counts, progress.
  const region_tables& regions() const { return t_; }
  const paint_setup& setup() const { return setup_; }
  // The shader the picture is drawn with; takes effect with cmd_bind_uniforms.
  void set_shader(std::string name) { shader_name_ = std::move(name); }

  // ---- What it shows now (tests, the state dump) ----
  int fade_index() const { return fade_idx_; }
  const std::vector<int>& clearing_regions() const { return clean_targ_; }
  bool hint_shown() const { return help_show_; }
  int hint_region() const { return help_targ_; }
  int hint_pulses_left() const { return help_count_; }
  int hit_surface() const { return surf_near_; }
  int near_start() const { return near_start_; }
  int near_end() const { return near_end_; }

  // ---- What the hosts and the extensions may change ----
  // Chooses the colour the hidden pixter holds (a closed one) and shows its skin; -1 when the
  // scene's pixter was found.
  void hide_pixter_colour();
  int pixter_colour() const { return cv_col_n_; }
  // Only the listed regions count towards completion.
  void count_only(std::span<const int> regions);
  // The colours to start from instead of the save map's (keys "0" to "127").
  void start_from(const nlohmann::json& colours);
  // The step flag the voice cues and the introduction keep: 0 or 1.
  int step() const { return next_; }
  void set_step(int v) { next_ = v; }
  // The delays (frames, the next one last) of the hidden pixter's cues; the cue timer runs the
  // next of them.
  void set_cue_delays(std::vector<int> delays);
  // After a cue: drops the delay just used and runs the next one.
  void next_cue();

 private:
  void first_voice();
  void pixters_command(int n);
  void desktop_keys();
  void fade_music(double gain);
  void complete();
  void hint_fired();
  void tap_step();
  bool has_slot_named(int n) const;
  std::string counted_name() const;
  void record_progress();
  void load_skeleton();
  void tint_regions(const region_discovery& d);
  void discover();
  void load_saved();
  void make_hit_resources();
  void bind_uniforms();
  void set_uniforms();
  void ensure_grid();
  void render_picture();
  // Each region vertex's colour, mix and (for the region being revealed) the fill's disc, as
  // the paint shader reads them.
  void paint_vertices(std::span<skel::draw_vertex> vertices) const;
  // Tells the frame and the next button what they show of the picture.
  void show_on_controls();


  std::unique_ptr<paint_host> host_;
  paint_setup setup_;
  region_tables t_;
  std::vector<std::string> slot_list_;  // the skeleton's slot names, ascending
  double scale_ = 1;

  // The fill reveal.
  bool fade_ = false;
  int fade_idx_ = 255;
  double fade_rad_ = 0, fade_posx_ = 0, fade_posy_ = 0;
  std::array<float, 3> fade_col_{1, 1, 1};
  // Clear animations (parallel lists).
  std::vector<int> clean_count_;
  std::vector<std::uint32_t> clean_color_;
  std::vector<int> clean_targ_;
  int clean_time_ = 15;
  // Hint blink.
  bool help_show_ = false;
  int help_targ_ = 0, help_count_ = 0;

  nlohmann::json saved_ = nlohmann::json::object();
  int presave_ind_ = -1;
  int cv_col_n_ = -1;
  int next_ = 0;
  std::vector<int> pixt_timer_;
  int anim_snd_ = -1;
  std::string shader_name_ = "shd_paint";
  double touch_x_ = 0, touch_y_ = 0;

  // Hit-test resources.
  int surf_near_ = -1;
  std::vector<std::uint8_t> near_buffer_;
  int near_start_ = 20, near_end_ = 50;
  std::array<int, 256> total_{}, inner_{};

  std::string scene_;
  int page_ = 0;
  int scene_sprite_ = -1;
  bool owns_sprite_ = false;
  int grid_ = -1;
  bool owns_grid_ = false;
  int shader_ = -1;
  skel::skeleton_view view_;
  handle clear_button_{}, next_button_{}, play_stop_{}, frame_{};
  struct uniforms {
    int colors = -1, mix = -1, fade_idx = -1, centr = -1, fadecol = -1, radius = -1, rect = -1;
  } u_;
};

}  // namespace px
