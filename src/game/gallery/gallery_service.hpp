#pragma once
// What the gallery keeps for the whole run: the sources of its pictures, the page being
// printed (it goes on when the screen is left), and its settings.
#include <chrono>

#include "game/gallery/gallery_source.hpp"
#include "game/gallery/picture_exports.hpp"

namespace px {

class gallery_service {
 public:
  gallery_sources sources;
  print_job printer;
  // How long lp may take to hand a page to the print system ("print_time_limit_seconds").
  std::chrono::milliseconds print_limit{std::chrono::seconds(30)};
};

}  // namespace px
