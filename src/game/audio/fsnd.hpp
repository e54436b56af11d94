#pragma once
// One voice line being spoken: a stream of the current language's file, watched every frame
// until it ends, stalls or is stopped, then its requester is called back.
#include <string>

#include "runtime/entity/entity.hpp"
#include "runtime/sound/sound_system.hpp"

namespace px {

class game_context;

class fsnd final : public entity {
 public:
  enum command_id { cmd_start = 0 };
  static constexpr int tm_late_callback = 0;
  static constexpr int stall_frames = 10;

  const char* type_name() const override { return "fsnd"; }
  void on_create() override { visible = false; }
  void on_command(int n) override;
  void on_step() override;
  void on_timer(int n) override;
  void on_screen_end() override;
  void on_destroy() override;
  void on_draw() override {}
  void describe(nlohmann::json& out) const override;

  // Stops the line from outside; it then ends and calls back as at its end.
  void stop() { ctx_sound().stop(sound); }

  std::string name, f_name;
  int prior = 0;
  handle cb_obj{};
  int cb_ev = 0;
  int pd = 0;
  sound::stream_handle stream{};
  sound::sound_handle sound{};
  int is_set = 0, is_playing = 0;
  double pre_pos = 0;
  int kill = 0;

 private:
  sound::sound_system& ctx_sound() const;
  void call_back();
  void close();  // stops, closes the stream, brings the group back when no line speaks
  bool closed_ = false;
};

// Requests a voice line (snd_lfplay). Returns the line, or null when it was refused or has
// already finished (sound off, no file: the call-back has then run before this returns).
fsnd* snd_lfplay(game_context& c, const std::string& name, int prior = 0, handle cb_obj = {},
                 int cb_ev = 0, int pd = 0);

}  // namespace px
