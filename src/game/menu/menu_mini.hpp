#pragma once
// One thumbnail of the strip: the entry as the child left it (the saved picture, the packaged
// preview, or a story's tinted preview with its brush row), under its frame and badges. Only
// thumbnails near the view draw.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/sprite_loader.hpp"
#include "runtime/entity/entity.hpp"

namespace px {

class game_context;
namespace gfx {
class renderer;
}

// What the menu's thumbnails share while they are built: the colours that pixters hold.
struct pixter_colours {
  bool free_colour = false;       // a closed colour that no pixter holds yet
  std::vector<std::size_t> held;  // palette indices held by a scene, in palette order
};
pixter_colours read_pixter_colours(const game_context& c);

// The pictures a menu thumbnail of a catalogue scene loads: its pixter's two layers and its
// saved picture, or the preview when it has none.
struct menu_entry_pictures {
  sprite_request outline, colour, picture;
  bool saved = false;
};
menu_entry_pictures menu_pictures_of(const game_context& c, const std::string& name);
// The pictures of the menu's thumbnails, in the order the entries load them.
std::vector<sprite_request> menu_pictures(const game_context& c);
// The own pictures' thumbnails decoded ahead on the screen change's workers: this close to the
// selected entry (either way round the circle).
inline constexpr int own_thumbnails_ahead = 3;
bool own_thumbnail_ahead(const game_context& c, int index);

class menu_mini final : public entity {
 public:
  const char* type_name() const override { return "menu_mini"; }
  void on_create() override;
  void on_end_step() override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  // Builds a menu thumbnail for catalogue entry `index`; true when the entry was never
  // started (no saved picture, or a story with no page coloured).
  bool build_menu_entry(int index, pixter_colours& colours);
  // Builds the thumbnail of a story's page on its page selection: the preview skeleton in the
  // page's pose, tinted from the story's save map (none: untinted); closed beyond `count`.
  void build_story_page(int page, int skeleton, const nlohmann::json* map, int count);
  // Renders `sprite` (a picture or a posed skeleton) into a new 641 x 360 image, with the
  // brush row of a story when `pages` > 0.
  int generate_preview(int sprite, int coloured, int pages);
  // The visible window of the thumbnail.
  bool contains(double px, double py) const;
  // Loads a thumbnail left for later (an own picture other than the selected entry).
  void ensure_image();

  int numb = 0;
  bool story = false;
  bool on_menu = true;  // the story screen's page thumbnails neither wrap nor show badges
  int sc_lock = 0;
  std::int64_t cv_col = -1;
  int cv_type = -1;
  int spr_cv = -1, spr_cv_col = -1;
  int wrap_length = 0;  // the circle's length on the menu; 0 does not wrap

 private:
  int render_image(const std::function<void(gfx::renderer&)>& draw, int coloured, int pages);
  // A skeleton in the first frame of `animation`, its region slots tinted from the map.
  int render_posed(int skeleton, const char* animation, const nlohmann::json* map, int coloured,
                   int pages);
  void draw_image() const;
  sprite_request later_{};
  bool has_later_ = false;
  void draw_badge() const;
};

}  // namespace px
