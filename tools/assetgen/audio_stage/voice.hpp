#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct voice_table {
  std::map<std::string, std::string> voices;  // language code -> espeak-ng voice
  // line -> language -> text; a text "shown|spoken" speaks only the part after the bar
  std::map<std::string, std::map<std::string, std::string>> lines;
  std::vector<std::string> codes;  // in the order of the language list
};

bool load_voice_table(const std::filesystem::path& file, voice_table& out, std::string& error);
std::string spoken_text(const std::string& text);

// Speaks one line with espeak-ng (run without a shell) and encodes it as Ogg Vorbis.
bool speak_to_ogg(const std::string& voice, const std::string& text,
                  const std::filesystem::path& out, const std::filesystem::path& scratch,
                  std::string& error);

// A deterministic tar.gz of the files, entries named as given, sorted.
bool write_pack(const std::filesystem::path& archive,
                const std::vector<std::pair<std::string, std::filesystem::path>>& entries,
                std::string& error);

std::string sha256_hex(const std::filesystem::path& file);

}  // namespace assetgen
