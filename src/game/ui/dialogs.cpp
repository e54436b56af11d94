#include "game/ui/dialogs.hpp"

#include "runtime/entity/log.hpp"

namespace px {

void open_dialog(game_context&, const std::string& name, double x, double y) {
  // The dialog entities come with the dialogs; until then the request is only logged.
  log_line("dialog " + name + " at " + std::to_string(x) + "," + std::to_string(y));
}

}  // namespace px
