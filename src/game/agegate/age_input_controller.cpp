#include "game/agegate/age_input_controller.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/metric_ini.hpp"
#include "runtime/entity/log.hpp"

namespace px {

void age_input_controller::on_create() {
  persistent = true;
  NameRoomMenu = rm_menu;
}

void age_input_controller::on_async(const nlohmann::json& message) {
  if (!message.is_object() || message.value("type", "") != "cmp") return;
  const std::string action = message.value("action", "");
  auto& c = ctx(*this);
  if (action == "age_gate") {
    // Later requests in the same run change nothing: the gate shows at most once a run.
    if (c.gs.show_age_window == 0) c.gs.show_age_window = 1;
  } else if (action == "consent_get") {
    report_consent();
  }
}

void age_input_controller::report_consent() {
  auto& c = ctx(*this);
  const auto file = c.saves().paths().consent_info();
  if (ini_read(c.saves(), file, "consent", "init", 0) != 0) return;
  send_event(c, "ads_counter", {"consent", c.svc().ads->consent_value()});
  // A file that cannot be rewritten stays as it is; the report then comes again next run.
  if (!ini_write(c.saves(), file, {{"consent", "init", 1}}) && !file.empty())
    log_line("age gate: consent_info not written; the consent is reported again next run");
}

void age_input_controller::describe(nlohmann::json& out) const {
  out["NameRoomMenu"] = NameRoomMenu;
}

}  // namespace px
