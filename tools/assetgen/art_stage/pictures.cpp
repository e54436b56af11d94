/*
 * Reads SVG drawings and turns them into skeleton models or flat pictures. For a model, groups
 * become layers in the order of the picture, and the rig beside the SVG then adds bones and
 * animations through apply_rig; the story preview makes its own instead. Flat pictures are drawn
 * on a Cairo surface and copied out. Functions that can fail return an empty string on success and
 * the reason otherwise, so callers must test the string before they use the output.
 */
#include "pictures.hpp"

#include <cstdio>

namespace assetgen {
namespace fs = std::filesystem;

bool is_hidden_pixter_slot(const std::string& slot) {
  return slot == "bbox" || slot.find("cvetik") != std::string::npos;
}
bool is_region_slot(const std::string& slot) { return slot.rfind("slot", 0) == 0; }

fs::path rig_path(const fs::path& svg_file) {
  fs::path r = svg_file;
  r.replace_extension(".rig.json");
  return r;
}

namespace {
std::string load_rig(const fs::path& svg_file, nlohmann::json& rig) {
  bool ok = false;
  std::string text = read_whole(rig_path(svg_file), &ok);
  // A missing rig is no error: the empty object makes apply_rig fall back to one root bone and no
  // animations.
  if (!ok) {
    rig = nlohmann::json::object();
    return "";
  }
  rig = nlohmann::json::parse(text, nullptr, false);
  if (rig.is_discarded()) return rig_path(svg_file).string() + ": not valid JSON";
  return "";
}
}  // namespace

std::string model_from_svg(const fs::path& svg_file, skeleton_model& m) {
  svg_picture pic;
  if (!pic.load(svg_file)) return pic.error();
  nlohmann::json rig;
  if (auto err = load_rig(svg_file, rig); !err.empty()) return err;
  // The pixters' own world shows all its pixters in the starting skin.
  bool split = !rig.value("single_skin", false);
  m = skeleton_model{};
  m.width = pic.width();
  m.height = pic.height();
  m.render_scale = 1;
  std::vector<std::string> seen;
  for (const auto& id : pic.groups()) {
    // Group ids become slot names, which the rig and the skins look up by name, so they must be
    // unique.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) return svg_file.string() + ": group id \"" + id + "\" twice";
    seen.push_back(id);
    if (auto err = check_slot_name(id); !err.empty()) return svg_file.string() + ": " + err;
    layer_def l;
    l.slot = id;
    l.only_cvetik = split && is_hidden_pixter_slot(id);
    if (id == "bbox") {
      auto box = pic.logical_box(id);
      if (!box) return svg_file.string() + ": group \"bbox\" needs one <rect>";
      l.is_box = true;
      l.box = *box;
    } else {
      group_render g = pic.render_group(id, 1.0, 2);
      if (g.empty()) {
        std::fprintf(stderr, "assetgen: %s: group \"%s\" draws nothing, left out\n", svg_file.c_str(), id.c_str());
        // A rig that names this slot later fails in apply_rig, since no layer exists for it.
        continue;
      }
      l.image = std::move(g.image);
      l.left = g.left;
      l.top = g.top;
    }
    m.layers.push_back(std::move(l));
  }
  // Comes last because apply_rig checks slot names against the layers and takes the picture size
  // for default bone positions.
  if (auto err = apply_rig(m, rig); !err.empty()) return rig_path(svg_file).string() + ": " + err;
  return "";
}

std::string model_for_story_preview(const fs::path& story_dir, const std::string& story, int pages, skeleton_model& m) {
  m = skeleton_model{};
  m.width = 640;
  m.height = 360;
  m.render_scale = 1;
  m.bones.push_back({"root", "", 320, 180});
  std::vector<std::vector<std::string>> page_slots(static_cast<std::size_t>(pages));
  for (int p = 0; p < pages; ++p) {
    fs::path file = story_dir / (story + "_" + std::to_string(p) + ".svg");
    svg_picture pic;
    if (!pic.load(file)) return pic.error();
    // Pages are fitted by width and centred by height: a 1280 x 800 page gets s = 0.5, dx = 0 and
    // dy = 20, so 20 pixels fall outside above and below.
    const double s = 640.0 / pic.width();
    const double dx = pic.width() / 2 * s - 320, dy = pic.height() / 2 * s - 180;
    for (const auto& id : pic.groups()) {
      if (is_hidden_pixter_slot(id)) continue;
      group_render g = pic.render_group(id, s, 2);
      if (g.empty()) continue;
      layer_def l;
      l.slot = id + "_p" + std::to_string(p);  // region number stays first: "slot3" -> "slot3_p1"
      l.bone = "root";
      l.image = std::move(g.image);
      l.left = g.left - dx;
      l.top = g.top - dy;
      l.shown = p == 0;
      page_slots[static_cast<std::size_t>(p)].push_back(l.slot);
      m.layers.push_back(std::move(l));
    }
  }
  auto pose = [&](int page) {
    // Each animation keys the slots of all pages, with null for the others, so switching from one
    // to the next leaves no old page showing. The still root keys make it last one second.
    nlohmann::ordered_json slots = nlohmann::ordered_json::object();
    for (int p = 0; p < pages; ++p)
      for (const auto& s : page_slots[static_cast<std::size_t>(p)])
        slots[s]["attachment"] = nlohmann::ordered_json::array(
            {{{"time", 0.0}, {"name", p == page ? nlohmann::ordered_json(s) : nlohmann::ordered_json(nullptr)}}});
    nlohmann::ordered_json a;
    a["slots"] = std::move(slots);
    a["bones"]["root"]["translate"] = nlohmann::ordered_json::array(
        {{{"time", 0.0}, {"x", 0.0}, {"y", 0.0}}, {{"time", 1.0}, {"x", 0.0}, {"y", 0.0}}});
    return a;
  };
  for (int p = 0; p < pages; ++p) m.animations["idle_" + std::to_string(p)] = pose(p);
  m.animations["menu_idle"] = pose(0);
  return "";
}

std::string scene_preview(const fs::path& svg_file, rgba_image& out) {
  svg_picture pic;
  if (!pic.load(svg_file)) return pic.error();
  std::vector<std::string> ids;
  for (const auto& id : pic.groups())
    if (!is_hidden_pixter_slot(id)) ids.push_back(id);
  const double s = 0.745;
  cairo_surface_ptr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 641, 360));
  {
    cairo_ptr cr(surf.s);
    cairo_set_source_rgb(cr.c, 1, 1, 1);
    cairo_paint(cr.c);
    // Puts the middle of the picture at (320, 180): an 800 x 400 picture is shifted by 22 and 31.
    cairo_translate(cr.c, 320 - pic.width() / 2 * s, 180 - pic.height() / 2 * s);
    pic.draw_groups(cr.c, ids, s);
  }
  out = from_cairo(surf.s);
  return "";
}

std::string pixter_layer(const fs::path& svg_file, const std::string& group, rgba_image& out) {
  svg_picture pic;
  if (!pic.load(svg_file)) return pic.error();
  if (std::find(pic.groups().begin(), pic.groups().end(), group) == pic.groups().end())
    return svg_file.string() + ": needs a top-level group \"" + group + "\"";
  cairo_surface_ptr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pic.width()),
                                                    static_cast<int>(pic.height())));
  {
    // The inner block ends the drawing context before from_cairo reads the pixels. Nothing is
    // painted first, so the undrawn part stays transparent.
    cairo_ptr cr(surf.s);
    pic.draw_groups(cr.c, {group}, 1.0);
  }
  out = from_cairo(surf.s);
  return "";
}

}  // namespace assetgen
