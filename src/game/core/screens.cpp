/*
 * Ties each screen number to one name and to the code that runs when the screen is created. The
 * lookups in both directions and the registration all walk the same constant table, so a name and
 * its number cannot drift apart.
 */
#include "game/core/screens.hpp"

#include <array>
#include <utility>

#include "game/core/game_context.hpp"
#include "game/core/start.hpp"
#include "game/core/swap_room.hpp"
#include "game/core/view_fit.hpp"
#include "runtime/entity/world.hpp"

namespace px {
namespace {
struct screen_row {
  int number;
  const char* name;
};
constexpr std::array<screen_row, 12> screen_table{{
    {rm_pixters, "pixters"},
    {rm_age_input, "age_input"},
    {rm_coloring, "coloring"},
    {rm_scenarios_preview, "scenarios_preview"},
    {rm_start, "start"},
    {rm_swap, "swap"},
    {rm_menu, "menu"},
    {rm_parental, "parental"},
    {rm_scenarios, "scenarios"},
    {rm_langSel, "langSel"},
    {rm_gallery, "gallery"},
    {rm_rest, "rest"},
}};
}  // namespace

std::string screen_name(int number) {
  for (const auto& row : screen_table) {
    if (row.number == number) return row.name;
  }
  return {};
}

std::string screen_reported_name(int number) {
  auto name = screen_name(number);
  // The prefix goes only on a known name; an unknown number stays empty instead of becoming a bare
  // "rm_".
  return name.empty() ? name : "rm_" + name;
}

int screen_by_name(const std::string& name) {
  for (const auto& row : screen_table) {
    if (name == row.name) return row.number;
  }
  return -1;
}

namespace {
// Every screen but start and swap fits the view before it creates anything; a subsystem that
// registers a screen's creation code fits it itself.
void fit_screen(world& w) { setup_view(ctx(w)); }
}  // namespace

void register_screens(world& w) {
  for (const auto& row : screen_table) w.register_screen(row.number, row.name, fit_screen);
  // The loop has already registered both numbers with fit_screen, so these two calls must stay
  // after it to be the last word on their creation code.
  w.register_screen(rm_start, "start", [](world& wd) { wd.create<start>(512, 287.5, -1); });
  w.register_screen(rm_swap, "swap", begin_swap_screen);
}

}  // namespace px
