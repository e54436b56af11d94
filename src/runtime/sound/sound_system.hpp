#pragma once
// Sound: built-in effects and music by asset name, voice-line file streams, gains with fades.
//
// Built-in sounds ("sounds/NAME.ogg" in the asset tree) belong to the default group, whose gain
// scales them all; file streams do not (a voice line lowers the group and speaks over it).
// Every time is counted in game frames: frame() is called once per frame and advances fades by
// 1/60 s. On the loopback back-end it also renders exactly one frame of samples (800 at
// 48 kHz), so play positions, ends and fades are the same on every run.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace px::sound {

enum class backend { device, loopback, none };

constexpr int mix_rate = 48000;
constexpr int frames_per_second = 60;
constexpr int samples_per_frame = mix_rate / frames_per_second;  // 800
constexpr int default_priority = 10;

// A playing sound. Handles are never reused: one whose sound has ended, was stopped or had its
// source taken reports "not playing" and every call on it does nothing.
struct sound_handle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(sound_handle, sound_handle) = default;
};

// An open sound file (a voice line) that can be played once at a time.
struct stream_handle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(stream_handle, stream_handle) = default;
};

struct sound_options {
  backend kind = backend::loopback;
  std::string assets_dir;  // sounds are read from <assets_dir>/sounds/NAME.ogg
  std::string dump_path;   // loopback and none: the mix goes here as a 16-bit stereo WAV
  int max_voices = 32;     // sources shared by every sound and stream
  // Built-in sounds longer than this are decoded while they play instead of all at once
  // (music tracks), so a first play never stalls a frame.
  double stream_assets_longer_than = 5.0;
};

class sound_system {
 public:
  virtual ~sound_system() = default;

  // The back-end actually running (a failed device or loopback falls back to none).
  virtual backend kind() const = 0;

  // Plays a built-in sound. Returns none when there is no such asset (logged once per name),
  // when it cannot be decoded, or when every source is busy with a sound of higher priority.
  // With all sources busy, the lowest-priority sound (the oldest among equals) gives up its
  // source to a new one of equal or higher priority.
  virtual sound_handle play(std::string_view name, bool loop = false,
                            int priority = default_priority) = 0;
  virtual void stop(sound_handle h) = 0;
  // Stops every playing instance of the asset.
  virtual void stop(std::string_view name) = 0;
  virtual void stop_all() = 0;
  // A paused sound still counts as playing: it holds its place and its source.
  virtual bool is_playing(sound_handle h) const = 0;
  // True when any instance of the asset plays.
  virtual bool is_playing(std::string_view name) const = 0;

  // Paused one by one or with everything else; a watcher of a play position skips such frames.
  virtual bool is_paused(sound_handle h) const = 0;
  virtual void pause(sound_handle h) = 0;
  virtual void resume(sound_handle h) = 0;
  // Pauses every sound and stream; resume_all restarts those, leaving sounds that were
  // paused one by one paused. Sounds started in between play normally.
  virtual void pause_all() = 0;
  virtual void resume_all() = 0;

  // Gains are 0..1. A fade moves linearly from the current gain to the target over fade_ms,
  // advanced by frame(); 0 ms sets it at once.
  virtual void set_gain(sound_handle h, double gain, double fade_ms = 0) = 0;
  virtual double gain(sound_handle h) const = 0;  // 0 for a sound that no longer plays
  virtual void set_group_gain(double gain, double fade_ms = 0) = 0;
  virtual double group_gain() const = 0;

  // Opens a sound file for streaming; none (with a log line) when it is missing or damaged.
  virtual stream_handle open_stream(const std::string& path) = 0;
  // Plays the stream once from its start (restarting it if it already plays).
  virtual sound_handle play_stream(stream_handle s, int priority = default_priority) = 0;
  // Stops the stream's sound and closes the file.
  virtual void destroy_stream(stream_handle s) = 0;

  // Play position in seconds; 0 for a sound that no longer plays.
  virtual double position(sound_handle h) const = 0;

  // Once per game frame.
  virtual void frame() = 0;

  // For the state dump: {"backend", "group_gain", "playing": [{"name" or "stream", "loop",
  // "priority", "gain", "position", "paused"}]} in the order the sounds started.
  virtual void describe(nlohmann::json& out) const = 0;

  // Completes the mix dump (renames it into place). Safe to call more than once; also done
  // when the system is destroyed. False with a reason when writing failed.
  virtual bool finish_dump(std::string& error) = 0;
};

// Opens the requested back-end. A device or loopback that cannot be opened gives the none
// back-end with one log line; this never fails.
std::unique_ptr<sound_system> make_sound_system(const sound_options& opts);

// The parts of make_sound_system, for tests that need one back-end exactly.
std::unique_ptr<sound_system> make_openal_sound_system(const sound_options& opts,
                                                       std::string& error);
std::unique_ptr<sound_system> make_null_sound_system(const sound_options& opts);

const char* backend_name(backend b);

// Call before any other thread starts (it sets the environment, which OpenAL Soft reads once).
// A loopback run then keeps OpenAL from probing every sound server on the system.
void prepare_process(backend kind);

}  // namespace px::sound
