#pragma once
// The two story screens: the page selection and the page screen, and the story's page turn
// during its playback.

namespace px {

class game_context;

void register_stories(game_context& c);

}  // namespace px
