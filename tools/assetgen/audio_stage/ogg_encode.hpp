#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_stage/synth.hpp"

namespace assetgen {

// Encodes as Ogg Vorbis (same bytes for the same samples: fixed stream serial, no tags).
// `sample_rate` lets voice lines keep espeak's own rate.
bool encode_ogg(const synth::buffer& b, int sample_rate, std::vector<std::uint8_t>& out,
                float quality = 0.4f);

// Writes bytes through the runtime's one atomic write; false (logged) on failure.
bool write_bytes_atomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace assetgen
