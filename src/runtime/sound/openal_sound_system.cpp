// The OpenAL Soft back-ends: the real device, and the loopback device that renders one game
// frame of samples per frame() so runs are repeatable (and can be dumped to a WAV file).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/entity/log.hpp"
#include "runtime/sound/al_objects.hpp"
#include "runtime/sound/fade.hpp"
#include "runtime/sound/ogg_decoder.hpp"
#include "runtime/sound/sound_asset_path.hpp"
#include "runtime/sound/wav_dump.hpp"

namespace px::sound {

namespace {
namespace fs = std::filesystem;

// Three full buffers hold 49152 sample frames, about 1.02 s at 48 kHz. A stream starts with one,
// and the next two frames add the others.
constexpr int stream_buffers = 3;
constexpr long stream_chunk = 16384;  // sample frames per queued buffer (about 340 ms)

ALenum al_format(int channels) {
  return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// What is known about one asset name, kept for the life of the system. When ok is set, there is
// either a buffer that all voices of this name share, or streamed and a path from which each voice
// opens its own decoder.
struct asset {
  bool ok = false;
  std::shared_ptr<al_buffer> buffer;  // decoded whole
  bool streamed = false;              // long: decoded while it plays
  std::string path;
  int rate = 0, channels = 0;
  std::int64_t frames = 0;
};

// An opened file stream. It owns the decoder that its voice only points to, so the voice has to be
// released before this entry goes.
struct stream_file {
  std::string path;
  std::unique_ptr<ogg_decoder> dec;
  std::uint64_t voice = 0;  // the sound playing it, 0 when none
  // Set once a voice has read from the decoder, so the next play knows that it must rewind.
  bool played = false;
};

// One sound in progress, living in a slot from play until release. Its id is the value in the
// caller's handle, so a handle simply stops matching once the voice is gone.
struct voice {
  std::uint64_t id = 0;
  int priority = 0;
  bool loop = false;
  // File streams clear this, so the group gain leaves them alone.
  bool in_group = true;
  fade gain{1.0};
  // The gain last given to the source: every change makes OpenAL recompute the voice's mix.
  ALfloat applied_gain = -1.0f;
  // Kept apart so that neither resume undoes the other's pause: a sound paused by pause() and then
  // by pause_all() needs both resume() and resume_all() to go on.
  bool user_paused = false, all_paused = false;
  std::string asset;                  // empty for file streams
  std::shared_ptr<al_buffer> buffer;  // sounds decoded whole
  int rate = mix_rate, channels = 1;
  std::int64_t length = -1;  // sample frames, for the position of a looping stream
  // Streaming: file streams (decoder owned by the stream) and long assets (owned here).
  ogg_decoder* dec = nullptr;
  std::unique_ptr<ogg_decoder> own_dec;
  std::uint64_t stream_id = 0;
  // The owners of the streaming buffers; free_bufs and queued only hold their names, and each name
  // is in one of the two.
  std::vector<al_buffer> bufs;
  std::vector<ALuint> free_bufs;
  std::deque<std::pair<ALuint, long>> queued;  // buffer, sample frames
  std::uint64_t consumed = 0;                  // sample frames of buffers played and unqueued
  bool eof = false;

  bool streaming() const { return dec != nullptr; }
  bool paused() const { return user_paused || all_paused; }
};

// An OpenAL source with the voice that uses it, if any. The source is made once in open() and
// reused; an empty v means that the slot is free.
struct slot {
  al_source src;
  std::optional<voice> v;
};

// Plays sounds on a fixed set of sources. play() and play_stream() take a slot, fill in its voice
// and start it; frame() then moves the fades, renders on the loopback device, refills streams and
// frees slots whose sound has ended. It must be called each game frame, since streams get their
// data nowhere else after the start. Calls that reach OpenAL first make this system's context
// current.
class openal_sound_system final : public sound_system {
 public:
  openal_sound_system(const sound_options& opts, backend kind)
      : kind_(kind),
        assets_dir_(opts.assets_dir),
        stream_longer_than_(opts.stream_assets_longer_than) {}

  bool open(const sound_options& opts, std::string& error);

  ~openal_sound_system() override {
    if (!context_) return;
    make_current();
    // Stops and detaches every source while the asset buffers and stream decoders still exist; the
    // members go only after this body.
    for (auto& s : slots_) release(s);
  }

  backend kind() const override { return kind_; }

  sound_handle play(std::string_view name, bool loop, int priority) override;
  void stop(sound_handle h) override {
    make_current();
    if (slot* s = find(h)) release(*s);
  }
  void stop(std::string_view name) override {
    if (name.empty()) return;  // file streams have no asset name
    make_current();
    for (auto& s : slots_) {
      if (s.v && s.v->asset == name) release(s);
    }
  }
  void stop_all() override {
    make_current();
    for (auto& s : slots_) release(s);
  }
  // A paused sound counts as playing, and so does one that has just ended, until frame() releases
  // it.
  bool is_playing(sound_handle h) const override { return find(h) != nullptr; }
  bool is_paused(sound_handle h) const override {
    const slot* s = find(h);
    return s && s->v->paused();
  }
  bool is_playing(std::string_view name) const override {
    if (name.empty()) return false;
    for (auto& s : slots_) {
      if (s.v && s.v->asset == name) return true;
    }
    return false;
  }

  void pause(sound_handle h) override { set_paused(h, true); }
  void resume(sound_handle h) override { set_paused(h, false); }
  void pause_all() override {
    make_current();
    for (auto& s : slots_) {
      if (s.v) {
        // Marks only the voices present now; a sound started later is not paused.
        s.v->all_paused = true;
        apply_pause(s);
      }
    }
  }
  void resume_all() override {
    make_current();
    for (auto& s : slots_) {
      if (s.v) {
        s.v->all_paused = false;
        apply_pause(s);
      }
    }
  }

  void set_gain(sound_handle h, double gain, double fade_ms) override {
    make_current();
    if (slot* s = find(h)) {
      s->v->gain.set(gain, fade_ms);
      // Makes a change without a fade heard at once. With a fade the value has not moved yet, and
      // frame() carries it on.
      apply_gain(*s);
    }
  }
  double gain(sound_handle h) const override {
    const slot* s = find(h);
    return s ? s->v->gain.value() : 0.0;
  }
  void set_group_gain(double gain, double fade_ms) override {
    make_current();
    group_.set(gain, fade_ms);
    for (auto& s : slots_) {
      if (s.v) apply_gain(s);
    }
  }
  double group_gain() const override { return group_.value(); }

  stream_handle open_stream(const std::string& path) override;
  sound_handle play_stream(stream_handle s, int priority) override;
  void destroy_stream(stream_handle s) override;
  double position(sound_handle h) const override;

  void frame() override;
  void describe(nlohmann::json& out) const override;
  bool finish_dump(std::string& error) override {
    // A dump asked for on the real device was refused in open(); the caller learns of it as a
    // failure here.
    if (!dump_error_.empty()) {
      error = dump_error_;
      return false;
    }
    return !dump_ || dump_->finish(error);
  }

 private:
  void make_current() const {
    // The current context is shared by the whole process, so another user of OpenAL may have
    // changed it between calls.
    if (alcGetCurrentContext() != context_.get()) alcMakeContextCurrent(context_.get());
  }
  slot* find(sound_handle h) {
    if (!h) return nullptr;
    for (auto& s : slots_) {
      if (s.v && s.v->id == h.id) return &s;
    }
    return nullptr;
  }
  const slot* find(sound_handle h) const { return const_cast<openal_sound_system*>(this)->find(h); }

  const asset* load(std::string_view name, const std::string& path);
  slot* acquire(int priority);
  bool start(slot& s);
  void fill(slot& s);
  void release(slot& s);
  void apply_gain(slot& s) const {
    voice& v = *s.v;
    // A sound at 0.5 in a group at 0.5 goes out at 0.25; a file stream at 0.5 stays at 0.5.
    const auto g = static_cast<ALfloat>(v.gain.value() * (v.in_group ? group_.value() : 1.0));
    // A new voice starts at -1, outside the 0 to 1 that a fade can give, so its first gain always
    // reaches the source, whatever the previous voice left there.
    if (g == v.applied_gain) return;
    v.applied_gain = g;
    alSourcef(s.src.id(), AL_GAIN, g);
  }
  void apply_pause(slot& s) const;
  void set_paused(sound_handle h, bool paused) {
    make_current();
    if (slot* s = find(h)) {
      s->v->user_paused = paused;
      apply_pause(*s);
    }
  }

  backend kind_;
  std::string assets_dir_;
  double stream_longer_than_;
  // Declared first so they go last: every source and buffer below needs the context.
  std::unique_ptr<ALCdevice, alc_device_closer> device_;
  std::unique_ptr<ALCcontext, alc_context_destroyer> context_;
  // Set for the loopback device only; frame() takes a null here to mean that the device mixes by
  // itself.
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  bool direct_channels_ = false;
  std::unordered_map<std::string, asset> assets_;
  std::unordered_map<std::uint64_t, stream_file> streams_;
  // Never grows after open(), so pointers to slots stay valid while a voice is set up.
  std::vector<slot> slots_;
  fade group_;
  // Voices and file streams draw from the same counter. The first id is 1, since 0 stands for
  // none.
  std::uint64_t next_id_ = 0;
  std::vector<float> mix_;
  std::vector<std::int16_t> scratch_;  // decoded stream samples on their way to a buffer
  std::unique_ptr<wav_dump> dump_;
  std::string dump_error_;
};

// Opens the device, then the context, then as many sources as can be had. On failure it returns
// false with a reason, and the object can be destroyed at whatever point it stopped.
bool openal_sound_system::open(const sound_options& opts, std::string& error) {
  const ALCint sources = opts.max_voices > 0 ? opts.max_voices : 1;
  // No effects are used: without auxiliary sends each of the voices OpenAL Soft allocates
  // (256, whatever the source count) is smaller, 0.75 MiB in all.
  if (kind_ == backend::loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error = "OpenAL has no loopback device";
      return false;
    }
    // Extension functions are looked up at run time; the null device is used because none is open
    // yet.
    auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open_loopback || !supported || !render_) {
      error = "OpenAL loopback functions missing";
      return false;
    }
    device_.reset(open_loopback(nullptr));
    if (!device_) {
      error = "cannot open the loopback device";
      return false;
    }
    // Float output: no dither, so silence renders as exact zeros.
    if (!supported(device_.get(), mix_rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      error = "loopback cannot render 48 kHz stereo float";
      return false;
    }
    // Pairs of attribute and value, closed by a single 0. HRTF and the output limiter are off so
    // that neither reshapes the mix: the limiter would turn loud passages down.
    const ALCint attrs[] = {ALC_FREQUENCY,
                            mix_rate,
                            ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            ALC_MONO_SOURCES,
                            sources,
                            ALC_STEREO_SOURCES,
                            sources,
                            ALC_MAX_AUXILIARY_SENDS,
                            0,
                            0};
    context_.reset(alcCreateContext(device_.get(), attrs));
  } else {
    device_.reset(alcOpenDevice(nullptr));
    if (!device_) {
      error = "no sound device";
      return false;
    }
    // Plain stereo as on the loopback device: on headphones OpenAL Soft would otherwise turn
    // on HRTF, which filters every effect through virtual speakers and costs more to mix.
    const ALCint attrs[] = {ALC_MONO_SOURCES,
                            sources,
                            ALC_STEREO_SOURCES,
                            sources,
                            ALC_MAX_AUXILIARY_SENDS,
                            0,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    context_.reset(alcCreateContext(device_.get(), attrs));
  }
  if (!context_) {
    error = "cannot create an OpenAL context";
    return false;
  }
  make_current();
  // Can only be asked once a context is current.
  direct_channels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  slots_.reserve(static_cast<std::size_t>(sources));
  for (ALCint i = 0; i < sources; ++i) {
    al_source src;
    if (!src) break;  // the device gives fewer: use what there is
    slots_.push_back(slot{std::move(src), std::nullopt});
  }
  if (slots_.empty()) {
    error = "OpenAL gives no sources";
    return false;
  }
  // Room for one game frame of interleaved stereo, which each render overwrites.
  mix_.assign(static_cast<std::size_t>(samples_per_frame) * 2, 0.0f);
  if (!opts.dump_path.empty()) {
    if (kind_ == backend::loopback) {
      dump_ = std::make_unique<wav_dump>(opts.dump_path, mix_rate, 2);
    } else {
      // Not a reason to fail here: sound still works, and finish_dump() returns this text.
      dump_error_ = "only the loopback back-end has a mix to write (--audio loopback)";
      log_line("audio dump: " + dump_error_);
    }
  }
  return true;
}

// Looks an asset up or loads it on first use. The result is never null, and the caller must check
// ok. The pointer stays good as the map grows, because unordered_map does not move its elements.
const asset* openal_sound_system::load(std::string_view name, const std::string& path) {
  std::string key(name);
  if (auto it = assets_.find(key); it != assets_.end()) return &it->second;
  asset& a = assets_[key];  // failures stay cached, so each is logged once
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    log_missing_asset(name);
    return &a;
  }
  std::string error;
  auto dec = ogg_decoder::open(path, error);
  if (!dec) {
    log_line("sound: cannot play sounds/" + key + ".ogg: " + error);
    return &a;
  }
  a.rate = dec->rate();
  a.channels = dec->channels();
  a.frames = dec->total_frames();
  // With a limit of 10, a 12 s file is streamed and one of exactly 10 s is decoded whole. An
  // unknown length counts as -1 s and so falls below any limit from 0 up.
  if (dec->seconds() > stream_longer_than_) {
    a.streamed = true;
    a.path = path;
    a.ok = true;
    return &a;
  }
  decoded_sound pcm;
  if (!decode_all(*dec, pcm, error)) {
    log_line("sound: cannot play sounds/" + key + ".ogg: " + error);
    return &a;
  }
  auto buffer = std::make_shared<al_buffer>();
  if (!*buffer) {
    log_once("sound_al_buffer", "sound: OpenAL cannot create a buffer");
    return &a;
  }
  // Clears an older error, which would otherwise be blamed on the upload.
  alGetError();
  alBufferData(buffer->id(), al_format(pcm.channels), pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.rate);
  if (alGetError() != AL_NO_ERROR) {
    log_line("sound: OpenAL refused the samples of sounds/" + key + ".ogg");
    return &a;
  }
  a.buffer = std::move(buffer);
  // The count of samples really decoded replaces the one from the headers.
  a.frames = static_cast<std::int64_t>(pcm.frames());
  // Set last, so every return above leaves the entry marked as failed.
  a.ok = true;
  return &a;
}

// Finds a slot for a new sound: a free one if there is any, else the one with the lowest priority
// and, among equals, the oldest. With voices of priority 1 (id 7), 1 (id 4) and 3 (id 2), a
// request of priority 1 takes over id 4, while one of priority 0 gets null. Needs at least one
// slot, which open() ensures.
slot* openal_sound_system::acquire(int priority) {
  slot* victim = nullptr;
  for (auto& s : slots_) {
    if (!s.v) return &s;
    if (!victim || s.v->priority < victim->v->priority ||
        (s.v->priority == victim->v->priority && s.v->id < victim->v->id)) {
      victim = &s;
    }
  }
  // Only a strictly higher priority holds its place; at equal priority the newcomer wins.
  if (victim->v->priority > priority) return nullptr;
  release(*victim);
  return victim;
}

// Prepares the source for the voice already in the slot and plays it. On false the caller must
// release the slot, which also frees the buffers made here.
bool openal_sound_system::start(slot& s) {
  voice& v = *s.v;
  const ALuint src = s.src.id();
  alGetError();
  alSourceRewind(src);
  // A source that last played a single buffer cannot take a queue until that buffer is detached,
  // and the reverse.
  alSourcei(src, AL_BUFFER, 0);
  // Fixed to the listener at distance 0 and without rolloff, a sound is neither panned nor
  // weakened by distance.
  alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcef(src, AL_PITCH, 1.0f);
  // Stereo music plays as recorded, not as two virtual speakers.
  if (direct_channels_) alSourcei(src, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  if (v.streaming()) {
    alSourcei(src, AL_LOOPING, AL_FALSE);  // looping streams rewind their decoder instead
    v.bufs.resize(stream_buffers);
    for (auto& b : v.bufs) {
      if (!b) return false;
      v.free_bufs.push_back(b.id());
    }
    fill(s);
    // Nothing could be decoded, so there is nothing to play.
    if (v.queued.empty()) return false;
  } else {
    alSourcei(src, AL_BUFFER, static_cast<ALint>(v.buffer->id()));
    alSourcei(src, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  }
  // Comes before the play call, so that no sound begins at the gain of the source's previous
  // voice.
  apply_gain(s);
  alSourcePlay(src);
  return alGetError() == AL_NO_ERROR;
}

// Takes back the buffers that have been played and queues at most one new chunk. start() calls it
// for the first chunk and frame() for the rest.
void openal_sound_system::fill(slot& s) {
  voice& v = *s.v;
  const ALuint src = s.src.id();
  ALint processed = 0;
  alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !v.queued.empty(); --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(src, 1, &b);
    // OpenAL gives buffers back in the order they were queued, so the front entry belongs to this
    // one. Its length goes into consumed because the source's own offset no longer counts it.
    v.consumed += static_cast<std::uint64_t>(v.queued.front().second);
    v.queued.pop_front();
    v.free_bufs.push_back(b);
  }
  // One chunk a call: a stream's first frame decodes little, and the queue is topped up a
  // chunk at a time long before it runs dry.
  if (v.eof || v.free_bufs.empty()) return;
  std::vector<std::int16_t>& pcm = scratch_;
  // Sized for stereo; mono fills half. All voices can share it, as alBufferData copies the
  // samples.
  pcm.resize(static_cast<std::size_t>(stream_chunk) * 2);
  // The last chunk of a pass may be short. The read after it gives 0, and a looping voice then
  // rewinds and takes the first chunk of the next pass, so no buffer spans the seam.
  long n = v.dec->read(pcm.data(), stream_chunk);
  // Once per call, so that an empty file cannot spin here.
  if (n == 0 && v.loop && v.dec->rewind()) n = v.dec->read(pcm.data(), stream_chunk);
  if (n <= 0) {
    v.eof = true;  // the end, or damaged data: what was queued plays out
    return;
  }
  ALuint b = v.free_bufs.back();
  // A full stereo chunk is 16384 * 2 * 2 = 65536 bytes.
  alBufferData(b, al_format(v.channels), pcm.data(),
               static_cast<ALsizei>(n * v.channels * static_cast<long>(sizeof(std::int16_t))),
               v.rate);
  alSourceQueueBuffers(src, 1, &b);
  v.free_bufs.pop_back();
  v.queued.emplace_back(b, n);
}

// Ends a voice and frees its slot; on an empty slot it does nothing. The order matters: the source
// is stopped, then detached, and only then is the voice destroyed, because OpenAL refuses to
// delete a buffer that a source still holds.
void openal_sound_system::release(slot& s) {
  if (!s.v) return;
  alSourceStop(s.src.id());
  alSourcei(s.src.id(), AL_BUFFER, 0);  // detaches the buffer or the whole queue
  if (s.v->stream_id) {
    // The stream outlives its voice and must not go on naming it, or a later play would try to
    // stop a sound that is gone.
    if (auto it = streams_.find(s.v->stream_id); it != streams_.end()) it->second.voice = 0;
  }
  s.v.reset();
}

// Brings the source in line with the two pause flags. It acts only on a playing or paused source,
// so resuming does not restart a sound that has already ended.
void openal_sound_system::apply_pause(slot& s) const {
  ALint state = 0;
  alGetSourcei(s.src.id(), AL_SOURCE_STATE, &state);
  if (s.v->paused() && state == AL_PLAYING) {
    alSourcePause(s.src.id());
  } else if (!s.v->paused() && state == AL_PAUSED) {
    alSourcePlay(s.src.id());
  }
}

sound_handle openal_sound_system::play(std::string_view name, bool loop, int priority) {
  make_current();
  std::string path;
  if (!asset_path(assets_dir_, name, path)) return {};
  const asset* a = load(name, path);
  if (!a->ok) return {};
  std::unique_ptr<ogg_decoder> dec;
  if (a->streamed) {
    std::string error;
    // Opened before a slot is taken, so that a file which fails to open does not cost another
    // sound its place.
    dec = ogg_decoder::open(a->path, error);
    if (!dec) {
      log_once("sound_reopen:" + std::string(name),
               "sound: cannot play sounds/" + std::string(name) + ".ogg: " + error);
      return {};
    }
  }
  slot* s = acquire(priority);
  if (!s) return {};
  voice& v = s->v.emplace();
  v.id = ++next_id_;
  v.priority = priority;
  v.loop = loop;
  v.asset = std::string(name);
  v.rate = a->rate;
  v.channels = a->channels;
  v.length = a->frames;
  if (dec) {
    v.own_dec = std::move(dec);
    v.dec = v.own_dec.get();
  } else {
    v.buffer = a->buffer;
  }
  if (!start(*s)) {
    log_once("sound_start:" + v.asset, "sound: OpenAL cannot start " + v.asset);
    release(*s);
    return {};
  }
  return {v.id};
}

// Checks the headers and keeps the decoder open; no slot is taken until play_stream().
stream_handle openal_sound_system::open_stream(const std::string& path) {
  std::string error;
  auto dec = ogg_decoder::open(path, error);
  if (!dec) {
    log_line("sound: cannot open stream " + path + ": " + error);
    return {};
  }
  std::uint64_t id = ++next_id_;
  streams_.emplace(id, stream_file{path, std::move(dec), 0, false});
  return {id};
}

// Plays a file stream once from its start, as loop stays false. The stream has a single decoder,
// so it can sound only once at a time, and playing it again cuts off the earlier voice.
sound_handle openal_sound_system::play_stream(stream_handle h, int priority) {
  make_current();
  auto it = streams_.find(h.id);
  if (!h || it == streams_.end()) return {};
  if (it->second.voice) stop(sound_handle{it->second.voice});
  stream_file& f = it->second;
  // The first play skips the rewind, so a file that cannot seek still plays once.
  if (f.played && !f.dec->rewind()) {
    log_once("sound_rewind:" + std::to_string(h.id), "sound: a stream cannot go back to its start");
    return {};
  }
  slot* s = acquire(priority);
  if (!s) return {};
  voice& v = s->v.emplace();
  v.id = ++next_id_;
  v.priority = priority;
  v.in_group = false;
  v.rate = f.dec->rate();
  v.channels = f.dec->channels();
  v.length = f.dec->total_frames();
  v.dec = f.dec.get();
  v.stream_id = h.id;
  // Set before start(), which already reads the first chunk.
  f.played = true;
  if (!start(*s)) {
    release(*s);
    return {};
  }
  f.voice = v.id;
  return {v.id};
}

void openal_sound_system::destroy_stream(stream_handle h) {
  make_current();
  auto it = streams_.find(h.id);
  if (!h || it == streams_.end()) return;
  // The voice points to the decoder that erase() destroys, so it has to go first.
  if (it->second.voice) stop(sound_handle{it->second.voice});
  streams_.erase(it);
}

// Seconds into the sound, 0 for an unknown handle. At 48 kHz, 32768 frames consumed and an offset
// of 1000 give 33768 / 48000, about 0.70 s.
double openal_sound_system::position(sound_handle h) const {
  make_current();
  const slot* s = find(h);
  if (!s) return 0.0;
  const voice& v = *s->v;
  ALint offset = 0;
  alGetSourcei(s->src.id(), AL_SAMPLE_OFFSET, &offset);
  std::uint64_t at = static_cast<std::uint64_t>(offset > 0 ? offset : 0);
  if (v.streaming()) {
    at += v.consumed;
    // Consumed frames add up over all passes, so the total is folded back: at a length of 30000,
    // 33768 becomes 3768. A looping whole buffer needs no such step, as its offset starts again by
    // itself.
    if (v.loop && v.length > 0) at %= static_cast<std::uint64_t>(v.length);
  }
  return static_cast<double>(at) / v.rate;
}

void openal_sound_system::frame() {
  make_current();
  group_.advance();
  for (auto& s : slots_) {
    if (!s.v) continue;
    // Fades move before the render, so that this frame's samples carry this frame's gains.
    s.v->gain.advance();
    apply_gain(s);
  }
  if (render_) {
    render_(device_.get(), mix_.data(), samples_per_frame);
    if (dump_) dump_->write(mix_.data(), samples_per_frame);
  }
  for (auto& s : slots_) {
    if (!s.v) continue;
    ALint state = 0;
    // Read before fill(), which may queue new data on a source that has already stopped; such a
    // source has to be started again below.
    alGetSourcei(s.src.id(), AL_SOURCE_STATE, &state);
    if (s.v->streaming()) {
      fill(s);
      if (state == AL_STOPPED) {
        if (s.v->queued.empty()) {
          // Still empty after the refill, so the decoder has no more to give and all that was
          // queued has played.
          release(s);
        } else if (!s.v->paused()) {
          alSourcePlay(s.src.id());  // the device ran dry before we refilled: go on
        }
      }
    } else if (state == AL_STOPPED) {
      // A looping buffer does not stop by itself, so this frees only sounds that have reached
      // their end.
      release(s);
    }
  }
}
void openal_sound_system::describe(nlohmann::json& out) const {
  std::vector<const slot*> busy;
  for (auto& s : slots_) {
    if (s.v) busy.push_back(&s);
  }
  // Slots are reused in any order; sorting by id lists the sounds in the order they were started.
  std::sort(busy.begin(), busy.end(), [](auto* a, auto* b) { return a->v->id < b->v->id; });
  nlohmann::json playing = nlohmann::json::array();
  for (const slot* s : busy) {
    const voice& v = *s->v;
    nlohmann::json j;
    if (v.stream_id) {
      auto it = streams_.find(v.stream_id);
      j["stream"] = it != streams_.end() ? it->second.path : std::string();
    } else {
      j["name"] = v.asset;
    }
    j["loop"] = v.loop;
    j["priority"] = v.priority;
    j["gain"] = v.gain.value();
    j["position"] = position(sound_handle{v.id});
    j["paused"] = v.paused();
    playing.push_back(std::move(j));
  }
  out = {{"backend", backend_name(kind_)}, {"group_gain", group_.value()}, {"playing", playing}};
}
}  // namespace

std::unique_ptr<sound_system> make_openal_sound_system(const sound_options& opts,
                                                       std::string& error) {
  // Any kind other than device gives the loopback back-end.
  auto s = std::make_unique<openal_sound_system>(
      opts, opts.kind == backend::device ? backend::device : backend::loopback);
  if (!s->open(opts, error)) return nullptr;
  return s;
}

}  // namespace px::sound
