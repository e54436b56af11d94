#pragma once
// What every entity of the game reaches through ctx(): the shared game state and the typed
// services of the run. Each service accessor returns a reference that is never null: the
// composition root (app/) installs the real ones before the first entity exists; a context that
// was given none (unit tests, tools) answers with silent back ends of its own.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/core/game_state.hpp"
#include "game/core/notice_board.hpp"
#include "game/core/parents_config.hpp"
#include "game/core/save_area.hpp"
#include "game/core/settings_store.hpp"
#include "game/core/transition_drawing.hpp"
#include "runtime/entity/world.hpp"
#include "runtime/platform/input.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/services/services.hpp"
#include "runtime/sound/sound_system.hpp"

namespace px {

struct options;
namespace gfx {
class renderer;
}
namespace text {
class text_renderer;
class text_sprites;
}  // namespace text

// Effects under the sound switch (snd); the audio subsystem brings the real player.
class game_context;

// How an effect plays: looping, its priority, and whether it joins the sound session that
// the colouring screen cuts off when it ends.
struct effect_options {
  bool loop = false;
  int priority = sound::default_priority;
  bool in_session = true;
};

// The one way the game plays a built-in sound: under the sound switch (and the music switch
// for a track, whose name holds "msc"); the handle is empty when nothing plays.
class effect_player {
 public:
  virtual ~effect_player() = default;
  virtual sound::sound_handle play(std::string_view name, const effect_options& how) = 0;
  sound::sound_handle snd(std::string_view name, const effect_options& how = {}) {
    return play(name, how);
  }
};

// The automation's open-scene: sets the scene and goes to its screen. Colouring brings it.
class scene_opener {
 public:
  virtual ~scene_opener() = default;
  virtual bool open_scene(const std::string& name, std::string& error) = 0;
};

// Voice lines of the current language with a priority (snd_lfplay); the audio subsystem
// brings the real player, until then a line is only logged.
class voice_player {
 public:
  virtual ~voice_player() = default;
  virtual void play(const std::string& line, int priority, callback done = {}) = 0;
};

// The release of the loaded sprites at a screen change; by default the sprite loader's FreeRes.
class sprite_release {
 public:
  virtual ~sprite_release() = default;
  virtual void free_res(game_context& c) = 0;
};

// The language-pack check of start-up ({"r":"ready"} when the pack is present); by default the
// pack service's.
class pack_check {
 public:
  virtual ~pack_check() = default;
  virtual std::string remote_assets_check(const std::string& code) = 0;
};

// When start-up makes the entities that live for the whole run.
enum class run_long_moment { start, objects, route, count };

class game_context final : public world_context {
 public:
  game_context();
  ~game_context() override;
  game_context(const game_context&) = delete;
  game_context& operator=(const game_context&) = delete;

  // ---- Installed by the composition root (or a test); the context does not own them ----
  void set_world(world& w);  // also makes this the world's context
  void set_input(input_state& in) { input_ = &in; }
  void set_platform(platform& p) { plat_ = &p; }
  void set_sound(sound::sound_system& s) { sound_ = &s; }
  void set_renderer(gfx::renderer& r) { gfx_ = &r; }
  void set_text(text::text_sprites& t) { text_ = &t; }
  void set_services(services& s) { svc_ = &s; }
  void set_effects(effect_player& e) { effects_ = &e; }
  void set_voices(voice_player& v) { voices_ = &v; }
  // Whether one was installed (a test's recorder, installed before start-up, stays).
  bool has_effects() const { return effects_ != nullptr; }
  bool has_voices() const { return voices_ != nullptr; }
  void set_scene_opener(scene_opener& o) { opener_ = &o; }
  void set_options(const options& o) { opts_ = &o; }

  // ---- The services ----
  world& w() const { return *w_; }
  input_state& input() const;
  platform& plat() const;
  sound::sound_system& sound() const;
  gfx::renderer& gfx() const;
  text::text_sprites& text() const;
  services& svc() const;
  effect_player& effects() const;
  voice_player& voices() const;
  // False when nobody brought an opener (the automation then reports it).
  bool open_scene(const std::string& name, std::string& error);
  const options& opts() const;
  // The typed settings over the stored map, and the protected files of the save area.
  // Every file of the child's progress, and how each is read and written.
  save_area& saves() { return saves_; }
  const save_area& saves() const { return saves_; }
  settings_store& settings() { return settings_; }
  const settings_store& settings() const { return settings_; }

  // ---- What one subsystem offers another without either including the other ----
  // The interface type is declared by the subsystem that calls it; its owner provides it.
  template <class T>
  void provide(T& service) {
    provided_[std::type_index(typeid(T))] = &service;
  }
  // The same for a service the context keeps for the rest of the run.
  template <class T, class... Args>
  T& make_provided(Args&&... args) {
    auto owned = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    kept_.push_back(std::move(owned));
    provide(ref);
    return ref;
  }
  bool provides(std::type_index t) const { return provided_.count(t) != 0; }
  template <class T>
  bool provides() const {
    return provides(std::type_index(typeid(T)));
  }
  // A subsystem that calls an interface says so as it registers; the composition root checks
  // that each was provided before the first screen (check_required), so find never fails in a
  // composed game.
  template <class T>
  void require(const char* what) {
    required_.emplace_back(std::type_index(typeid(T)), what);
  }
  // False, naming the first missing interface, when a required one was never provided.
  bool check_required(std::string& error) const;
  template <class T>
  T& find() const {
    const auto it = provided_.find(std::type_index(typeid(T)));
    if (it == provided_.end()) missing(typeid(T).name());
    return *static_cast<T*>(it->second);
  }
  // State the context keeps for a subsystem for the rest of the run, made at its first use.
  template <class T>
  T& keep() {
    if (!provides<T>()) return make_provided<T>();
    return find<T>();
  }

  // Entities that live for the whole run, in the order start-up makes them at each moment.
  void add_run_long(run_long_moment m, std::function<void(world&)> make) {
    run_long_[static_cast<std::size_t>(m)].push_back(std::move(make));
  }
  void make_run_long(run_long_moment m) {
    for (auto& make : run_long_[static_cast<std::size_t>(m)]) make(*w_);
  }

  // ---- Shared state ----
  game_state gs;
  nlohmann::json config = nlohmann::json::object();  // config.json of the implementation
  parents_config parents;  // pixters.conf: what the family preset, the command line on top
  std::string assets_dir;
  std::string data_dir;
  int system_os = os_windows;  // what the game runs on (--os)
  int setting_loads = 0;       // get_setting calls this launch (the first counts the run)
  notice_board notices;        // failure messages shown over the game on desktop
  // False until the view fitting has set the camera and port; meanwhile the port follows
  // the window and the camera shows the reference area (0, 0, 1024, 575).
  bool view_fitted = false;
  // Screen transitions: their drawing, and whether the game image is presented automatically
  // (a transition switches that off while it composes the window).
  std::unique_ptr<transition_drawing> transitions;
  bool automatic_present_on = true;

 private:
  world* w_ = nullptr;
  input_state* input_ = nullptr;
  platform* plat_ = nullptr;
  sound::sound_system* sound_ = nullptr;
  gfx::renderer* gfx_ = nullptr;
  text::text_sprites* text_ = nullptr;
  services* svc_ = nullptr;
  effect_player* effects_ = nullptr;
  voice_player* voices_ = nullptr;
  scene_opener* opener_ = nullptr;
  const options* opts_ = nullptr;
  save_area saves_;
  settings_store settings_;
  [[noreturn]] static void missing(const char* type);
  std::unordered_map<std::type_index, void*> provided_;
  std::vector<std::pair<std::type_index, std::string>> required_;
  std::vector<std::shared_ptr<void>> kept_;
  std::vector<std::function<void(world&)>> run_long_[static_cast<std::size_t>(run_long_moment::count)];

  // The silent stand-ins, made the first time a missing service is asked for.
  struct stand_ins;
  mutable std::unique_ptr<stand_ins> own_;
  stand_ins& own() const;
};

game_context& ctx(const entity& e);
game_context& ctx(world& w);

}  // namespace px
