#pragma once
// The parental gate: a one-digit sum or difference with four answer buttons over a dimmed
// screen. A right answer runs the caller's success command; anything else closes the gate.
#include <array>

#include "runtime/entity/entity.hpp"

namespace px {

class game_context;

class captcha final : public entity {
 public:
  // An answer button's command is cmd_answer plus its digit.
  enum command_id { cmd_close = 1, cmd_answer = 10 };

  const char* type_name() const override { return "captcha"; }
  void on_create() override;
  void on_command(int n) override;
  void on_draw() override;
  void on_destroy() override;
  void describe(nlohmann::json& out) const override;

  // A pressed answer button's number.
  void answer(int number);

  handle caller{};
  int success_ev = -1;
  int failure_ev = -1;  // none by default
  int adding = 1;
  int num1 = 0, num2 = 0, num3 = 0;
  int otvet = -1;
  std::array<int, 4> answers{};

 private:
  void draw_task();
  void fail();
  void remove_parts();
  std::array<handle, 4> buttons_{};
  handle locker_{}, close_{};
  int panel_ = -1, field_ = -1, digits_ = -1, bar_ = -1;
};

// Opens a gate at the reference centre (512, 287) for the caller's commands.
void open_captcha(game_context& c, handle caller, int success_ev, int failure_ev = -1);

}  // namespace px
