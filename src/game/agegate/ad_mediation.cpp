/*
 * Starts the ad SDK when the entity is created and records as 1 or 0 whether init succeeded.
 */
#include "game/agegate/ad_mediation.hpp"

#include "game/core/game_context.hpp"

namespace px {

void ad_mediation::on_create() {
  persistent = true;
  auto& c = ctx(*this);
  auto& sdk = *c.svc().ads;
  started = sdk.init(ads_app_key(c.config, c.svc().ios()), 0) ? 1 : 0;
}

void ad_mediation::describe(nlohmann::json& out) const {
  out["started"] = started;
}

}  // namespace px
