/*
 * Turns the shared record into JSON and back from one field list, so both directions use the same
 * keys. A field left out of the list is neither dumped nor settable.
 */
#include "game/core/game_state.hpp"

namespace px {

#define PX_GAME_STATE_FIELDS(X)                                                                \
  X(music) X(sound) X(current_mod) X(run_count) X(scene_n) X(scene) X(scenarios_n) X(scenarios_play) \
  X(draw_colors) X(draw_col) X(alive_col) X(update_lang) X(next_room) X(room_pre) X(load_res) \
  X(load_res_name) X(hello) X(intro_done) X(rate) X(spr_text) X(os_type) X(game_width) X(game_height)       \
  X(view_x) X(view_y) X(view_x_end) X(display_w) X(display_h) X(view_delta_h) X(ref_width)    \
  X(ref_height) X(max_width) X(max_height) X(show_age_window) X(run_time) X(play_time)        \
  X(sprites) X(sound_session)

void to_json(nlohmann::json& j, const game_state& s) {
  j = nlohmann::json::object();
#define PX_TO(f) j[#f] = s.f;
  PX_GAME_STATE_FIELDS(PX_TO)
#undef PX_TO
}

// Missing keys keep their values, so a partial map updates only what it names.
void from_json(const nlohmann::json& j, game_state& s) {
// get_to throws when a value has the wrong type; fields earlier in the list have been changed by
// then, later ones have not.
#define PX_FROM(f) \
  if (auto it = j.find(#f); it != j.end()) it->get_to(s.f);
  PX_GAME_STATE_FIELDS(PX_FROM)
#undef PX_FROM
}

}  // namespace px
