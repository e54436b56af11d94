#pragma once
// The gate's year font fnt_age: glyph sprites "0".."9" and "-", drawn centred and tinted.
#include <cstdint>
#include <string_view>

namespace px {

class game_context;

void draw_age_text(game_context& c, std::string_view text, double x, double y, std::uint32_t colour,
                   double alpha = 1);

}  // namespace px
