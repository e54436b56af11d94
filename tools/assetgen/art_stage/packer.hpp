#pragma once
// The atlas packer is shared with the game, which packs a family's own pictures the same way.
#include "game/lineart/atlas_packer.hpp"

namespace assetgen {
using px::lineart::max_page;
using px::lineart::pack;
using px::lineart::pack_gap;
using px::lineart::pack_item;
using px::lineart::pack_place;
using px::lineart::pack_result;
}  // namespace assetgen
