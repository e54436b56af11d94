#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

// How one language is spoken: Festival (an HTS voice) or espeak-ng (a voice and variant).
struct voice_choice {
  enum class engine { espeak, festival } kind = engine::espeak;
  std::string voice;        // espeak-ng "de+f3", or a Festival voice name "cmu_us_slt_arctic_hts"
  double speed = 1;         // Festival: speech rate factor (below 1 is slower)
  int wpm = 135;            // espeak-ng: words per minute
  int pitch = 58;           // espeak-ng: 0..99
  std::string key() const;  // everything about the choice that changes the sound
};

struct voice_table {
  std::map<std::string, voice_choice> voices;  // language code -> how it is spoken
  // line -> language -> text; a text "shown|spoken" speaks only the part after the bar
  std::map<std::string, std::map<std::string, std::string>> lines;
  std::vector<std::string> codes;  // in the order of the language list
};

bool load_voice_table(const std::filesystem::path& file, voice_table& out, std::string& error);
std::string spoken_text(const std::string& text);

struct voice_line {
  std::string text;
  std::filesystem::path out;      // the Ogg Vorbis file
  std::filesystem::path scratch;  // stem of its temporary files; their folder is the voice's HOME
};

// Speaks lines of one voice (the synthesiser runs without a shell; Festival once for them
// all), levels each to the voice loudness, trims the silence around it and encodes it.
bool speak_to_ogg(const voice_choice& voice, const std::vector<voice_line>& lines,
                  std::string& error);

// A deterministic tar.gz of the files, entries named as given, sorted.
bool write_pack(const std::filesystem::path& archive,
                const std::vector<std::pair<std::string, std::filesystem::path>>& entries,
                std::string& error);

std::string sha256_hex(const std::filesystem::path& file);

}  // namespace assetgen
