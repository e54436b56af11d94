#pragma once
// One stage of the asset build: reads sources under src, writes into out.
#include <filesystem>
#include <string>

namespace assetgen {

struct build_context {
  std::filesystem::path src;  // repository root (art/, config/, docs/)
  std::filesystem::path out;  // the asset tree
  std::string contact_sheet;  // --contact-sheet FILE, empty when not asked for
  std::string loudness_table;  // --loudness-table FILE, empty when not asked for
  int jobs = 0;  // 0: one per core
};

// Each returns false after logging what went wrong.
bool build_config(const build_context& ctx);
bool build_art(const build_context& ctx);
bool build_audio(const build_context& ctx);
// The desktop icon (art_stage/icon.cpp).
bool build_icon(const build_context& ctx);

}  // namespace assetgen
