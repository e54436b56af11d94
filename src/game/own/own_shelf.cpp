#include "game/own/own_shelf.hpp"

#include <algorithm>

#include "game/content/catalogue.hpp"
#include "game/core/game_context.hpp"
#include "game/core/options.hpp"
#include "game/core/screens.hpp"
#include "game/own/own_pictures.hpp"
#include "runtime/entity/log.hpp"

namespace px {
namespace fs = std::filesystem;

void put_own_pictures_on_the_list(game_context& c, bool starting) {
  auto& gs = c.gs;
  auto& list = gs.alive_col;
  const std::string selected = gs.scene_n >= 0 && static_cast<std::size_t>(gs.scene_n) < list.size()
                                   ? list[static_cast<std::size_t>(gs.scene_n)]
                                   : std::string();
  list.erase(std::remove_if(list.begin(), list.end(), [](const std::string& n) { return is_own_picture(n); }),
             list.end());
  for (const auto& p : c.find<own_pictures>().list()) list.push_back(p.name);
  // At start-up the stored entry (start-up's clamp knew only the catalogue); later the entry
  // chosen stays chosen where it now stands.
  const int stored = c.settings().last_scene();
  const auto it = std::find(list.begin(), list.end(), selected);
  if (!starting && it != list.end() && !selected.empty())
    gs.scene_n = static_cast<int>(it - list.begin());
  else if (stored >= 0 && static_cast<std::size_t>(stored) < list.size())
    gs.scene_n = stored;
  else
    gs.scene_n = 0;
}

bool rescan_own_pictures(game_context& c, bool starting) {
  const bool changed = c.find<own_pictures>().start_scan();
  put_own_pictures_on_the_list(c, starting);
  return changed;
}

void own_shelf::on_create() {
  persistent = true;
  auto& c = ctx(*this);
  // Without a save area there is nowhere to keep what the pictures become: none are shown.
  if (!c.saves().usable()) {
    for (const auto& f : c.opts().add_pictures) log_line("own pictures: " + f + " not added: no save area");
    return;
  }
  auto& own = c.find<own_pictures>();
  own.open(c.saves());
  // A message wakes a game that rests between inputs; the next frame takes the picture in.
  own.on_finished([&wd = w()] { wd.post_async({{"id", "own_picture_ready"}}); });
  const auto& files = c.opts().add_pictures;
  if (!files.empty()) {
    std::vector<fs::path> paths(files.begin(), files.end());
    for (const auto& p : own.add(paths)) log_line("own pictures: " + p.file + " not added: " + p.reason);
  }
  rescan_own_pictures(c, true);
  last_screen_ = w().current_screen();
}

void own_shelf::on_begin_step() {
  auto& c = ctx(*this);
  // The frame after the parents' area is left, not in the one that builds the next screen.
  if (rescan_) {
    rescan_ = false;
    rescan_own_pictures(c, false);
  }
  // Each picture the import's worker has finished joins the menu's list as it comes.
  if (c.find<own_pictures>().poll()) put_own_pictures_on_the_list(c, false);
}

void own_shelf::on_destroy() {
  // The worker ends with the world it posts to; what it has not started waits for next time.
  auto& own = ctx(*this).find<own_pictures>();
  own.stop();
  own.on_finished(nullptr);
}

void own_shelf::on_screen_start() {
  const int now = w().current_screen();
  // Parents add pictures while they are in their area; leaving it brings them in.
  if (last_screen_ == rm_parental && now != rm_parental) rescan_ = true;
  if (now != rm_swap) last_screen_ = now;
}

void own_shelf::describe(nlohmann::json& out) const {
  const auto& own = ctx(*this).find<own_pictures>();
  out["folder"] = own.folder().string();
  nlohmann::json list = nlohmann::json::array(), problems = nlohmann::json::array();
  for (const auto& p : own.list()) list.push_back({{"name", p.name}, {"source", p.source}});
  for (const auto& p : own.problems()) problems.push_back({{"file", p.file}, {"reason", p.reason}});
  out["pictures"] = list;
  out["problems"] = problems;
  out["pending"] = own.pending();
  out["importing"] = own.importing();
}

}  // namespace px
