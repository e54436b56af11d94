#pragma once
// The gallery's pictures of the family's own line art: every picture of the pictures folder
// that the game made colourable, coloured or not.
#include <string>

#include "game/gallery/gallery_source.hpp"

namespace px {

struct own_picture;

class own_gallery_pictures final : public gallery_source {
 public:
  void list(game_context& c, std::vector<gallery_picture>& out) override;
};

// How the exported files of an own picture begin: its file's name in letters, digits, '-' and
// '_' only ("Rocket ship.png" -> "Rocket-ship"), since it ends up in a file name and a print
// title; "my-picture" when nothing of it is left.
std::string own_export_name(const own_picture& p);

}  // namespace px
