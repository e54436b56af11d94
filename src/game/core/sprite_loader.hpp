#pragma once
// Pictures loaded on demand: loaded once, cached by name in game_state, and all released at
// the next screen change.
#include <functional>
#include <string>
#include <vector>

namespace px {

class game_context;

// Where a path is looked up.
enum class sprite_root { assets, save_area };

// Origin arguments: 0 = left / top edge, 1 = centre, 2 = right / bottom edge, any other
// number = that many pixels from the left / top.
inline constexpr double origin_centre = 1;

// The sprite cached under `name`, else the file at `path` (".png", or a ".json" skeleton)
// loaded and cached under `name`. A file that cannot be loaded gives the placeholder sprite,
// which is not cached as a success: the next call tries the file again. largest_scale > 0: a
// picture never drawn larger than that (a thumbnail) is kept no larger than the view shows it
// (renderer::sprite_add); the first load's limit holds for the name.
int loadSprite(game_context& c, const std::string& path, const std::string& name,
               double x_origin = origin_centre, double y_origin = origin_centre,
               sprite_root root = sprite_root::assets, double largest_scale = 0);

// A picture loadSprite will be asked for soon.
struct sprite_request {
  std::string path, name;
  sprite_root root = sprite_root::assets;
};

// Starts reading these pictures (not cached yet) on worker threads, so that the
// loadSprite calls that follow in about this order find them decoded. What is not asked for
// is dropped at the next release (FreeRes) or prefetch.
void prefetch_sprites(game_context& c, const std::vector<sprite_request>& pictures);

// The pictures a screen loads as it begins (".png" files and ".json" skeletons), asked for
// when a change to it passes through swap, after the release: their reading overlaps the swap
// frame.
using screen_pictures = std::function<std::vector<sprite_request>(game_context&)>;
void set_screen_pictures(game_context& c, int screen, screen_pictures pictures);
// Runs the screen's prefetch, if it has one.
void prefetch_screen(game_context& c, int screen);

// A built-in sprite of the asset tree ("sprites/", described by "sprites/index.json": frames
// and origin), loaded the first time it is asked for and kept for the rest of the run, like
// the game's own resources. An unknown name or a file that cannot be loaded gives the
// placeholder.
int resource_sprite(game_context& c, const std::string& name);

// Releases every sprite loadSprite loaded since the last release and forgets their names.
void FreeRes(game_context& c);

// Deletes one sprite loadSprite gave (a skeleton used once) and forgets its name now, so that
// its textures go before the next large picture is made.
void unload_sprite(game_context& c, int sprite, const std::string& name);

// The sprite cached under `name`, or -1.
int cached_sprite(const game_context& c, const std::string& name);

// A path relative to its root that stays inside it (no root, no "..").
bool safe_relative_path(const std::string& path);


}  // namespace px
