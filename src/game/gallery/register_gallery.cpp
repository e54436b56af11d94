/*
 * Hooks the parents' gallery into the game and, where the parents' flag asks for it, exports a
 * picture at the moment it is finished. register_gallery creates the gallery service, gives it two
 * picture sources and the print limit from the config, and registers the screen. It also adds the
 * completion hook to the painting extensions; that hook packs an id, a name, a time and a render
 * callback into a gallery_picture and passes it to export_picture.
 */
#include "game/gallery/register_gallery.hpp"

#include "game/coloring/finished_picture.hpp"
#include "game/coloring/paint_extension.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/coloring/region_tables.hpp"
#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/gallery/catalogue_pictures.hpp"
#include "game/gallery/gallery_control.hpp"
#include "game/gallery/gallery_service.hpp"
#include "game/gallery/own_gallery_pictures.hpp"
#include "game/own/own_pictures.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/platform/user_folders.hpp"

namespace px {

namespace {
// With "export_on_complete" the parents asked for every finished picture as a file as well.
class export_on_complete final : public paint_extension {
 public:
  void completed(paint_scene& s) override {
    auto& c = ctx(s);
    // The flag is read at each completion, so a change takes effect with the next finished
    // picture.
    if (!enabled(c)) return;
    // The catalogue's pictures and the story pages; not the pixters' own screen.
    const int screen = c.w().current_screen();
    if (screen != rm_coloring && screen != rm_scenarios) return;
    gallery_picture p;
    p.id = c.gs.scene;
    // The page number in the name is one above scenarios_n: with scenarios_n at 0 the name ends in
    // "-page-1".
    p.name = screen == rm_scenarios
                 ? c.gs.scene + "-page-" + std::to_string(c.gs.scenarios_n + 1)
                 : c.gs.scene;
    if (is_own_picture(c.gs.scene) && c.provides<own_pictures>()) {
      // If the own picture is not found, the scene's id stays as the name.
      if (const auto* own = c.find<own_pictures>().find(c.gs.scene)) p.name = own_export_name(*own);
    }
    p.coloured_at = now_seconds();
    // The save map is written a moment later: the colours come from the picture itself.
    p.render = [skeleton = s.setup().file, in_save_area = s.setup().in_save_area,
                colours = s.regions().save_map()](game_context& gc, bool blank, double scale,
                                                  gfx::rgba_image& out, std::string& error) {
      // The callback works on its own copies of the file, the flag and the colours, so it does not
      // refer back to the paint scene.
      finished_picture_request req;
      req.skeleton = skeleton;
      req.in_save_area = in_save_area;
      req.colours = blank ? nullptr : &colours;
      req.scale = scale;
      finished_picture pic;
      if (!render_finished_picture(gc, req, pic, error)) return false;
      out = std::move(pic.image);
      return true;
    };
    // A failed export is only logged; nothing is passed on to the painting screen.
    const auto o = export_picture(c, p, exports_folder());
    log_line(o.ok ? "export on complete: " + o.file.string()
                  : "export on complete failed: " + o.message);
  }

 private:
  static bool enabled(game_context& c) { return c.parents.flag("export_on_complete"); }
};

// A missing entry gives 30 seconds without a log line, an unusable one gives 30 with a log line.
std::chrono::milliseconds print_limit(const nlohmann::json& config) {
  const auto it = config.find("print_time_limit_seconds");
  if (it == config.end()) return std::chrono::seconds(30);
  // The type is tested first, because get<double>() throws on a JSON string.
  if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 3600) {
    log_line("config: print_time_limit_seconds must be a number of seconds (1 to 3600); 30 used");
    return std::chrono::seconds(30);
  }
  // Fractions survive down to the millisecond: 2.5 becomes 2500 ms.
  return std::chrono::milliseconds(static_cast<long long>(it->get<double>() * 1000));
}
}  // namespace

void register_gallery(game_context& c) {
  auto& g = c.make_provided<gallery_service>();
  g.sources.add(c.make_provided<catalogue_pictures>());
  g.sources.add(c.make_provided<own_gallery_pictures>());
  g.print_limit = print_limit(c.config);
  c.w().register_screen(rm_gallery, "gallery", create_gallery);
  c.keep<paint_extensions>().add(c.make_provided<export_on_complete>());
}

}  // namespace px
