#pragma once
// Generators of the drawn pictures (SVG text); the table in outputs.cpp says where each goes.
#include <string>

#include "drawn.hpp"

namespace assetgen::drawn {

std::string menu_frame(bool story, bool small);
std::string frame_glow();
std::string brush_bg();
std::string arrow_button(bool next, const std::string& fill);
std::string deck();
std::string col_frame();
std::string corner();
std::string bar(bool fill);
std::string color_base();
std::string color_shade();
std::string color_ind();
std::string bullet(bool on);
std::string lock();
std::string question_mark();
std::string help_hand();
std::string dlg(bool big);
std::string no_connection();
std::string exit_icon();
std::string pill_button(int w, int h, const std::string& fill, const std::string& edge, const std::string& icon);
std::string pole();
std::string icon_pill(int w, int h, const std::string& icon_fill, const std::string& icon);
std::string parental_ramka();
std::string parental_frame();
// The gallery's frame around its thumbnails, and a thumbnail's card (or its selection ring).
std::string gallery_panel();
std::string gallery_card(bool selected);
std::string rest_night();
// Symbol i (0 to 35) of the palette's colour symbols: white with a dark edge, 40 x 40.
std::string colour_symbol(int i);

// Built-in sprites.
std::string placeholder();
// The start animation's title at time t (0 to 1) on a w x h canvas.
std::string start_title(double t, int w, int h);
std::string brush(const std::string& tip);  // "" for an uncoloured brush
std::string new_badge();
std::string small_badge(const std::string& fill, const std::string& icon);
std::string loading(int part);  // 0 back, 1 fill, 2 frame
std::string age_select();
std::string age_window();
std::string grid();
std::string background(bool stories);
std::string mask(const std::string& colour, double opacity);

}  // namespace assetgen::drawn
