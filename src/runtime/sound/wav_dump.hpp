#pragma once
// The mix of a run as a 16-bit PCM WAV file. Samples go to a temporary file beside the path as
// they come, so a long run does not hold its audio in memory; finish() completes the header and
// moves the file into place, so the path never holds a half-written WAV.
#include <cstdint>
#include <string>

#include "runtime/platform/atomic_file.hpp"

namespace px::sound {

class wav_dump {
 public:
  // A dump that cannot be opened logs why, takes no samples and fails finish() with the reason.
  wav_dump(const std::string& path, int rate, int channels);
  ~wav_dump();  // finishes if finish() was not called (a failure is logged)
  wav_dump(const wav_dump&) = delete;
  wav_dump& operator=(const wav_dump&) = delete;

  // Interleaved float samples in -1..1 (clipped), frames * channels of them.
  void write(const float* samples, std::size_t frames);
  void write_silence(std::size_t frames);
  bool finish(std::string& error);

 private:
  void put(const std::int16_t* samples, std::size_t count);

  std::string path_;
  atomic_file file_;
  int rate_ = 0, channels_ = 0;
  std::uint64_t data_bytes_ = 0;
  std::string error_;
  bool finished_ = false;
};

}  // namespace px::sound
