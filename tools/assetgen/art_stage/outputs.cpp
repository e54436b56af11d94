/*
 * Builds the one list that says which files the art stage makes and how each comes about. Rows
 * made by source_row name an art file or folder and a kind that tells which conversion it needs;
 * the others carry a function that makes the picture when it is called, apart from the index row
 * at the end, so building the list draws nothing. The list is built at the first call of
 * output_table and shared from then on. expanded_paths turns a row into the file names it stands
 * for, and leans on the path shapes that frame_path and the row builders produce.
 */
#include "outputs.hpp"

#include "catalogue.hpp"
#include "drawn_ui.hpp"
#include "start_animation.hpp"

namespace assetgen {

// A single-frame sprite gets no number and i is ignored: ("spr_new", 1, 0) gives
// sprites/spr_new.png, while ("spr_brush_color", 6, 2) gives sprites/spr_brush_color_2.png.
// expanded_paths cuts the name back out of this form, so a change to the folder, the suffix or the
// extension has to be made there too.
std::string frame_path(const std::string& name, int frames, int i) {
  return "sprites/" + name + (frames > 1 ? "_" + std::to_string(i) : "") + ".png";
}

namespace {

using namespace drawn;

// make returns SVG text, which svg() turns into pixels only when draw is called. It is moved into
// the lambda because the row outlives this call in the static table. The frame number is ignored,
// since frames stays 1.
output_entry picture(std::string path, std::function<std::string()> make) {
  output_entry e;
  e.path = std::move(path);
  e.kind = output_kind::picture;
  e.draw = [make = std::move(make)](int) { return svg(make()); };
  return e;
}

// The path stored is that of frame 0, with the frame count beside it; expanded_paths derives the
// others. draw is called with the frame number, so it must cope with 0 to frames - 1.
output_entry sprite(const std::string& name, int frames, std::function<rgba_image(int)> draw, double ox = -1,
                    double oy = -1) {
  output_entry e;
  e.path = frame_path(name, frames, 0);
  e.kind = output_kind::picture;
  e.frames = frames;
  e.origin_x = ox;
  e.origin_y = oy;
  e.draw = std::move(draw);
  return e;
}
// Wraps SVG text for a sprite with one frame, so the path has no number and the lambda can drop
// its argument.
output_entry sprite_svg(const std::string& name, std::function<std::string()> make, double ox = -1, double oy = -1) {
  return sprite(name, 1, [make = std::move(make)](int) { return svg(make()); }, ox, oy);
}

// Leaves draw and draw_from empty: whoever works through the table has to go by kind and source
// for these rows, as calling an empty std::function throws.
output_entry source_row(std::string path, output_kind kind, std::string source) {
  output_entry e;
  e.path = std::move(path);
  e.kind = kind;
  e.source = std::move(source);
  return e;
}

// Rows keep the order of the pushes below. A new row needs a path that no other row uses, since
// two rows with one path would write the same file.
std::vector<output_entry> build_table() {
  std::vector<output_entry> t;
  // Pictures of the catalogue and the pixters' own world.
  for (const auto& name : catalogue()) {
    // Story names are passed over because they get their rows page by page below; otherwise they
    // would also ask for a file under art/scenes.
    if (is_story(name)) continue;
    t.push_back(source_row("scenes/" + name + ".json", output_kind::scene, "art/scenes/" + name + ".svg"));
    t.push_back(source_row("previews/spr_preview_" + name + ".png", output_kind::scene_preview, "art/scenes/" + name + ".svg"));
  }
  t.push_back(source_row("scenes/pixters.json", output_kind::scene, "art/scenes/pixters.svg"));
  for (const auto& s : stories()) {
    std::string story = s.name;
    // Pages count from 0, so a story with 3 pages gets files ending in _0, _1 and _2.
    // model_for_story_preview builds its page file names the same way.
    for (int p = 0; p < s.pages; ++p) {
      std::string page = story + "_" + std::to_string(p);
      t.push_back(source_row("scenarios/" + story + "/" + page + ".json", output_kind::story_page,
                             "art/scenarios/" + story + "/" + page + ".svg"));
    }
    // The source here is the story's folder, not one file, because the preview is put together
    // from all its pages.
    t.push_back(source_row("previews/preview_" + story + ".json", output_kind::story_preview, "art/scenarios/" + story));
  }
  for (int k = 0; k < pixter_types; ++k) {
    std::string src = "art/pixters/cvetik_" + std::to_string(k) + ".svg";
    // Both rows share kind and source, so the path with or without _col is what tells the outline
    // from the colour layer.
    t.push_back(source_row("pixters/cvetik_" + std::to_string(k) + ".png", output_kind::pixter, src));
    t.push_back(source_row("pixters/cvetik_" + std::to_string(k) + "_col.png", output_kind::pixter, src));
  }

  // Backgrounds.
  t.push_back(picture("background/menu_bg.png", [] { return background(false); }));
  t.push_back(picture("background/scenarios_bg.png", [] { return background(true); }));
  // Menu.
  t.push_back(picture("menu/m_frame.png", [] { return menu_frame(false, true); }));
  // The four frames are the four combinations of menu_frame's two flags.
  t.push_back(picture("menu/sc_frame_small.png", [] { return menu_frame(true, true); }));
  t.push_back(picture("menu/p_frame.png", [] { return menu_frame(false, false); }));
  t.push_back(picture("menu/sc_frame.png", [] { return menu_frame(true, false); }));
  t.push_back(picture("menu/frame_glow.png", [] { return frame_glow(); }));
  t.push_back(picture("menu/brush_bg.png", [] { return brush_bg(); }));
  // The first flag is the direction, false for previous and true for next; the _2 pair below
  // differs only in colour.
  t.push_back(picture("menu/btn_prev.png", [] { return arrow_button(false, blue); }));
  t.push_back(picture("menu/btn_next.png", [] { return arrow_button(true, blue); }));
  t.push_back(picture("menu/btn_prev_2.png", [] { return arrow_button(false, orange); }));
  t.push_back(picture("menu/btn_next_2.png", [] { return arrow_button(true, orange); }));
  t.push_back(picture("menu/btn_brush.png", [] { return round_button(120, pink, icon("brush")); }));
  t.push_back(picture("menu/btn_brush_2.png", [] { return round_button(120, orange, icon("brush")); }));
  t.push_back(picture("menu/btn_play.png", [] { return round_button(100, green, icon("play")); }));
  // Colouring screen.
  t.push_back(picture("coloring/deck.png", [] { return deck(); }));
  t.push_back(picture("coloring/col_frame.png", [] { return col_frame(); }));
  t.push_back(picture("coloring/corner.png", [] { return corner(); }));
  t.push_back(picture("coloring/bar_e.png", [] { return bar(false); }));
  t.push_back(picture("coloring/bar.png", [] { return bar(true); }));
  t.push_back(picture("coloring/btn_clear.png", [] { return round_button(80, red, icon("eraser")); }));
  t.push_back(picture("coloring/btn_next.png", [] { return round_button(84, green, icon("next")); }));
  t.push_back(picture("coloring/btn_play.png", [] { return round_button(84, green, icon("play")); }));
  t.push_back(picture("coloring/btn_stop.png", [] { return round_button(84, red, icon("stop")); }));
  t.push_back(picture("coloring/btn_pause.png", [] { return round_button(84, orange, icon("pause")); }));
  t.push_back(picture("coloring/button_color_base.png", [] { return color_base(); }));
  t.push_back(picture("coloring/button_color.png", [] { return color_shade(); }));
  t.push_back(picture("coloring/color_ind.png", [] { return color_ind(); }));
  t.push_back(picture("coloring/bullet_0.png", [] { return bullet(false); }));
  t.push_back(picture("coloring/bullet_1.png", [] { return bullet(true); }));
  // Pixters.
  t.push_back(picture("pixters/lock.png", [] { return lock(); }));
  t.push_back(picture("pixters/question_mark.png", [] { return question_mark(); }));
  // Interface: hand, dialogs, parental gate, parents' area.
  t.push_back(picture("UI/help_hand.png", [] { return help_hand(); }));
  t.push_back(picture("UI/dlg/spr_dlg.png", [] { return dlg(false); }));
  t.push_back(picture("UI/dlg/spr_dlg_big.png", [] { return dlg(true); }));
  t.push_back(picture("UI/dlg/no_connection.png", [] { return no_connection(); }));
  t.push_back(picture("UI/dlg/exit_icon.png", [] { return exit_icon(); }));
  t.push_back(picture("UI/dlg/exit_btn_no.png", [] { return pill_button(180, 84, red, "#ffffff", icon("close")); }));
  t.push_back(picture("UI/dlg/exit_btn_ok.png", [] { return pill_button(180, 84, green, "#ffffff", icon("check")); }));
  t.push_back(picture("UI/captcha/pole.png", [] { return pole(); }));
  t.push_back(picture("UI/captcha/captcha_button.png", [] { return round_button(104, blue, ""); }));
  t.push_back(picture("UI/parental/ramka.png", [] { return parental_ramka(); }));
  t.push_back(picture("UI/parental/frame.png", [] { return parental_frame(); }));
  t.push_back(picture("UI/gallery/panel.png", [] { return gallery_panel(); }));
  t.push_back(picture("UI/gallery/card.png", [] { return gallery_card(false); }));
  t.push_back(picture("UI/gallery/selected.png", [] { return gallery_card(true); }));
  t.push_back(picture("UI/rest/night.png", [] { return rest_night(); }));
  // Language labels: each language's own name.
  for (const auto& l : languages()) {
    for (bool on : {true, false}) {
      // The row is filled by hand because text() hands back a finished picture, not SVG text that
      // picture() could wrap.
      output_entry e;
      e.path = std::string("lang/") + l.code + (on ? "_on.png" : "_off.png");
      e.kind = output_kind::picture;
      // name and on are copied into the lambda: it runs after this loop has ended, when references
      // to the loop variables would dangle.
      std::string name = l.own_name;
      e.draw = [name, on](int) { return text(name, 34, on ? "#1d5fa8" : "#8a929c", 150, 0, "", 200, 56); };
      t.push_back(std::move(e));
    }
  }

  // Built-in sprites (origin centre unless given).
  t.push_back(sprite_svg("spr_placeholder", [] { return placeholder(); }));
  // The frame number doubles as the symbol number, 0 to 35, so the count here must not exceed what
  // colour_symbol can draw.
  t.push_back(sprite("spr_color_symbol", 36, [](int i) { return svg(colour_symbol(i)); }));
  {
    // draw stays empty here; draw_from makes all frames in one call from the SVG in source. The 40
    // passed to start_animation has to match the 40 given to sprite(), which decides the paths
    // expanded_paths lists: _0 to _39.
    output_entry e = sprite("spr_start", 40, nullptr);
    e.source = "art/scenes/pixters.svg";
    e.draw_from = [](const std::filesystem::path& src, std::vector<rgba_image>& frames) {
      return start_animation(src, 40, frames);
    };
    t.push_back(std::move(e));
  }
  t.push_back(sprite("spr_brush_color", 6, [](int i) {
    // Indexed by the frame number, so the list needs as many colours as the frame count above;
    // frame 0 is red and frame 5 purple.
    static const char* tips[6] = {red, orange, yellow, green, blue, purple};
    return svg(brush(tips[i]));
  }));
  t.push_back(sprite_svg("spr_brush", [] { return brush(""); }));
  t.push_back(sprite_svg("spr_new", [] { return new_badge(); }));
  t.push_back(sprite_svg("spr_btnEmpty", [] { return pill_button(230, 80, "#ffffff", "#5bc236", ""); }));
  t.push_back(sprite_svg("spr_btn_lang", [] { return pill_button(204, 78, "#ffffff", "#3fa9f5", ""); }));
  t.push_back(sprite_svg("spr_btn_lang_off", [] { return pill_button(204, 78, "#eef1f4", "#b8c0c9", ""); }));
  t.push_back(sprite_svg("spr_download", [] { return small_badge(blue, icon("download")); }));
  t.push_back(sprite_svg("spr_no_inet", [] { return small_badge("#9aa4b1", icon("nonet")); }));
  t.push_back(sprite_svg("spr_check", [] { return small_badge(green, icon("check")); }));
  t.push_back(sprite_svg("spr_loading_back", [] { return loading(0); }));
  t.push_back(sprite_svg("spr_loading_fill", [] { return loading(1); }));
  t.push_back(sprite_svg("spr_loading_frame", [] { return loading(2); }));
  t.push_back(sprite("spr_capt_digit", 10, [](int i) {
    return text(std::to_string(i), 60, ink, 60, 0, "", 60, 80);
  }));
  t.push_back(sprite("spr_capt_btn_digit", 10, [](int i) {
    return text(std::to_string(i), 54, "#ffffff", 70, 4, ink, 70, 80);
  }));
  t.push_back(sprite_svg("spr_minus", [] { return doc(36, 10, "<rect width='36' height='10' rx='5' fill='#2b2d42'/>"); }));
  t.push_back(sprite_svg("spr_age_white_mask", [] { return mask("#ffffff", 1.0); }));
  t.push_back(sprite_svg("spr_age_grey_mask", [] { return mask("#1a1a1a", 0.6); }));
  t.push_back(sprite_svg("spr_age_select", [] { return age_select(); }));
  t.push_back(sprite_svg("spr_age_window", [] { return age_window(); }));
  t.push_back(sprite_svg("spr_age_button", [] { return pill_button(300, 76, "#46b3f3", "#ffffff", ""); }));
  // Glyphs "0123456789-", white so the game tints them.
  t.push_back(sprite("fnt_age", 11, [](int i) {
    // Frames 0 to 9 are the digits and frame 10 is the minus sign, matching the order of the glyph
    // string; another order would show wrong characters.
    std::string g = i < 10 ? std::to_string(i) : "-";
    return text(g, 56, "#ffffff", 48, 0, "", 48, 72);
  }));
  t.push_back(sprite_svg("spr_btn_collection", [] { return round_button(96, purple, icon("collection")); }));
  // Parents' area controls: the label is drawn by the game right of the centre. The game shows
  // the switch's value as the frame: frame 0 off, frame 1 on.
  t.push_back(sprite("spr_btn_music", 2, [](int i) {
    return svg(icon_pill(300, 76, i == 1 ? green : "#b8c0c9", icon("music")));
  }));
  t.push_back(sprite("spr_btn_sound", 2, [](int i) {
    return svg(icon_pill(300, 76, i == 1 ? green : "#b8c0c9", icon("speaker")));
  }));
  t.push_back(sprite_svg("spr_btn_language", [] { return icon_pill(300, 76, blue, icon("globe")); }));
  t.push_back(sprite_svg("spr_btn_other_games", [] { return icon_pill(300, 76, orange, icon("gamepad")); }));
  // The gallery of the parents' area: its way in and its actions (labels drawn by the game).
  t.push_back(sprite_svg("spr_btn_gallery", [] { return icon_pill(300, 76, purple, icon("picture")); }));
  t.push_back(sprite_svg("spr_btn_export", [] { return icon_pill(300, 76, green, icon("save")); }));
  t.push_back(sprite_svg("spr_btn_export_all", [] { return icon_pill(300, 76, blue, icon("save_all")); }));
  t.push_back(sprite_svg("spr_btn_print", [] { return icon_pill(300, 76, orange, icon("printer")); }));
  t.push_back(sprite_svg("spr_btn_blank_page", [] { return icon_pill(300, 76, pink, icon("page")); }));
  // A family's own pictures: the folder they go in.
  t.push_back(sprite_svg("spr_btn_own_pictures", [] { return icon_pill(300, 76, blue, icon("folder")); }));
  t.push_back(sprite_svg("spr_btn_close", [] { return round_button(64, red, icon("close")); }));
  t.push_back(sprite_svg("spr_btn_back", [] { return round_button(88, orange, icon("back")); }));
  t.push_back(sprite_svg("spr_btn_parents", [] { return round_button(88, blue, icon("gear")); }));
  // The only sprite here with an origin of its own: (0, 0) is the top-left corner, in place of the
  // centre.
  t.push_back(sprite_svg("spr_grid", [] { return grid(); }, 0, 0));
  {
    // A JSON file under the picture kind: neither draw nor draw_from is set, so code that draws
    // picture rows has to recognise this one before it calls draw. With frames at 1,
    // expanded_paths lists it as a plain path.
    output_entry e;
    e.path = "sprites/index.json";
    e.kind = output_kind::picture;  // written from the sprite rows above
    t.push_back(std::move(e));
  }
  return t;
}

}  // namespace

const std::vector<output_entry>& output_table() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. The initialisation of a local static is thread-safe.
  static const std::vector<output_entry> t = build_table();
  return t;
}

std::vector<std::string> expanded_paths(const output_entry& e) {
  std::vector<std::string> out;
  // 5 is the length of ".json", so scenes/pixters.json also gives scenes/pixters.atlas. The page
  // PNGs are not listed, as their number is known only after packing.
  if (e.kind == output_kind::scene || e.kind == output_kind::story_page || e.kind == output_kind::story_preview) {
    out.push_back(e.path);
    out.push_back(e.path.substr(0, e.path.size() - 5) + ".atlas");
  } else if (e.frames > 1) {
    // 8 is the length of "sprites/" and 6 that of "_0.png": sprites/spr_capt_digit_0.png has 28
    // characters, so 14 are taken from position 8, which is spr_capt_digit. A multi-frame row in
    // another folder would be cut wrongly.
    std::string name = e.path.substr(8, e.path.size() - 8 - 6);  // "sprites/" ... "_0.png"
    for (int i = 0; i < e.frames; ++i) out.push_back(frame_path(name, e.frames, i));
  } else {
    out.push_back(e.path);
  }
  return out;
}

}  // namespace assetgen
