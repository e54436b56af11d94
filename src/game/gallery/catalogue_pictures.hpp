#pragma once
// The gallery's pictures of the catalogue: every scene and every story page with a colour.
#include "game/gallery/gallery_source.hpp"

namespace px {

class catalogue_pictures final : public gallery_source {
 public:
  void list(game_context& c, std::vector<gallery_picture>& out) override;
};

// A skeleton picture with the colours of a save map, as the gallery's render call; in_save_area:
// the skeleton lies in the save area (a family's own picture), else in the assets.
gallery_picture skeleton_picture(std::string id, std::string name, std::string skeleton,
                                 std::string map_name, std::int64_t coloured_at,
                                 bool in_save_area = false);

}  // namespace px
