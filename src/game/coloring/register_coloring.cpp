#include "game/coloring/register_coloring.hpp"

#include "game/coloring/paint_control.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"

namespace px {
namespace {
class coloring_opener final : public scene_opener {
 public:
  explicit coloring_opener(game_context& c) : c_(c) {}
  bool open_scene(const std::string& name, std::string& error) override {
    return px::open_scene(c_, name, error);
  }

 private:
  game_context& c_;
};
}  // namespace

void register_coloring(game_context& c) {
  c.w().register_screen(rm_coloring, "coloring", create_coloring);
  c.set_scene_opener(c.make_provided<coloring_opener>(c));
  // The pixters, the introduction and the hands add themselves here.
  c.make_provided<paint_extensions>();
}

}  // namespace px
