/*
 * Calls the promo service only when one exists, and sets ready on an async map whose id is
 * "SPromo".
 */
#include "game/app/SPromo.hpp"

#include "game/core/game_context.hpp"

namespace px {

void SPromo::on_create() {
  persistent = true;
  auto& c = ctx(*this);
  if (c.svc().promo) c.svc().promo->init(0);
}

void SPromo::on_async(const nlohmann::json& message) {
  if (message.is_object() && message.value("id", nlohmann::json()) == "SPromo") ready = 1;
}

}  // namespace px
