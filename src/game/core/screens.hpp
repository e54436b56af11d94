#pragma once
// Screens, their numbers and the names reported to analytics and the metrics file.
#include <string>

namespace px {

class world;

enum screen_number : int {
  rm_pixters = 1,
  rm_age_input = 3,
  rm_coloring = 4,
  rm_scenarios_preview = 5,
  rm_start = 6,
  rm_swap = 7,
  rm_menu = 8,
  rm_parental = 9,
  rm_scenarios = 10,
  rm_langSel = 12,
  rm_rest = 13,  // the day's play time is used up
  rm_gallery = 14,
};

// "menu" for rm_menu; empty for an unknown number.
std::string screen_name(int number);
// "rm_menu" for rm_menu; empty for an unknown number.
std::string screen_reported_name(int number);
// rm_menu for "menu"; -1 when unknown.
int screen_by_name(const std::string& name);

// Registers every screen with its creation code.
void register_screens(world& w);

}  // namespace px
