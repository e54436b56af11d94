#pragma once
#include "runtime/entity/entity.hpp"

namespace px {

class game_context;

// One initialisation pass over the shared state, ending with the settings load. Start-up runs
// it twice: once when it begins and again when it creates the persistent objects.
void startupset(game_context& c);

// Opens the game: plays the start animation, fills the shared state, creates the entities that
// live for the whole run and routes to the first real screen.
class start final : public entity {
 public:
  enum command_id { cmd_create_objects = 0 };
  // Frames of the stand-in animation used while no start animation sprite is loaded.
  static constexpr int placeholder_frames = 90;

  const char* type_name() const override { return "start"; }
  void on_create() override;
  void on_async(const nlohmann::json& message) override;
  void on_step() override;
  void on_animation_end() override;
  void on_timer(int n) override;
  void on_command(int n) override;
  void on_draw() override;
  void describe(nlohmann::json& out) const override;

  int assets_init = 0;

  // Length of the start animation in frames (the loaded sprite's, or the stand-in's).
  int animation_frames() const override;

 private:
  bool shows_last_frame() const;
  void route();

  bool objects_created_ = false;
  bool routed_ = false;
  bool drawn_ = false;
};

}  // namespace px
