#pragma once
// Play time (the parents' "play_minutes"): counts the frames of play per calendar day, lets the
// picture's animation or the story page finish once the day's minutes are used up, then sends
// the child to the resting screen, which only the parental gate leaves. Lives for the whole run.
#include "game/playtime/play_budget.hpp"
#include "runtime/entity/entity.hpp"

namespace px {

class play_clock final : public entity {
 public:
  enum class phase { counting, due, resting };
  static constexpr int save_every = 10 * 60;  // frames between saves while counting

  const char* type_name() const override { return "play_clock"; }
  void on_create() override;
  void on_step() override;
  void on_destroy() override;
  void describe(nlohmann::json& out) const override;

  // The grown-up solved the sum on the resting screen: another full limit from now.
  void grant();
  phase state() const { return phase_; }
  long long limit() const { return limit_; }

 private:
  bool counts_here() const;
  bool calm() const;
  void save();

  play_budget budget_;
  long long limit_ = 0;  // frames a day; 0 = no limit
  phase phase_ = phase::counting;
  long long unsaved_ = 0;
};

}  // namespace px
