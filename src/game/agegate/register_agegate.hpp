#pragma once
// The age gate: the consent manager's controller, the ad entity and the screen age_input.

namespace px {

class game_context;
class world;

void register_agegate(game_context& c);
// The ad entity, once per run (the app controller asks for it a second after it starts).
void create_ad_mediation(world& w);

}  // namespace px
