/*
 * Loads pictures and skeletons from the asset tree or the save area, hands out their sprite
 * numbers by name and frees them again. loadSprite is the main path: it answers from the name
 * table when it can, otherwise loads the file and records the sprite for FreeRes. Prefetching only
 * prepares files ahead; a later loadSprite for the same path picks up the result. Built-in sprites
 * take a separate path through resource_sprite, with their own index and table, so FreeRes does
 * not touch them. A load that fails is logged and gives the placeholder sprite.
 */
#include "game/core/sprite_loader.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>

#include "game/core/game_context.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/bounded_read.hpp"
#include "runtime/platform/json_depth.hpp"
#include "runtime/skeleton/skeleton_loader.hpp"
#include "runtime/skeleton/skeleton_sprite.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {

// 0, 1 and 2 stand for the start, middle and end of the side, and other values are pixels. For a
// side of 75, 1 gives 37, 2 gives 75 and 10 stays 10; an origin of exactly 1 or 2 pixels cannot be
// asked for.
double origin_of(double arg, int size) {
  if (arg == 0) return 0;
  if (arg == 1) return size / 2;  // integer division, as the art is laid out
  if (arg == 2) return size;
  return arg;
}

bool is_desktop(int os) {
  return os == os_windows || os == os_linux;
}

// Files the placeholder under the name but leaves it out of load_res, so FreeRes will not delete
// the shared sprite. The lookup in loadSprite does not accept a placeholder, so the next request
// for the name tries the file again.
int fail(game_context& c, const std::string& path, const std::string& name,
         const std::string& why) {
  const std::string text = "sprite load error: " + path;
  log_line(text + (why.empty() ? "" : " (" + why + ")"));
  if (is_desktop(c.gs.os_type)) c.notices.post(text);
  const int placeholder = c.gfx().placeholder_sprite();
  c.gs.sprites[name] = placeholder;
  return placeholder;
}

// Skeletons read (files, atlas pages decoded, JSON parsed) on a worker thread ahead of their
// loadSprite, one at a time: their pages are large, so the next starts only once the one taken
// has made its textures (its decoded pages freed). Their textures are made on the GL thread.
struct skeleton_prefetch {
  using result = skel::load_result<skel::loaded_skeleton>;
  // Keyed by the full path as text. An entry whose future is not valid is queued but not started.
  std::vector<std::pair<std::string, std::future<result>>> pending;  // started: valid future
  std::map<int, screen_pictures> by_screen;

  // Starts the first queued file unless some entry still has a valid future. A read that has
  // finished but has not been taken still counts, which keeps at most one set of decoded pages
  // waiting.
  void start_next() {
    for (const auto& p : pending)
      if (p.second.valid()) return;
    if (pending.empty()) return;
    const fs::path file = pending.front().first;
    pending.front().second =
        std::async(std::launch::async, [file] { return skel::load_skeleton(file); });
  }
};

skeleton_prefetch& prefetches(game_context& c) {
  return c.keep<skeleton_prefetch>();
}

// Returns the sprite number, or -1 with the reason in why. The extension picks the loader and is
// compared exactly, so ".PNG" is refused; largest_scale matters only for a .png.
int load_file(game_context& c, const fs::path& file, std::string& why, double largest_scale) {
  const std::string ext = file.extension().string();
  if (ext == ".png") return c.gfx().sprite_add(file.string(), 1, 0, 0, why, largest_scale);
  if (ext == ".json") {
    auto& ahead = prefetches(c);
    auto& pending = ahead.pending;
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [&](const auto& p) { return p.first == file.string(); });
    if (it != pending.end()) {
      // get() waits if the worker is still reading. A file that is queued but not started is read
      // here, on the calling thread, rather than waiting for its turn.
      auto loaded = it->second.valid() ? it->second.get() : skel::load_skeleton(file);
      // The future is spent after get(), so the entry goes before the result is examined, whether
      // or not the read succeeded.
      pending.erase(it);
      if (!loaded) {
        why = loaded.error().file + ": " + loaded.error().reason;
        return -1;
      }
      const int s = c.gfx().sprite_add_custom(
          std::make_unique<skel::skeleton_sprite>(c.gfx(), std::move(loaded.value())));
      // Its pages are textures now and their decoded copies gone: the next may be read.
      ahead.start_next();
      return s;
    }
    skel::load_error error;
    const int s = skel::load_skeleton_sprite(c.gfx(), file, error);
    if (s < 0) why = error.file + ": " + error.reason;
    return s;
  }
  why = "not a .png or .json file";
  return -1;
}

// The built-in sprites of the run, by name, with the index they are described by.
struct resource_sprites {
  nlohmann::json index = nlohmann::json::object();
  bool index_read = false;
  std::map<std::string, int> loaded;
};

resource_sprites& resources(game_context& c) {
  return c.keep<resource_sprites>();
}

}  // namespace

// Gives a built-in sprite by name, loading it at the first request. Only a success enters
// res.loaded; a failed name goes through the index and the files again the next time.
int resource_sprite(game_context& c, const std::string& name) {
  auto& res = resources(c);
  if (auto it = res.loaded.find(name); it != res.loaded.end() && c.gfx().sprite_exists(it->second))
    return it->second;
  if (!res.index_read) {
    // Set before the read, so a missing or damaged index is tried and logged once, not for every
    // sprite.
    res.index_read = true;
    const fs::path index = fs::path(c.assets_dir) / "sprites" / "index.json";
    const auto f = read_bounded(index, read_cap::config);  // not the save area: the asset tree
    // An unreadable file, too deep a nesting and a parse error all end as a discarded value, which
    // is not an object, so the single test below covers them.
    auto j = f && json_depth_within(f.bytes) ? nlohmann::json::parse(f.bytes, nullptr, false)
                                             : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_object()) {
      res.index = std::move(j);
    } else {
      log_line("sprites: sprites/index.json " + (f ? std::string("damaged") : f.why) +
               "; built-in sprites are placeholders");
    }
  }
  const std::string path = "sprites/" + name;
  const auto it = res.index.find(name);
  if (it == res.index.end() || !it->is_object()) return fail(c, path, name, "not in the index");
  // A field of the wrong type spoils only this entry: it shows the placeholder.
  const nlohmann::json& entry = *it;
  // Remembers a key with a bad type while the remaining fields are read; the entry is refused
  // once, after all of them.
  const char* wrong = nullptr;
  auto number = [&](const char* key, double fallback) {
    const auto v = entry.find(key);
    if (v == entry.end()) return fallback;
    if (!v->is_number()) {
      wrong = key;
      return fallback;
    }
    return v->get<double>();
  };
  // Clamped before the cast, so 0 gives one frame, 2.7 gives two and 5000 gives 1000.
  const int frames = static_cast<int>(std::clamp(number("frames", 1), 1.0, 1000.0));
  const double xo = number("xorigin", 0.0), yo = number("yorigin", 0.0);
  std::string file = path + ".png";
  if (const auto v = entry.find("file"); v != entry.end()) {
    if (v->is_string()) file = v->get<std::string>();
    else wrong = "file";
  }
  if (wrong) return fail(c, path, name, std::string("\"") + wrong + "\" has the wrong type");
  std::vector<std::string> files;
  if (frames == 1) {
    files.push_back(file);
  } else {
    // Several frames take their file names from the sprite name, not from "file": three frames of
    // "star" are sprites/star_0.png to sprites/star_2.png.
    for (int i = 0; i < frames; ++i) files.push_back(path + "_" + std::to_string(i) + ".png");
  }
  for (auto& f : files) {
    // Checked before the asset folder is put in front, because the joined path may well be
    // absolute and would then be refused.
    if (!safe_relative_path(f)) return fail(c, path, name, "path leaves its folder");
    f = (fs::path(c.assets_dir) / f).string();
  }
  std::string why;
  const int s = c.gfx().sprite_add_frames(files, xo, yo, why);
  if (s < 0 || !c.gfx().sprite_exists(s)) return fail(c, path, name, why);
  res.loaded[name] = s;
  return s;
}

// Refuses an empty path, one with a root, and one with ".." as a whole part. The root matters
// because joining a rooted path with operator/ can discard the base folder. "a/../b.png" is
// refused even though it stays inside, while "a..b.png" passes.
bool safe_relative_path(const std::string& path) {
  if (path.empty()) return false;
  const fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

int cached_sprite(const game_context& c, const std::string& name) {
  auto it = c.gs.sprites.find(name);
  return it == c.gs.sprites.end() ? -1 : it->second;
}

// Returns a usable sprite number for the name, loading the file if needed. A cached name wins
// whatever path, origin or scale is passed, so two different pictures must not share a name.
int loadSprite(game_context& c, const std::string& path, const std::string& name, double x_origin,
               double y_origin, sprite_root root, double largest_scale) {
  auto& gs = c.gs;
  if (auto it = gs.sprites.find(name); it != gs.sprites.end()) {
    const int s = it->second;
    if (c.gfx().sprite_exists(s) && s != c.gfx().placeholder_sprite()) return s;
  }
  if (!safe_relative_path(path)) return fail(c, path, name, "path leaves its folder");
  if (root == sprite_root::save_area && c.data_dir.empty()) return fail(c, path, name, "no save area");
  const fs::path base(root == sprite_root::assets ? c.assets_dir : c.data_dir);
  std::string why;
  const int s = load_file(c, base / path, why, largest_scale);
  if (s < 0 || !c.gfx().sprite_exists(s)) return fail(c, path, name, why);
  // The origin can only be set after the load, since the codes for middle and end need the
  // sprite's size.
  c.gfx().sprite_set_origin(s, origin_of(x_origin, c.gfx().sprite_width(s)),
                           origin_of(y_origin, c.gfx().sprite_height(s)));
  gs.sprites[name] = s;
  // load_res and load_res_name run in parallel: the same index means the same sprite, so they must
  // grow and shrink together.
  gs.load_res.push_back(s);
  gs.load_res_name.push_back(name);
  return s;
}

// Sorts the wanted files by kind: pictures go to the renderer in one batch, skeletons into the
// queue. Requests that are already loaded or have an unusable path are skipped silently;
// loadSprite reports the bad ones when they are really asked for.
void prefetch_sprites(game_context& c, const std::vector<sprite_request>& pictures) {
  std::vector<std::string> files;
  for (const auto& p : pictures) {
    if (const int s = cached_sprite(c, p.name);
        s >= 0 && c.gfx().sprite_exists(s) && s != c.gfx().placeholder_sprite())
      continue;
    if (!safe_relative_path(p.path)) continue;
    if (p.root == sprite_root::save_area && c.data_dir.empty()) continue;
    // The same path as loadSprite builds, which is what the look-ups match on.
    const fs::path base(p.root == sprite_root::assets ? c.assets_dir : c.data_dir);
    const fs::path file = base / p.path;
    if (file.extension() == ".json") {
      prefetches(c).pending.emplace_back(file.string(), std::future<skeleton_prefetch::result>{});
    } else if (file.extension() == ".png" &&
               std::find(files.begin(), files.end(), file.string()) == files.end()) {
      files.push_back(file.string());
    }
  }
  c.gfx().prefetch_pictures(std::move(files));
  prefetches(c).start_next();
}

void set_screen_pictures(game_context& c, int screen, screen_pictures pictures) {
  // Stores the function, not its list, so prefetch_screen asks for the pictures afresh each time.
  // A second call for the same screen replaces the first.
  prefetches(c).by_screen[screen] = std::move(pictures);
}

void prefetch_screen(game_context& c, int screen) {
  const auto& by_screen = prefetches(c).by_screen;
  const auto it = by_screen.find(screen);
  if (it != by_screen.end() && it->second) prefetch_sprites(c, it->second(c));
}

void unload_sprite(game_context& c, int sprite, const std::string& name) {
  auto& gs = c.gs;
  // The name may have been given to another sprite since; the entry goes only if it still points
  // to this one.
  if (auto it = gs.sprites.find(name); it != gs.sprites.end() && it->second == sprite)
    gs.sprites.erase(it);
  for (std::size_t i = 0; i < gs.load_res.size(); ++i) {
    if (gs.load_res[i] != sprite) continue;
    gs.load_res.erase(gs.load_res.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < gs.load_res_name.size())
      gs.load_res_name.erase(gs.load_res_name.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  // The placeholder is shared by every name that failed to load, so it must outlive any one of
  // them.
  if (sprite != c.gfx().placeholder_sprite()) c.gfx().sprite_delete(sprite);
}

void FreeRes(game_context& c) {
  c.gfx().drop_prefetched();
  // Destroying a future from std::async blocks until its task ends, so no worker is left reading
  // after this line.
  prefetches(c).pending.clear();  // waits for any still being read
  auto& gs = c.gs;
  while (!gs.load_res.empty()) {
    const int s = gs.load_res.front();
    gs.load_res.pop_front();
    std::string name;
    if (!gs.load_res_name.empty()) {
      name = std::move(gs.load_res_name.front());
      gs.load_res_name.pop_front();
    }
    // A sprite may be gone already while its number is still listed, as when loadSprite reloaded a
    // name whose old sprite had vanished; hence the check.
    if (c.gfx().sprite_exists(s)) c.gfx().sprite_delete(s);
    // With such a reload the name is listed twice. If it now maps to 9, the older entry for 5
    // leaves it alone and the entry for 9 removes it.
    if (auto it = gs.sprites.find(name); it != gs.sprites.end() && it->second == s) {
      gs.sprites.erase(it);
    }
  }
  gs.load_res_name.clear();
}

}  // namespace px
