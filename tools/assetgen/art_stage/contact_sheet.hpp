#pragma once
#include <string>

#include "stage.hpp"

namespace assetgen {
// Every catalogue entry and the pixters' world, uncoloured and coloured at random, side by side.
bool make_contact_sheet(const build_context& ctx, const std::string& file);
}  // namespace assetgen
