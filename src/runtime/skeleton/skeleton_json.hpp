#pragma once
// Reading the skeleton JSON (docs/skeleton-format.md) into skeleton_data.
#include <string_view>

#include "runtime/skeleton/skeleton_data.hpp"

namespace px::skel {

// Parses the JSON text. With an atlas every region and mesh must find its image there (and
// the atlas pages must carry their real sizes); without one (tools, fuzzing) images are left
// unresolved and drawn from the whole of page -1. `file` only names the source in errors.
load_result<skeleton_data> parse_skeleton_json(std::string_view text, const atlas_data* atlas,
                                               std::string_view file);

}  // namespace px::skel
