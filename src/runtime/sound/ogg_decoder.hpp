#pragma once
// Ogg Vorbis decoding (libvorbisfile) to interleaved 16-bit samples.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace px::sound {

class ogg_decoder {
 public:
  // Opens and checks the headers; null with a reason for a missing or damaged file, or one
  // with a layout we cannot play (only mono and stereo are).
  static std::unique_ptr<ogg_decoder> open(const std::string& path, std::string& error);
  // The same from an open file, which the decoder then owns (closed in every case).
  static std::unique_ptr<ogg_decoder> open(std::FILE* file, std::string& error);
  ~ogg_decoder();
  ogg_decoder(const ogg_decoder&) = delete;
  ogg_decoder& operator=(const ogg_decoder&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  // Sample frames in the file as its headers say; -1 when unknown.
  std::int64_t total_frames() const { return total_frames_; }
  double seconds() const {
    return total_frames_ < 0 ? -1.0 : static_cast<double>(total_frames_) / rate_;
  }

  // Decodes up to max_frames sample frames into out (channels() samples each). Returns the
  // frames decoded, 0 at the end, -1 once the data turns out damaged (and from then on).
  long read(std::int16_t* out, long max_frames);
  // Back to the first sample; false when the file cannot seek.
  bool rewind();

 private:
  struct state;
  explicit ogg_decoder(std::unique_ptr<state> s);
  std::unique_ptr<state> s_;
  int channels_ = 0;
  int rate_ = 0;
  std::int64_t total_frames_ = -1;
  bool failed_ = false;
};

struct decoded_sound {
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 0;
  int rate = 0;
  std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes the rest of an open file; false with a reason when it is damaged or empty.
bool decode_all(ogg_decoder& d, decoded_sound& out, std::string& error);
// Decodes a whole file; false with a reason when it is missing, damaged or empty.
bool decode_file(const std::string& path, decoded_sound& out, std::string& error);

}  // namespace px::sound
