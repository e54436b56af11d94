#pragma once
// The grown-up's way in: the parents' button on the menu, then the sum's right answer.
#include <gtest/gtest.h>
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game_harness.hpp"

namespace px::test {

inline void answer_parents_gate(game_harness& run, int wait_frames = 60) {
  run.tap(62, 50);
  ASSERT_GE(run.run_until([&] { return run.first<captcha>() != nullptr; }, wait_frames), 0);
  const int answer = run.first<captcha>()->num3;
  for (auto* b : run.w().all<capBtn>())
    if (b->number == answer) run.tap(b->x, b->y);
}

}  // namespace px::test
