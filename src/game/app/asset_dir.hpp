#pragma once
// Where the asset tree is: the one asked for on the command line, else the installed one
// beside the program (<prefix>/bin/pixters reads <prefix>/share/pixters), else the tree the
// build made, so the game runs both installed and from its build folder.
#include <filesystem>
#include <string>

namespace px {

// installed: the tree's place relative to the program's folder ("../share/pixters").
std::string choose_assets_dir(const std::string& asked, const std::filesystem::path& exe,
                              const std::filesystem::path& installed, const std::string& built);

// The running program's own file (empty when the system does not say).
std::filesystem::path executable_path();

}  // namespace px
