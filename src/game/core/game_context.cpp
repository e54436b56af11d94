#include "game/core/game_context.hpp"

#include <cassert>
#include <stdexcept>

#include "game/core/options.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/input.hpp"
#include "runtime/platform/platform.hpp"
#include "runtime/services/services.hpp"
#include "runtime/sound/sound_system.hpp"
#include "runtime/text/text_renderer.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {

namespace {
// Plays under the sound switch straight through the sound system.
class plain_effects final : public effect_player {
 public:
  explicit plain_effects(game_context& c) : c_(c) {}
  sound::sound_handle play(std::string_view name, const effect_options& how) override {
    // The switch is read at each call, so turning sound off silences the next effect and leaves
    // one already playing alone.
    if (c_.gs.sound == 0) return {};
    return c_.sound().play(name, how.loop, how.priority);
  }

 private:
  game_context& c_;
};

class logged_voices final : public voice_player {
 public:
  void play(const std::string& line, int priority, callback) override {
    log_debug("voice " + line + " priority " + std::to_string(priority));
  }
};
}  // namespace

// Members die in reverse order, so effects go before sound, and text before the text_renderer and
// gfx it was built on. Keep that order when adding one.
struct game_context::stand_ins {
  input_state input;
  std::unique_ptr<platform> plat;
  std::unique_ptr<sound::sound_system> sound;
  std::unique_ptr<gfx::renderer> gfx;
  std::unique_ptr<text::text_renderer> text_renderer;
  std::unique_ptr<text::text_sprites> text;
  std::unique_ptr<services> svc;
  std::unique_ptr<effect_player> effects;
  logged_voices voices;
  options opts;
};

// gs and saves_ are declared ahead of settings_, so both are constructed when the store is built
// over them.
game_context::game_context() : settings_(gs.setting, saves_) {}

bool game_context::check_required(std::string& error) const {
  for (const auto& [type, what] : required_) {
    if (provides(type)) continue;
    error = "nothing provides " + what;
    return false;
  }
  return true;
}

void game_context::missing(const char* type) {
  throw std::logic_error(std::string("game_context: nothing provides ") + type);
}
// Defaulted here because unique_ptr needs the complete stand_ins type to delete it, and the header
// only declares it.
game_context::~game_context() = default;

game_context::stand_ins& game_context::own() const {
  if (!own_) own_ = std::make_unique<stand_ins>();
  return *own_;
}

void game_context::set_world(world& w) {
  w_ = &w;
  w.set_context(this);
}

input_state& game_context::input() const { return input_ ? *input_ : own().input; }

platform& game_context::plat() const {
  if (plat_) return *plat_;
  auto& o = own();
  if (!o.plat) o.plat = make_headless_platform(1024, 575);
  return *o.plat;
}

sound::sound_system& game_context::sound() const {
  if (sound_) return *sound_;
  auto& o = own();
  if (!o.sound) o.sound = sound::make_null_sound_system({sound::backend::none, assets_dir, {}});
  return *o.sound;
}

gfx::renderer& game_context::gfx() const {
  if (gfx_) return *gfx_;
  auto& o = own();
  if (!o.gfx) o.gfx = gfx::renderer::create_null();
  return *o.gfx;
}

text::text_sprites& game_context::text() const {
  if (text_) return *text_;
  auto& o = own();
  if (!o.text) {
    // The renderer comes first because the sprites take a reference to it. Calling gfx() instead
    // of reading o.gfx picks up an installed renderer.
    o.text_renderer = std::make_unique<text::text_renderer>();
    o.text = std::make_unique<text::text_sprites>(*o.text_renderer, gfx());
  }
  return *o.text;
}

services& game_context::svc() const {
  if (svc_) return *svc_;
  auto& o = own();
  if (!o.svc) {
    services_setup s;
    s.network = "off";
    s.headless = true;
    s.data_dir = data_dir;
    s.assets_dir = assets_dir;
    s.asset_report_frames = -1;
    // w_ is read when the frame is asked for, so services made before set_world report 0 and
    // follow the world afterwards.
    s.frame = [this] { return w_ ? w_->frame() : 0; };
    o.svc = std::make_unique<services>(std::move(s));
  }
  return *o.svc;
}

effect_player& game_context::effects() const {
  if (effects_) return *effects_;
  auto& o = own();
  if (!o.effects) o.effects = std::make_unique<plain_effects>(const_cast<game_context&>(*this));
  return *o.effects;
}

voice_player& game_context::voices() const { return voices_ ? *voices_ : own().voices; }

bool game_context::open_scene(const std::string& name, std::string& error) {
  if (!opener_) {
    error = "open-scene: no colouring screen in this build";
    return false;
  }
  return opener_->open_scene(name, error);
}

const options& game_context::opts() const {
  if (opts_) return *opts_;
  return own().opts;
}

game_context& ctx(const entity& e) { return ctx(e.w()); }

// Every entity asks many times a frame; only a game context is ever hung on the world
// (set_world), so the checked cast stays in the assertion.
game_context& ctx(world& w) {
  assert(dynamic_cast<game_context*>(w.context()) && "the world has no game context");
  // Without assertions nothing checks this cast: a world that never went through set_world would
  // give a null reference here.
  return *static_cast<game_context*>(w.context());
}

}  // namespace px
