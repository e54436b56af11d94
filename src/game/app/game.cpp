#include "game/app/game.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#include "game/agegate/register_agegate.hpp"
#include "game/app/SPromo.hpp"
#include "game/app/asset_dir.hpp"
#include "game/app/automation.hpp"
#include "game/core/screens.hpp"
#include "game/audio/register_audio.hpp"
#include "game/coloring/register_coloring.hpp"
#include "game/gallery/register_gallery.hpp"
#include "game/core/app_control.hpp"
#include "game/core/register_core.hpp"
#include "game/core/run_long_entity.hpp"
#include "game/core/transition_gfx.hpp"
#include "game/core/view_fit.hpp"
#include "game/lang/loc_table.hpp"
#include "game/lang/text_pictures.hpp"
#include "game/langsel/register_langsel.hpp"
#include "game/ui/dlg.hpp"
#include "game/menu/register_menu.hpp"
#include "game/metrics/events.hpp"
#include "game/metrics/register_metrics.hpp"
#include "game/own/register_own.hpp"
#include "game/parental/register_parental.hpp"
#include "game/pixters/register_pixters.hpp"
#include "game/playtime/register_playtime.hpp"
#include "game/stories/register_stories.hpp"
#include "game/ui/exit_request.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/parental_gate.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/bounded_read.hpp"
#include "runtime/platform/home_dir.hpp"
#include "runtime/platform/json_depth.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/world_hooks.hpp"
#include "runtime/text/text_sprite.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
volatile std::sig_atomic_t g_signal_quit = 0;
void on_signal(int) { g_signal_quit = 1; }

// "" when there is no home to put it in: the game then plays without saving.
std::string default_data_dir() {
  const char* home = std::getenv("HOME");
  const bool home_set = home && *home && fs::path(home).is_absolute();
  return default_save_area(std::getenv("XDG_DATA_HOME"), home,
                           home_set ? std::string() : account_home_dir());
}

// Why the save area cannot hold the game's files, or "" when it can.
std::string save_area_problem(const std::string& dir) {
  if (dir.empty()) return "no home folder for this account";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  if (!fs::is_directory(dir, ec)) return dir + " is not a folder";
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return "cannot write in " + dir + ": " + std::strerror(errno);
  return {};
}

constexpr const char* no_save_toast = "Nothing will be saved: no folder to keep the game in";

// What the app controller in core asks of the layers above it.
class app_links final : public app_control_links {
 public:
  void rebuild_texts(game_context& c) override { rebuild_text_pictures(c, loc_); }
  void report_first_entrance(game_context& c) override {
    send_event_1st(c, "other", {"first_entrance", "select_language", c.gs.current_mod});
  }
  void create_ad_mediation(world& w) override { px::create_ad_mediation(w); }

 private:
  localisation loc_;
};

// The exit dialog's end of the game: settings are already on disk (every change is saved at
// once), so only the sound is stopped before the loop ends with exit code 0.
class quit_port final : public game_exit {
 public:
  explicit quit_port(game& g) : g_(g) {}
  void end_game() override {
    log_line("game: ended by the player");
    g_.context().sound().stop_all();
    g_.request_quit();
  }

 private:
  game& g_;
};

// The asset tool's icon; a window without one still works, so a missing file is one log line.
bool load_window_icon(const std::string& assets_dir, gfx::rgba_image& icon) {
  const fs::path file = fs::path(assets_dir) / "icons" / "pixters_64.png";
  std::string why;
  if (gfx::load_png(file.string(), icon, why)) return true;
  log_line("window: no icon: " + why);
  return false;
}

int os_type_of(const std::string& os) {
  if (os == "android") return os_android;
  if (os == "ios") return os_ios;
  if (os == "linux") return os_linux;
  return os_windows;
}
}  // namespace

game::game(options opts) : opts_(std::move(opts)) {
  ctx_.set_world(world_);
  ctx_.set_input(input_);
  ctx_.set_options(opts_);
  ctx_.assets_dir = choose_assets_dir(opts_.assets_dir, executable_path(),
                                      PIXTERS_INSTALLED_ASSETS, PIXTERS_DEFAULT_ASSETS_DIR);
  ctx_.data_dir = opts_.data_dir.empty() ? default_data_dir() : opts_.data_dir;
  ctx_.saves().set_root(ctx_.data_dir);
  read_parents_config();
  ctx_.system_os = os_type_of(opts_.os);
  ctx_.gs.os_type = ctx_.system_os;
  if (opts_.seed) world_.rng().seed(*opts_.seed);
}

// The family's presets: the system's file, the account's, then the command line. The window's
// size and full screen are keys of the same file, so the options take the result.
void game::read_parents_config() {
  parents_config& p = ctx_.parents;
  p.read_file(opts_.system_conf.empty() ? system_conf_path() : fs::path(opts_.system_conf));
  p.read_file(opts_.user_conf.empty() ? user_conf_path() : fs::path(opts_.user_conf));
  for (const std::string& s : opts_.conf_set) p.set_pair(s, "command line");
  if (!p.files_read().empty()) {
    std::string files;
    for (const std::string& f : p.files_read()) files += (files.empty() ? "" : ", ") + f;
    log_line("pixters.conf: read " + files);
  }
  if (p.given("window")) {
    const auto [w, h] = p.size("window");
    opts_.window_w = w;
    opts_.window_h = h;
  }
  if (p.given("fullscreen")) opts_.fullscreen = p.flag("fullscreen");
}

// Every subsystem adds its screens, run-long entities and services; the order is the order
// in which start-up makes their entities.
void game::register_subsystems() {
  register_core(ctx_);
  ctx_.provide<app_control_links>(ctx_.make_provided<app_links>());
  ctx_.provide<game_exit>(ctx_.make_provided<quit_port>(*this));
  // The window's close button asks first, from the very first frame.
  ctx_.add_run_long(run_long_moment::start, [](world& w) { create_exit_request(w); });
  register_agegate(ctx_);
  register_parental(ctx_);
  register_langsel(ctx_);
  register_metrics(ctx_);
  register_audio(ctx_);
  ctx_.add_run_long(run_long_moment::route, [](world& w) {
    if (ctx(w).gs.os_type != os_ios) make_run_long_entity<SPromo>(w, 0, 0, -1);
  });
  register_own(ctx_);  // before the menu, which lists its pictures
  register_menu(ctx_);
  register_coloring(ctx_);
  register_pixters(ctx_);  // joins colouring's extensions
  register_stories(ctx_);
  register_gallery(ctx_);  // and the export of finished pictures
  register_playtime(ctx_);
  // The common buttons and dialogs call these; their owners sit above them.
  ctx_.require<parental_gate>("the parental gate");
  ctx_.require<game_exit>("the game's exit");
  ctx_.require<start_lang_choices>("the start-language dialog's choices");
}

game::~game() {
  world_.set_draw_gate({});
  world_.clear();
  toast_view_.reset();
  services_.reset();  // stops a download before the world it posts to goes
  world_.hooks() = frame_hooks{};
}

void game::load_config() {
  load_config_file();
  ctx_.saves().set_storage(map_storage::from_config(ctx_.config));
}

void game::load_config_file() {
  fs::path file = opts_.config_file.empty() ? fs::path(ctx_.assets_dir) / "config.json"
                                            : fs::path(opts_.config_file);
  const auto f = read_bounded(file, read_cap::config);  // not the save area: config.json
  if (!f) {
    if (!f.missing() || !opts_.config_file.empty())
      log_line("config: cannot read " + file.string() + " (" + f.why + "); using defaults");
    return;
  }
  const std::string& text = f.bytes;
  if (!json_depth_within(text)) {
    log_line("config: " + file.string() + " is nested too deeply; using defaults");
    return;
  }
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    log_line("config: " + file.string() + " is not a JSON map; using defaults");
    return;
  }
  ctx_.config = std::move(parsed);
}

sound::backend game::sound_backend() const {
  const std::string& a = opts_.audio;
  return a == "none"       ? sound::backend::none
         : a == "loopback" ? sound::backend::loopback
         : a == "device"   ? sound::backend::device
         : opts_.headless  ? sound::backend::loopback
                           : sound::backend::device;
}

void game::open_sound() {
  sound::sound_options so;
  so.kind = sound_backend();
  so.assets_dir = ctx_.assets_dir;
  so.dump_path = opts_.audio_dump;
  sound_ = sound::make_sound_system(so);
  ctx_.set_sound(*sound_);
}

namespace {
// Pictures pass through the C heap in megabytes (decoded files, the GL driver's textures).
// glibc raises its mmap threshold each time such a block is freed, after which the next ones
// come from the heap and stay resident when freed: the resident size climbs screen after
// screen. A fixed threshold returns every large block to the system when it goes.
void large_blocks_go_back() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
}  // namespace

bool game::init(std::string& error) {
  large_blocks_go_back();
  sound::prepare_process(sound_backend());  // before the platform and GL start threads
  load_config();
  // Without a usable save area the game still plays; it keeps nothing and says so once.
  const std::string problem = save_area_problem(ctx_.data_dir);
  if (!problem.empty()) {
    log_line("save area: " + problem + "; playing without saving anything");
    ctx_.data_dir.clear();
    ctx_.saves().close();
  }
  if (opts_.headless) {
    platform_ = make_headless_platform(opts_.window_w, opts_.window_h);
  } else {
    window_setup ws;
    ws.width = opts_.window_w;
    ws.height = opts_.window_h;
    ws.fullscreen = opts_.fullscreen;
    ws.app_id = PIXTERS_APP_ID;
    gfx::rgba_image icon;
    if (load_window_icon(ctx_.assets_dir, icon)) {
      ws.icon_rgba = std::move(icon.pixels);
      ws.icon_width = icon.width;
      ws.icon_height = icon.height;
    }
    platform_ = make_window_platform(ws, error);
    if (!platform_) {
      error = "cannot open a window (" + error + "); try --headless";
      return false;
    }
  }
  ctx_.set_platform(*platform_);
  if (!init_renderer(error)) return false;
  sync_view();
  // The window shows the start screen's white at once; the rest loads behind it.
  if (!opts_.headless) show_first_frame();
  open_sound();
  start_services();
  if (!problem.empty()) services_->toasts->push_toast(no_save_toast);
  init_text_and_overlays();
  register_subsystems();
  if (!ctx_.check_required(error)) return false;
  world_.start(rm_start);
  if (!opts_.headless) set_rest(true);
  return true;
}

void game::set_rest(bool on) {
  if (!on || !renderer_) {
    rest_.reset();
    world_.set_draw_gate({});
    return;
  }
  rest_ = std::make_unique<frame_rest>();
  rest_events_ = world_.events();
  world_.set_draw_gate([this] { return rest_->draw(frame_quiet(), world_.look_hash()); });
}

// Nothing came this frame that could change the picture outside the entities' own fields.
bool game::frame_quiet() {
  const bool no_events = world_.events() == rest_events_;
  rest_events_ = world_.events();
  int w = 0, h = 0;
  platform_->window_size(w, h);
  const bool same_window = w == rest_window_w_ && h == rest_window_h_;
  rest_window_w_ = w;
  rest_window_h_ = h;
  const toast_queue& toasts = *services_->toasts;
  // Messages standing still do not stir; one coming, going or fading does.
  bool notices_still = ctx_.notices.shown().size() == rest_notices_.size();
  for (std::size_t i = 0; i < ctx_.notices.shown().size(); ++i) {
    const auto& n = ctx_.notices.shown()[i];
    if (n.frames_left <= notice_board::fade_frames + 1) notices_still = false;
    if (i < rest_notices_.size() && rest_notices_[i] != n.text) notices_still = false;
    if (i >= rest_notices_.size()) break;
  }
  if (!notices_still) {
    rest_notices_.clear();
    for (const auto& n : ctx_.notices.shown()) rest_notices_.push_back(n.text);
  }
  return no_events && same_window && notices_still && !input_.stirred() &&
         !platform_->redraw_pending() && renderer_->auto_present() && toasts.current().empty() &&
         toasts.waiting() == 0;
}

bool game::init_renderer(std::string& error) {
  std::string why;
  if (!platform_->create_gl_context(why)) {
    error = "no OpenGL: " + why;
    return false;
  }
  // An asset tree that carries its own shaders wins over the source tree's (installed builds).
  fs::path shader_dir = fs::path(ctx_.assets_dir) / "shaders";
  std::error_code ec;
  if (!fs::exists(shader_dir / "shd_default.fsh", ec)) shader_dir = PIXTERS_SHADER_DIR;
  renderer_ = gfx::renderer::create(*platform_, shader_dir.string(), why);
  if (!renderer_) {
    error = "renderer: " + why;
    return false;
  }
  ctx_.set_renderer(*renderer_);
  gfx::attach_to_world(*renderer_, world_);
  return true;
}

void game::show_first_frame() {
  renderer_->set_clear_colour(gfx::c_white, 1);
  renderer_->begin_draw();
  renderer_->compose();
  renderer_->present();
  renderer_->set_clear_colour(0, 1);
}

void game::init_text_and_overlays() {
  text_renderer_ = std::make_unique<text::text_renderer>();
  text_sprites_ = std::make_unique<text::text_sprites>(*text_renderer_, *renderer_);
  ctx_.set_text(*text_sprites_);
  // The toast goes over the finished window image, transitions included.
  toast_view_ = std::make_unique<toast_view>(*services_->toasts, *renderer_, *text_renderer_);
  world_.hooks().present = [this, present = world_.hooks().present] {
    if (toast_view_) {
      toast_view_->keep_clear(open_dialog_frame());
      toast_view_->draw();
    }
    ctx_.notices.draw(*renderer_);
    if (present) present();
  };
  if (!ctx_.transitions) ctx_.transitions = make_transition_drawing(*renderer_);
}

std::optional<screen_rect> game::open_dialog_frame() const {
  for (const dlg* d : world_.all<dlg>()) {
    if (d->image_alpha <= 0 || !renderer_->sprite_exists(d->sprite_index)) continue;
    const auto& r = *renderer_;
    const double x0 = d->x - r.sprite_xorigin(d->sprite_index) * d->image_xscale;
    const double y0 = d->y - r.sprite_yorigin(d->sprite_index) * d->image_yscale;
    const double x1 = x0 + r.sprite_width(d->sprite_index) * d->image_xscale;
    const double y1 = y0 + r.sprite_height(d->sprite_index) * d->image_yscale;
    screen_rect w;
    input_.mapping().to_window(x0, y0, w.x0, w.y0);
    input_.mapping().to_window(x1, y1, w.x1, w.y1);
    return w;
  }
  return std::nullopt;
}

// Until view fitting sets them, the camera shows the reference area stretched over the
// whole window. The touch mapping always follows the renderer's camera and port.
void game::sync_view() {
  int w = 0, h = 0;
  platform_->window_size(w, h);
  view_mapping& m = input_.mapping();
  // A resized window (dragged, F11) lays the current screen out again for its new shape.
  if (ctx_.view_fitted && renderer_ && (w != m.window_w || h != m.window_h)) {
    refit_to_window(ctx_);
  }
  m.window_w = w;
  m.window_h = h;
  if (!renderer_) return;
  // Someone else setting the port (the view fitting) also ends the following.
  const bool untouched = renderer_->port_width() == auto_port_w_ &&
                         renderer_->port_height() == auto_port_h_;
  if (!ctx_.view_fitted && (untouched || auto_port_w_ < 0)) {
    renderer_->set_port(w, h);
    auto_port_w_ = renderer_->port_width();
    auto_port_h_ = renderer_->port_height();
  }
  const gfx::view_rect& cam = renderer_->camera();
  m.port_w = renderer_->port_width();
  m.port_h = renderer_->port_height();
  m.view_x = cam.x;
  m.view_y = cam.y;
  m.view_w = cam.w;
  m.view_h = cam.h;
}

void game::step() {
  if (!platform_->poll(input_)) quit_ = true;
  sync_view();
  input_.begin_frame();
  world_.run_frame();
  if (rest_ && world_.last_frame_drawn()) rest_->drawn(!renderer_->last_frame_stats().redrawn);
  // Counted here, not where they are drawn, so that they go on time in undrawn frames too.
  ctx_.notices.frame();
  // After the world, so sounds started this frame are heard in this frame's samples.
  sound_->frame();
  services_->frame();
}

void game::start_services() {
  services_setup s;
  s.config = ctx_.config;
  s.assets_dir = ctx_.assets_dir;
  s.data_dir = ctx_.data_dir;
  s.os = opts_.os;
  s.headless = opts_.headless;
  s.analytics_log = opts_.analytics_log;
  s.network = opts_.network;
  s.device_lang = opts_.device_lang;
  s.asset_report_frames = opts_.asset_report_frames;
  s.age_gate = ctx_.parents.text("age_gate");
  s.post = [this](nlohmann::json m) { world_.post_async(std::move(m)); };
  s.frame = [this] { return world_.frame(); };
  services_ = std::make_unique<services>(std::move(s));
  ctx_.set_services(*services_);
}

int game::run() {
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  std::signal(SIGHUP, on_signal);  // the session ends (logout): save and go like SIGTERM

  std::unique_ptr<automation> script_runner;
  if (!opts_.script.empty()) {
    script_error err;
    auto parsed = load_script(opts_.script, err);
    if (!parsed) {
      log_line("script error: " + err.message());
      return 2;
    }
    script_runner = std::make_unique<automation>(*this, std::move(*parsed));
  }

  using clock = std::chrono::steady_clock;
  const auto frame_time = std::chrono::microseconds(1'000'000 / 60);
  auto next = clock::now();
  long long frames_run = 0;
  int code = 0;
  while (!quit_ && !g_signal_quit) {
    if (opts_.frames >= 0 && frames_run >= opts_.frames) break;
    if (script_runner) {
      auto status = script_runner->before_frame();
      if (status == automation::status::failed) {
        code = 1;
        break;
      }
      if (status == automation::status::done) {
        script_runner.reset();
        if (opts_.frames < 0) break;
        continue;
      }
    }
    step();
    ++frames_run;
    if (script_runner) script_runner->after_frame();
    if (!opts_.headless) {
      next += frame_time;
      auto now = clock::now();
      if (next > now) {
        std::this_thread::sleep_for(next - now);
      } else if (now - next > frame_time * 10) {
        next = now;  // fell far behind (window dragged, debugger): don't race to catch up
      }
    }
  }

  std::string error;
  if (!ctx_.sound().finish_dump(error)) {
    log_line("audio-dump: " + error);
    code = code ? code : 1;
  }
  if (!opts_.dump_state.empty() && !write_state(opts_.dump_state, error)) {
    log_line("dump-state: " + error);
    code = code ? code : 1;
  }
  if (!opts_.screenshot.empty()) {
    if (!renderer_ || !renderer_->screenshot(opts_.screenshot, error)) {
      log_line("screenshot: " + error);
      code = code ? code : 1;
    }
  }
  return code;
}

nlohmann::json game::state_json() const {
  nlohmann::json out;
  out["screen"] = world_.current_screen_name();
  out["frame"] = world_.frame();
  out["assets_dir"] = ctx_.assets_dir;
  out["game_state"] = ctx_.gs;
  out["settings"] = ctx_.gs.setting;
  out["parents"] = ctx_.parents.describe();
  nlohmann::json entities = nlohmann::json::object();
  for (entity* e : world_.entities()) {
    nlohmann::json j = nlohmann::json::object();
    e->describe(j);
    j["depth"] = e->depth;
    j["x"] = e->x;
    j["y"] = e->y;
    j["persistent"] = e->persistent;
    entities[e->type_name()].push_back(std::move(j));
  }
  out["entities"] = std::move(entities);
  if (services_) services_->describe(out["services"]);
  if (sound_) sound_->describe(out["sound"]);
  // Window pixels, for checking that the toast stays clear of an open dialog.
  auto rect = [](const std::optional<screen_rect>& r) {
    return r ? nlohmann::json{r->x0, r->y0, r->x1, r->y1} : nlohmann::json();
  };
  out["toast_band"] = toast_view_ ? rect(toast_view_->band()) : nlohmann::json();
  out["dialog_frame"] = renderer_ ? rect(open_dialog_frame()) : nlohmann::json();
  return out;
}

bool game::write_state(const std::string& path, std::string& error) const {
  // Written whole or not at all: a reader of the dump never sees half of one.
  std::string why;
  const std::string text =
      state_json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Wherever the automation asks for it.
  if (!atomic_write(path, text, why, atomic_file::folder::must_exist)) {  // not the save area
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace px
