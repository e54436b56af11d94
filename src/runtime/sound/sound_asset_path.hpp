#pragma once
// Where a built-in sound's file is, shared by the back-ends so they log alike.
#include <string>
#include <string_view>

namespace px::sound {

// "<assets>/sounds/<name>.ogg". A name is a bare asset name: one with a path separator or
// "..", or an empty one, is refused (logged once) so it cannot reach outside the folder.
bool asset_path(const std::string& assets_dir, std::string_view name, std::string& path);
// "sound: no asset sounds/<name>.ogg", once per name.
void log_missing_asset(std::string_view name);

}  // namespace px::sound
