/*
 * Marks the entity persistent when it is created, and nothing more.
 */
#include "game/parental/age_input_controller.hpp"

namespace px {

void age_input_controller::on_create() {
  persistent = true;
}

}  // namespace px
