#pragma once
// A nesting check for JSON read from the save area or the network, made before parsing: the
// game's own files are a few levels deep, and a file nested thousands of levels deep would
// exhaust the stack in the code that copies, compares or writes the parsed value.
#include <string_view>

namespace px {

inline constexpr int max_json_depth = 64;

// Whether no object or list in the text lies deeper than max_depth (brackets inside strings
// do not count). Says nothing about whether the text is valid JSON.
bool json_depth_within(std::string_view text, int max_depth = max_json_depth);

}  // namespace px
