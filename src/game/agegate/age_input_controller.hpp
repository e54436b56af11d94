#pragma once
// Answers the ad SDK's consent manager: an asked-for age gate is shown on the next entry to the
// menu, and the consent value is reported once per device. Lives for the whole run.
#include "runtime/entity/entity.hpp"

namespace px {

class age_input_controller final : public entity {
 public:
  const char* type_name() const override { return "age_input_controller"; }
  void on_create() override;
  void on_async(const nlohmann::json& message) override;
  void on_draw() override {}
  void describe(nlohmann::json& out) const override;

  int NameRoomMenu = 0;  // where the confirmed gate returns to

 private:
  void report_consent();
};

}  // namespace px
