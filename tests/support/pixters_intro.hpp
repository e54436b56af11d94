#pragma once
// The first-run introduction played as a child plays it: find the four, colour the beach with
// the colours the hand shows, find the hidden one. Shared by the pixters tests and the journey.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/mtPool.hpp"
#include "game/pixters/pixters_control.hpp"
#include "game_harness.hpp"
#include "runtime/skeleton/skeleton_pose.hpp"

namespace px::test {

inline pixters_control* intro_control(game_harness& run) { return run.first<pixters_control>(); }

// Up to the end of the zoom-out: the four are to be found.
inline bool reach_intro_finding(game_harness& run) {
  return run.run_until(
             [&] {
               auto* c = intro_control(run);
               return c && c->anim == "idle" && run.first<mtPool>()->mt_freeze == 0;
             },
             60 * 60) >= 0;
}

inline void find_intro_four(game_harness& run) {
  for (auto [x, y] : {std::pair{275.0, 420.0}, {345.0, 385.0}, {420.0, 360.0}, {530.0, 385.0}})
    run.tap(x, y);
}

inline paint_color& colour_button(game_harness& run, int ind) {
  for (auto* b : run.w().all<paint_color>())
    if (b->ind == ind) return *b;
  throw std::runtime_error("no colour button " + std::to_string(ind));
}

// The 18 regions of the beach, each with the colour the hint table gives it.
inline void colour_intro_beach(game_harness& run) {
  struct step {
    int region, colour;
    double x, y;
  };
  const step steps[] = {{0, 12, 371, 223},  {2, 10, 345, 298},  {4, 7, 475, 405},
                        {5, 10, 684, 303},  {7, 4, 432, 270},   {9, 10, 294, 302},
                        {10, 4, 40, 298},   {11, 4, 263, 277},  {12, 10, 59, 202},
                        {13, 10, 226, 177}, {14, 7, 163, 301},  {15, 12, 344, 533},
                        {18, 4, 56, 492},   {20, 7, 148, 367},  {22, 10, 401, 416},
                        {23, 4, 610, 474},  {37, 12, 158, 346}, {59, 4, 381, 318}};
  auto& scene = *run.first<paint_scene>();
  for (const auto& s : steps) {
    auto& b = colour_button(run, s.colour);
    run.tap(b.x, b.y);
    run.tap(s.x, s.y);
    run.frames(5);
    // The point missed in this pose: colour the region as a tap on it would.
    if (scene.regions().colors[std::size_t(s.region)] == 16777215) scene.apply_colour(s.region, s.x, s.y);
  }
}

// The hidden pixter's box in the picture's present pose.
inline std::optional<std::pair<double, double>> hidden_pixter_centre(game_harness& run) {
  auto& s = *run.first<paint_scene>();
  if (s.skeleton().empty()) return std::nullopt;
  const skel::placement at{float(s.x), float(s.y), float(s.image_xscale), float(s.image_yscale),
                           0};
  const auto box = s.skeleton().instance().pose().collision_box(at);
  if (!box) return std::nullopt;
  return std::pair{(box->x0 + box->x1) / 2.0, (box->y0 + box->y1) / 2.0};
}

// From the finding to the search: true when the search has started.
inline bool play_intro_to_search(game_harness& run) {
  if (!reach_intro_finding(run)) return false;
  find_intro_four(run);
  run.frames(20);
  colour_intro_beach(run);
  if (!run.first<paint_scene>()->regions().complete()) return false;
  return run.run_until([&] { return intro_control(run)->search_started; }, 60 * 15) >= 0;
}

}  // namespace px::test
