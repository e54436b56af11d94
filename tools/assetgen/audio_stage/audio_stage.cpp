#include "stage.hpp"

namespace assetgen {

// Sound effects, music, voice lines and language packs (to come).
bool build_audio(const build_context&) { return true; }

}  // namespace assetgen
