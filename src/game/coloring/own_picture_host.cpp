/*
 * Adapts the colouring screen to a family's own picture and chooses between that host and the
 * catalogue's. The host builds the set-up from the current scene and answers the screen's calls
 * for progress, voices and animation.
 */
#include "game/coloring/own_picture_host.hpp"

#include "game/coloring/paint_btn_next.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/settings.hpp"
#include "game/own/own_pictures.hpp"

namespace px {
namespace {

class own_picture_host final : public paint_host {
 public:
  paint_setup setup(const game_context& c) const override {
    // A picture whose file was taken away meanwhile has no skeleton: the placeholder shows.
    std::string file;
    if (const auto* p = c.find<own_pictures>().find(c.gs.scene)) file = own_pictures::skeleton_path(*p);
    paint_setup s = setup_for(paint_layout::coloring, c.gs.scene, c.gs.scenarios_n);
    s.file = file;
    // The scene's id in the cache name keeps one own picture's sprite apart from another's.
    s.cache = "spr_own_" + c.gs.scene;
    s.in_save_area = true;
    return s;
  }
  void record_progress(paint_scene& s) override {
    auto& c = ctx(s);
    // Written both ways, so a picture that is no longer complete loses its mark.
    c.settings().set_completed(c.gs.scene, s.regions().complete() ? 1 : 0);
  }
  void first_voice(paint_scene& s) override { ctx(s).voices().play("coloring_info", 0); }
  bool playing(paint_scene& s) override {
    // The countdown of the next button starts together with the narrator's line, without waiting
    // for it to end.
    s.w().run_command(s.next_button(), paint_btn_next::cmd_start_countdown);
    ctx(s).voices().play("own_alive", 3);
    return true;
  }
  std::string start_sound(const game_context&) const override { return cue::own_cheer; }
  void animation_end(paint_scene& s) override { s.set_animation("idle", true); }
};

}  // namespace

std::unique_ptr<paint_host> make_own_picture_host() { return std::make_unique<own_picture_host>(); }

std::unique_ptr<paint_host> make_coloring_host(const game_context& c) {
  return is_own_picture(c.gs.scene) ? make_own_picture_host() : make_catalogue_host();
}

// The host lasts only for this call; the set-up is returned by value and outlives it.
paint_setup coloring_setup(const game_context& c) { return make_coloring_host(c)->setup(c); }

}  // namespace px
