// The silent back-end: every call succeeds and nothing sounds. A sound is issued a handle and
// has ended at once; a stream never advances (its position stays 0).
#include <filesystem>

#include "runtime/entity/log.hpp"
#include "runtime/sound/fade.hpp"
#include "runtime/sound/sound_asset_path.hpp"
#include "runtime/sound/wav_dump.hpp"

namespace px::sound {

namespace {
namespace fs = std::filesystem;

// Keeps just enough state to answer like a working back-end: the group gain really fades, and
// handles are really issued. No voice is recorded, so the per-sound calls have nothing to act on.
class null_sound_system final : public sound_system {
 public:
  explicit null_sound_system(const sound_options& opts) : assets_dir_(opts.assets_dir) {
    // With a dump path, frame() writes silence of the right length, so the file still covers the
    // whole run.
    if (!opts.dump_path.empty()) dump_ = std::make_unique<wav_dump>(opts.dump_path, mix_rate, 2);
  }

  backend kind() const override { return backend::none; }

  // Loop and priority make no difference here, but the name and the file are still checked, so a
  // missing asset is logged and gives an empty handle.
  sound_handle play(std::string_view name, bool, int) override {
    std::string path;
    if (!asset_path(assets_dir_, name, path)) return {};
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      log_missing_asset(name);
      return {};
    }
    // Counts from 1, because 0 is the empty handle; sounds and streams share the counter, so no id
    // is issued twice.
    return {++next_id_};
  }
  void stop(sound_handle) override {}
  void stop(std::string_view) override {}
  void stop_all() override {}
  bool is_playing(sound_handle) const override { return false; }
  bool is_paused(sound_handle) const override { return false; }
  bool is_playing(std::string_view) const override { return false; }
  void pause(sound_handle) override {}
  void resume(sound_handle) override {}
  void pause_all() override {}
  void resume_all() override {}
  void set_gain(sound_handle, double, double) override {}
  double gain(sound_handle) const override { return 0; }
  void set_group_gain(double gain, double fade_ms) override { group_.set(gain, fade_ms); }
  double group_gain() const override { return group_.value(); }

  stream_handle open_stream(const std::string& path) override {
    std::error_code ec;
    // Only the presence of the file is checked; a damaged one gets a handle too.
    if (!fs::is_regular_file(path, ec)) {
      log_line("sound: cannot open stream " + path + ": no such file");
      return {};
    }
    return {++next_id_};
  }
  sound_handle play_stream(stream_handle s, int) override {
    return s ? sound_handle{++next_id_} : sound_handle{};
  }
  void destroy_stream(stream_handle) override {}
  double position(sound_handle) const override { return 0; }

  void frame() override {
    // Needs one call per game frame, since the fade counts calls and not clock time.
    group_.advance();
    if (dump_) dump_->write_silence(samples_per_frame);
  }

  void describe(nlohmann::json& out) const override {
    out = {
        {"backend", "none"}, {"group_gain", group_.value()}, {"playing", nlohmann::json::array()}};
  }

  // Without a dump there is nothing to finish, which counts as success.
  bool finish_dump(std::string& error) override { return !dump_ || dump_->finish(error); }

 private:
  std::string assets_dir_;
  fade group_;
  std::uint64_t next_id_ = 0;
  std::unique_ptr<wav_dump> dump_;
};
}  // namespace

std::unique_ptr<sound_system> make_null_sound_system(const sound_options& opts) {
  return std::make_unique<null_sound_system>(opts);
}

}  // namespace px::sound
