#include "stage.hpp"

namespace assetgen {

// Pictures, skeletons and built-in sprites (to come).
bool build_art(const build_context&) { return true; }

}  // namespace assetgen
