/*
 * Streams 16-bit PCM audio into a WAV file whose length is unknown until the end. The constructor
 * writes a header with a zero data size, write() and write_silence() append through put(), and
 * finish() rewrites the header from data_bytes_ before committing. The first failure stays in
 * error_, which stops further samples and makes finish() fail with that text.
 */
#include "runtime/sound/wav_dump.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "runtime/entity/log.hpp"

namespace px::sound {

namespace {
constexpr std::size_t header_bytes = 44;
// The RIFF sizes are 32-bit; stop adding samples before they would overflow.
constexpr std::uint64_t max_data_bytes = 0xFFFFFFFFull - header_bytes;

void put_u32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put_u16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

std::array<unsigned char, header_bytes> make_header(int rate, int channels, std::uint32_t data) {
  std::array<unsigned char, header_bytes> h{};
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the samples;
  // max_data_bytes keeps this sum within 32 bits.
  put_u32(h.data() + 4, 36 + data);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  put_u32(h.data() + 16, 16);
  put_u16(h.data() + 20, 1);  // PCM
  put_u16(h.data() + 22, static_cast<std::uint16_t>(channels));
  put_u32(h.data() + 24, static_cast<std::uint32_t>(rate));
  // Bytes per second: 48000 Hz stereo gives 192000.
  put_u32(h.data() + 28, static_cast<std::uint32_t>(rate * channels * 2));
  put_u16(h.data() + 32, static_cast<std::uint16_t>(channels * 2));
  put_u16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  put_u32(h.data() + 40, data);
  return h;
}
}  // namespace

wav_dump::wav_dump(const std::string& path, int rate, int channels)
    : path_(path), rate_(rate), channels_(channels) {
  std::string why;
  if (!file_.open(path_, why, atomic_file::folder::must_exist)) {
    error_ = "cannot write " + path_ + ": " + why;
  } else {
    auto h = make_header(rate, channels, 0);
    if (!file_.write(h.data(), h.size())) error_ = "cannot write " + path_ + ": " + file_.error();
  }
  if (!error_.empty()) log_line("audio dump: " + error_);
}

wav_dump::~wav_dump() {
  if (finished_) return;
  std::string error;
  if (!finish(error)) log_line("audio dump: " + error);
}

void wav_dump::put(const std::int16_t* samples, std::size_t count) {
  if (!error_.empty() || finished_) return;
  std::uint64_t bytes = static_cast<std::uint64_t>(count) * 2;
  // A block that would pass the limit is dropped whole. error_ stays empty, so finish() still
  // commits what was written before.
  if (data_bytes_ + bytes > max_data_bytes) {
    log_once("wav_dump_full", "audio dump: " + path_ + " is full; later audio is not written");
    return;
  }
  // WAV is little-endian, as is every machine we build for.
  if (!file_.write(samples, count * 2)) {
    error_ = "cannot write " + path_ + ": " + file_.error();
    return;
  }
  data_bytes_ += bytes;
}

void wav_dump::write(const float* samples, std::size_t frames) {
  std::size_t n = frames * static_cast<std::size_t>(channels_);
  std::vector<std::int16_t> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    float v = samples[i];
    if (!(v > -1.0f)) v = -1.0f;  // also catches NaN
    if (v > 1.0f) v = 1.0f;
    // After clipping, the result lies in -32767..32767, so the cast cannot overflow.
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
  }
  put(out.data(), n);
}

void wav_dump::write_silence(std::size_t frames) {
  std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels_), 0);
  put(out.data(), out.size());
}

bool wav_dump::finish(std::string& error) {
  if (finished_) {
    error = error_;
    return error_.empty();
  }
  // Set before the work, so a failed finish is not tried again by a second call or the destructor;
  // later calls repeat the stored result.
  finished_ = true;
  if (!file_.is_open()) {
    error = error_;
    return false;
  }
  auto h = make_header(rate_, channels_, static_cast<std::uint32_t>(data_bytes_));
  std::string why;
  // After a failed write the samples are incomplete, so the file is given up instead of committed.
  if (!error_.empty()) {
    file_.abandon();
  } else if (!file_.write_at(0, h.data(), h.size()) || !file_.commit(why)) {
    // If write_at fails, commit is not called and why stays empty, so the reason comes from the
    // file.
    error_ = "cannot write " + path_ + ": " + (why.empty() ? file_.error() : why);
  }
  error = error_;
  return error_.empty();
}

}  // namespace px::sound
