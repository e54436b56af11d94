#pragma once
// The one record of fields shared by every subsystem of the game.
#include <cstdint>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace px {

// Operating-system types as os_type holds them.
enum os_kind : int { os_windows = 0, os_macosx = 1, os_ios = 3, os_android = 4, os_linux = 6 };

inline constexpr int no_screen = -1;

struct game_state {
  nlohmann::json setting = nlohmann::json::object();
  int music = 1;
  int sound = 1;
  std::string current_mod = "XX";
  int run_count = 0;
  int scene_n = 0;
  std::string scene;
  int scenarios_n = 0;
  int scenarios_play = 0;  // 1 while a story plays from its first page to its last
  std::vector<std::uint32_t> draw_colors;
  std::uint32_t draw_col = 0;
  std::vector<std::string> alive_col;
  int update_lang = 0;
  int next_room = no_screen;
  int room_pre = no_screen;
  std::deque<int> load_res;
  std::deque<std::string> load_res_name;
  // loadSprite's cache: cache name ("spr_bg_menu") to sprite.
  std::map<std::string, int> sprites;
  int hello = 0;
  // 1 from the end of the introduction until the menu after it has said the introduction's last
  // line; "pixt_intro" is cleared already, so a detour or a closed window keeps it done.
  int intro_done = 0;
  int rate = 1;
  std::vector<int> spr_text;
  int os_type = os_windows;
  double game_width = 1024, game_height = 575;
  double view_x = 0, view_y = 0, view_x_end = 1024;
  double display_w = 1024, display_h = 575;
  double view_delta_h = 0;
  double ref_width = 1024, ref_height = 575, max_width = 1440, max_height = 800;
  // The current sound session (handles of the effects it played); absent before the first.
  bool sound_session_open = false;
  std::vector<std::uint64_t> sound_session;
  // Added by the age gate and the session metrics during start-up.
  int show_age_window = 0;
  double run_time = 0;
  double play_time = 0;
};

// The dump and the automation's `set` go through these (the settings map is dumped apart).
void to_json(nlohmann::json& j, const game_state& s);
void from_json(const nlohmann::json& j, game_state& s);

}  // namespace px
