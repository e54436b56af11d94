/*
 * Plugs the colouring screen into the game context. It registers the screen's creator, provides an
 * opener through which a scene can be started by name, states that own_pictures is required, and
 * supplies the list of sprites the screen needs. The opener and the sprite list both work through
 * the game context they are given.
 */
#include "game/coloring/register_coloring.hpp"

#include "game/coloring/own_picture_host.hpp"
#include "game/coloring/paint_control.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/coloring/paint_setup.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "game/own/own_pictures.hpp"

namespace px {
namespace {
class coloring_opener final : public scene_opener {
 public:
  explicit coloring_opener(game_context& c) : c_(c) {}
  bool open_scene(const std::string& name, std::string& error) override {
    // The px:: qualifier is needed: inside the class the plain name finds this member, which hides
    // the free function.
    return px::open_scene(c_, name, error);
  }

 private:
  game_context& c_;
};
}  // namespace

void register_coloring(game_context& c) {
  c.w().register_screen(rm_coloring, "coloring", create_coloring);
  c.set_scene_opener(c.make_provided<coloring_opener>(c));
  c.require<own_pictures>("the own pictures (a family's picture opens here)");
  // The pixters, the introduction and the hands add themselves here.
  c.keep<paint_extensions>();
  // The picture and the frame around it, the largest files the screen reads.
  set_screen_pictures(c, rm_coloring, [](game_context& gc) {
    // Worked out each time the list is requested, since the picture's file, cache name and root
    // folder depend on the current setup; the other four sprites are fixed.
    const paint_setup s = coloring_setup(gc);
    return std::vector<sprite_request>{{s.file, s.cache,
                                        s.in_save_area ? sprite_root::save_area : sprite_root::assets},
                                       {"coloring/deck.png", "spr_paint_frame"},
                                       {"coloring/col_frame.png", "spr_paint_col_frame"},
                                       {"coloring/bar_e.png", "spr_paint_progress"},
                                       {"coloring/bar.png", "spr_paint_progress_fill"}};
  });
}

}  // namespace px
