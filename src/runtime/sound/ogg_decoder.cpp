/*
 * Decodes Ogg Vorbis through libvorbisfile into interleaved 16-bit samples, either piece by piece
 * or a whole file at once. Opening checks the layout, rate and length, so a decoder that exists
 * has one or two channels and a rate above zero. read() then pulls blocks until the end; the first
 * damage sets a flag that makes later reads and rewinds fail. decode_all() is a loop over read()
 * that collects everything in one vector.
 */
#include "runtime/sound/ogg_decoder.hpp"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/platform/bounded_read.hpp"

namespace px::sound {

namespace {
struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

std::size_t read_cb(void* ptr, std::size_t size, std::size_t n, void* src) {
  return std::fread(ptr, size, n, static_cast<std::FILE*>(src));
}
// A failure here while opening makes vorbisfile treat the file as one that cannot seek; it then
// plays forward only and its length is unknown.
int seek_cb(void* src, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<std::FILE*>(src), static_cast<off_t>(offset), whence);
}
long tell_cb(void* src) {
  return static_cast<long>(ftello(static_cast<std::FILE*>(src)));
}

const char* vorbis_error(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not Ogg Vorbis";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "damaged Vorbis header";
    case OV_EFAULT:
      return "decoder fault";
    case OV_EBADLINK:
      return "damaged Ogg stream";
    case OV_EINVAL:
      return "invalid stream";
    default:
      return "damaged file";
  }
}

constexpr int max_rate = 192000;
// Ten minutes at 48 kHz, or 28,800,000 sample frames. Longer files still decode, but the vector
// grows as it fills.
constexpr long mix_reserve_limit = 48000L * 600;
}  // namespace

// The FILE is ours (closed by file_ptr); vorbisfile only borrows it (no close callback).
struct ogg_decoder::state {
  // Destroyed after the destructor body has run, so ov_clear is done with the file before it is
  // closed.
  file_ptr file;
  OggVorbis_File vf{};
  bool vf_open = false;
  ~state() {
    if (vf_open) ov_clear(&vf);
  }
};

ogg_decoder::ogg_decoder(std::unique_ptr<state> s) : s_(std::move(s)) {}
ogg_decoder::~ogg_decoder() = default;

std::unique_ptr<ogg_decoder> ogg_decoder::open(const std::string& path, std::string& error) {
  std::string why;
  const int fd = open_bounded(path, read_cap::sound, why);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (!f) {
    // fdopen takes over the descriptor only when it succeeds; after a failure it must be closed
    // here.
    if (fd >= 0) ::close(fd);
    error = fd < 0 ? why : std::strerror(errno);
    return nullptr;
  }
  return open(f, error);
}

std::unique_ptr<ogg_decoder> ogg_decoder::open(std::FILE* file, std::string& error) {
  auto st = std::make_unique<state>();
  // Taken over before any check, so that each early return closes the file.
  st->file.reset(file);
  if (!st->file) {
    error = "no file";
    return nullptr;
  }
  ov_callbacks cb{read_cb, seek_cb, nullptr, tell_cb};
  int rc = ov_open_callbacks(st->file.get(), &st->vf, nullptr, 0, cb);
  if (rc != 0) {
    error = vorbis_error(rc);
    return nullptr;
  }
  // Set only after a successful open, as ov_clear must not run on a structure that failed to open.
  st->vf_open = true;
  vorbis_info* info = ov_info(&st->vf, -1);
  if (!info) {
    error = "no stream information";
    return nullptr;
  }
  if (info->channels != 1 && info->channels != 2) {
    error = std::to_string(info->channels) + " channels (only mono and stereo play)";
    return nullptr;
  }
  if (info->rate <= 0 || info->rate > max_rate) {
    error = "sample rate " + std::to_string(info->rate) + " out of range";
    return nullptr;
  }
  std::unique_ptr<ogg_decoder> d(new ogg_decoder(std::move(st)));
  d->channels_ = info->channels;
  d->rate_ = static_cast<int>(info->rate);
  ogg_int64_t total = ov_pcm_total(&d->s_->vf, -1);
  // A negative total comes from a file that cannot seek; it becomes -1 and is no error.
  d->total_frames_ = total < 0 ? -1 : static_cast<std::int64_t>(total);
  if (d->total_frames_ == 0) {  // also a file cut short before its first full page
    error = "no audio in the file";
    return nullptr;
  }
  return d;
}

long ogg_decoder::read(std::int16_t* out, long max_frames) {
  if (failed_) return -1;
  long got = 0;
  // Two bytes a sample: 2 for a mono frame, 4 for a stereo one.
  const long frame_bytes = 2L * channels_;
  while (got < max_frames) {
    int section = 0;
    long want = (max_frames - got) * frame_bytes;
    if (want > 65536) want = 65536;
    // Usually gives less than asked, hence the loop. The arguments ask for little-endian, 16-bit,
    // signed samples.
    long n = ov_read(&s_->vf, reinterpret_cast<char*>(out + got * channels_),
                     static_cast<int>(want), 0, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the data: skip it and go on
    if (n < 0) {
      failed_ = true;
      // Frames decoded before the damage are still handed out; the next call returns -1.
      return got > 0 ? got : -1;
    }
    if (n == 0) break;
    // A chained file whose later part changes the layout cannot go into the same buffers.
    vorbis_info* info = ov_info(&s_->vf, section);
    if (!info || info->channels != channels_) {
      failed_ = true;
      return got > 0 ? got : -1;
    }
    got += n / frame_bytes;
  }
  return got;
}

bool ogg_decoder::rewind() {
  // Damage is final: going back would not clear the flag, and a looping caller would fail again at
  // the same place.
  if (failed_) return false;
  return ov_pcm_seek(&s_->vf, 0) == 0;
}

bool decode_file(const std::string& path, decoded_sound& out, std::string& error) {
  auto d = ogg_decoder::open(path, error);
  return d && decode_all(*d, out, error);
}

bool decode_all(ogg_decoder& d, decoded_sound& out, std::string& error) {
  out.channels = d.channels();
  out.rate = d.rate();
  out.samples.clear();
  // The header's length only guides the reservation; a damaged one must not ask for gigabytes.
  if (d.total_frames() > 0 && d.total_frames() < std::int64_t{mix_reserve_limit}) {
    out.samples.reserve(static_cast<std::size_t>(d.total_frames()) * out.channels);
  }
  constexpr long chunk = 4096;
  std::vector<std::int16_t> buf(chunk * out.channels);
  for (;;) {
    long n = d.read(buf.data(), chunk);
    if (n < 0) {
      error = "damaged audio data";
      return false;
    }
    if (n == 0) break;
    out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + n * out.channels);
  }
  // Catches files of unknown length, which open() lets through, when they turn out to hold
  // nothing.
  if (out.samples.empty()) {
    error = "no audio in the file";
    return false;
  }
  return true;
}

}  // namespace px::sound
