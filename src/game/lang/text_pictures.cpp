/*
 * Remakes the game's text pictures for a new language and finds them by key. A rebuild drops the
 * old pictures, refills the texts for current_mod and sets the text language before it makes
 * anything, since the new pictures depend on both. Entry i of spr_text belongs to row i of
 * text_picture_rows.
 */
#include "game/lang/text_pictures.hpp"

#include <algorithm>

#include "game/core/game_context.hpp"
#include "game/core/game_state.hpp"
#include "game/lang/loc_table.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {

void rebuild_text_pictures(game_state& gs, localisation& loc, text::text_sprites& maker) {
  for (int spr : gs.spr_text) maker.gfx().sprite_delete(spr);
  gs.spr_text.clear();

  ums_scr_loc_text(loc, gs.current_mod);
  // Han characters take the language's own forms; the other scripts do not care.
  maker.text().set_language(loc_language(gs.current_mod));

  gs.spr_text.reserve(text_picture_rows.size());
  for (const auto& row : text_picture_rows) {
    std::string t = ums_get_loc_text(loc, row.key);
    gs.spr_text.push_back(row.fit ? maker.ums_resize(row.size, t, row.style, row.width, row.height)
                                  : maker._text_to_sprite(t, row.size, row.style, row.width));
  }
  for (int spr : gs.spr_text) maker.text_sprite_align(spr, 1, 1);
}

void rebuild_text_pictures(game_context& c, localisation& loc) {
  rebuild_text_pictures(c.gs, loc, c.text());
}

// "ok" is row 5, so it gives spr_text[5]; the second bound ends the search while spr_text is still
// empty.
int text_picture(const game_state& gs, std::string_view key) {
  for (std::size_t i = 0; i < text_picture_rows.size() && i < gs.spr_text.size(); ++i)
    if (text_picture_rows[i].key == key) return gs.spr_text[i];
  return -1;
}


}  // namespace px
