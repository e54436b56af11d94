// Frames that come back: while the looks of drawn frames repeat, their pictures are kept, and a
// frame that looks exactly like a kept one is copied back instead of drawn again. A change after
// a long still (a hint's blink) is kept from its first frame, and the pictures stay while the
// screen stands still, so a blink draws only its first rise, and a blink that comes back later
// draws nothing.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/platform/platform.hpp"

namespace px::gfx {

namespace {

// Kept at most; more pictures rarely come back before they are replaced.
constexpr std::size_t max_frames = 16;
constexpr std::size_t max_bytes = 24u << 20;
// Drawn frames after the last repeat in which new frames are still remembered; frames kept as
// they were do not count.
constexpr int keep_frames = 180;
// A change after this many still frames is kept from its first frame, for a few frames at least.
constexpr int still_frames = 30;
constexpr int first_keep = 30;
// A kept picture recalled or taken within this many drawn frames is in use.
constexpr std::uint64_t in_use_frames = 64;

std::size_t area(const std::array<int, 4>& r) {
  return static_cast<std::size_t>(std::max(0, r[2])) * static_cast<std::size_t>(std::max(0, r[3]));
}

std::array<int, 4> unite(const std::array<int, 4>& a, const std::array<int, 4>& b) {
  if (area(a) == 0) return b;
  if (area(b) == 0) return a;
  const int x0 = std::min(a[0], b[0]), y0 = std::min(a[1], b[1]);
  const int x1 = std::max(a[0] + a[2], b[0] + b[2]), y1 = std::max(a[1] + a[3], b[1] + b[3]);
  return {x0, y0, x1 - x0, y1 - y0};
}

// a less b, as up to four rectangles.
std::vector<std::array<int, 4>> minus(const std::array<int, 4>& a, const std::array<int, 4>& b) {
  if (area(a) == 0) return {};
  const int ax1 = a[0] + a[2], ay1 = a[1] + a[3];
  const int x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
  const int x1 = std::min(ax1, b[0] + b[2]), y1 = std::min(ay1, b[1] + b[3]);
  if (area(b) == 0 || x0 >= x1 || y0 >= y1) return {a};
  std::vector<std::array<int, 4>> out;
  if (y0 > a[1]) out.push_back({a[0], a[1], a[2], y0 - a[1]});
  if (ay1 > y1) out.push_back({a[0], y1, a[2], ay1 - y1});
  if (x0 > a[0]) out.push_back({a[0], y0, x0 - a[0], y1 - y0});
  if (ax1 > x1) out.push_back({x1, y0, ax1 - x1, y1 - y0});
  return out;
}

bool inside(const std::array<int, 4>& a, const std::array<int, 4>& b) {
  return a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3];
}

}  // namespace

server_picture& server_picture::operator=(server_picture&& o) noexcept {
  if (this != &o) {
    reset();
    plat = o.plat;
    id = std::exchange(o.id, 0);
  }
  return *this;
}

void server_picture::reset() {
  if (id != 0 && plat) plat->drop_picture(id);
  id = 0;
}

bool renderer::impl::keeps_shown() const {
  return plat && dev->shows_window() && plat->puts_rects();
}

bool renderer::impl::keep_shown(server_picture& p, const std::array<int, 4>& r) {
  const surface_data* app = surface(app_surface);
  if (!app || area(r) == 0 || !keeps_shown()) {
    p.reset();
    return false;
  }
  if (p.id == 0) {
    p.plat = plat;
    p.id = plat->keep_picture(r[2], r[3]);
    if (p.id == 0) return false;
  }
  const std::uint32_t* rows = dev->read_rows(*app, r);
  stats.read_back_pixels += static_cast<int>(area(r));
  dev->unbind();
  if (!rows || !plat->fill_picture(p.id, 0, 0, r[2], r[3], rows)) {
    p.reset();
    return false;
  }
  return std::all_of(rows, rows + area(r), [](std::uint32_t v) { return v >> 24 == 0xffu; });
}

bool renderer::impl::show_recalled(const remembered_frame& f, const std::array<int, 4>& before,
                                   int dy) {
  const frame_memory& mem = memory;
  if (mem.base_shown.id == 0 || (area(f.rect) > 0 && f.shown.id == 0)) return false;
  // The base where the window shows the last frame's change and this frame has none; then
  // this frame's rectangle over it, each pixel copied once.
  for (const auto& r : minus(before, f.rect))
    if (!plat->show_picture(mem.base_shown.id, r[0], r[1], r[2], r[3], r[0], dy + r[1]))
      return false;
  return area(f.rect) == 0 ||
         plat->show_picture(f.shown.id, 0, 0, f.rect[2], f.rect[3], f.rect[0], dy + f.rect[1]);
}

bool renderer::impl::show_kept(const std::vector<std::array<int, 4>>& rects, int dy) {
  const frame_memory& mem = memory;
  if (!mem.kept_shown || mem.frames.empty()) return false;
  const remembered_frame& f = mem.frames.back();
  for (const auto& r : rects)
    if (!inside(r, f.rect)) return false;
  for (const auto& r : rects)
    if (!plat->show_picture(f.shown.id, r[0] - f.rect[0], r[1] - f.rect[1], r[2], r[3], r[0],
                            dy + r[1]))
      return false;
  return true;
}

bool renderer::impl::prefix_fits() const {
  const prefix_picture& p = prefix;
  const surface_data* app = surface(app_surface);
  if (p.w == 0 || !app || app->tex->width != p.w || app->tex->height != p.h) return false;
  if (p.op >= ops.size()) return false;
  const gl_op& op = ops[p.op];
  if (op.look_begin != p.look_before.size() ||
      !std::equal(p.look_before.begin(), p.look_before.end(), look.begin()))
    return false;
  if (p.index == 0) return true;
  if (op.what != gl_op::kind::draw || op.vertex_count != p.vertices.size() ||
      op.index_count < p.index || op.look_geometry - op.look_begin != p.setting.size() ||
      !std::equal(p.setting.begin(), p.setting.end(), look.begin() + op.look_begin))
    return false;
  const std::uint32_t* idx = op_indices.data() + op.first_index;
  const gpu_vertex* v = op_verts.data() + op.first_vertex;
  for (std::uint32_t i = 0; i < p.index; ++i) {
    if (idx[i] != p.indices[i] || idx[i] >= op.vertex_count) return false;
    if (std::memcmp(&v[idx[i]], &p.vertices[idx[i]], sizeof(gpu_vertex)) != 0) return false;
  }
  return true;
}

bool renderer::impl::prefix_worth() const {
  if (redraw_always || prefix.wait > 0 || change_op >= ops.size() || same_change < 2)
    return false;
  // Only the game image's own drawing can be skipped; at least one draw of it.
  int draws = change_index > 0 ? 1 : 0;
  for (std::size_t i = 0; i < change_op; ++i) {
    const gl_op& op = ops[i];
    if (op.what == gl_op::kind::uniform) continue;
    if (op.surface != app_surface || op.what == gl_op::kind::copy_to_window) return false;
    if (op.what == gl_op::kind::draw) ++draws;
  }
  return draws >= 1;
}

void renderer::impl::take_prefix() {
  prefix_picture& p = prefix;
  const surface_data* app = surface(app_surface);
  if (!app) return;
  const int w = app->tex->width, h = app->tex->height;
  if (p.w != w || p.h != h) {
    p.tex.reset();
    p.fbo.reset();
    p.w = p.h = 0;
    if (!dev->make_picture(p.tex, p.fbo, w, h)) return;
  }
  dev->blit(app->fbo, p.fbo, {0, 0, w, h}, 0, 0);
  p.w = w;
  p.h = h;
  p.op = change_op;
  p.index = change_index;
  const gl_op& op = ops[change_op];
  p.look_before.assign(look.begin(), look.begin() + op.look_begin);
  p.setting.clear();
  p.indices.clear();
  p.vertices.clear();
  if (p.index > 0) {
    p.setting.assign(look.begin() + op.look_begin, look.begin() + op.look_geometry);
    p.indices.assign(op_indices.begin() + op.first_index,
                     op_indices.begin() + op.first_index + p.index);
    p.vertices.assign(op_verts.begin() + op.first_vertex,
                      op_verts.begin() + op.first_vertex + op.vertex_count);
  }
  p.uses = 0;
  p.idle = 0;
}

void renderer::impl::drop_prefix() {
  prefix_picture& p = prefix;
  // A picture that served only a few frames cost more than it spared: wait before the next.
  if (p.w != 0 && p.uses < 8) p.wait = 120;
  p.tex.reset();
  p.fbo.reset();
  p.w = p.h = 0;
}

bool renderer::impl::memorable() const {
  if (redraw_always || !window_is_game_image) return false;
  return std::all_of(ops.begin(), ops.end(), [&](const gl_op& op) {
    return op.what == gl_op::kind::uniform || op.surface == app_surface;
  });
}

remembered_frame* renderer::impl::recall(std::size_t hash) {
  frame_memory& mem = memory;
  const surface_data* app = surface(app_surface);
  if (mem.base_w == 0 || !app || app->tex->width != mem.base_w || app->tex->height != mem.base_h)
    return nullptr;
  for (remembered_frame& f : mem.frames)
    if (f.hash == hash && f.look == look) return &f;
  return nullptr;
}

std::array<int, 4> renderer::impl::restore(const remembered_frame& f) {
  frame_memory& mem = memory;
  const std::array<int, 4> changed = unite(mem.differs, f.rect);
  // The window takes it from the pictures the server keeps; the game image follows only when
  // something draws or reads it (in a blink, the next frame is mostly recalled too).
  if (keeps_shown() && mem.base_shown.id != 0 && (area(f.rect) == 0 || f.shown.id != 0)) {
    mem.behind = f.serial;
    return changed;
  }
  settle();
  put_back(f);
  return changed;
}

void renderer::impl::put_back(const remembered_frame& f) {
  frame_memory& mem = memory;
  mem.behind = 0;
  // Between a frame's start and its end the last picture may lie in the window image.
  const surface_data* to = surface(swapped_this_frame ? window_surface : app_surface);
  if (!to || to->tex->width != mem.base_w || to->tex->height != mem.base_h) return;
  const auto& d = mem.gl_differs;
  if (area(d) > 0 && !inside(d, f.rect)) dev->blit(mem.base_fbo, to->fbo, d, d[0], d[1]);
  if (area(f.rect) > 0) {
    if (f.tex) {
      dev->blit(f.fbo, to->fbo, {0, 0, f.rect[2], f.rect[3]}, f.rect[0], f.rect[1]);
    } else if (std::uint32_t* rows = plat->fetch_picture(f.shown.id, f.rect[2], f.rect[3])) {
      // The window's pixels carry no alpha; each was opaque when it was kept.
      const std::size_t n = area(f.rect);
      for (std::size_t i = 0; i < n; ++i) rows[i] |= 0xff000000u;
      dev->write_rows(*to, f.rect, rows);
    } else {
      // Nowhere to take it from: the next frame draws all of it.
      have_last = false;
    }
  }
  dev->unbind();
  mem.gl_differs = f.rect;
}

void renderer::impl::settle() {
  frame_memory& mem = memory;
  if (mem.behind == 0) return;
  for (const remembered_frame& f : mem.frames)
    if (f.serial == mem.behind) return put_back(f);
  mem.behind = 0;
  have_last = false;
}

void renderer::impl::forget() {
  settle();
  memory.base_tex.reset();
  memory.base_fbo.reset();
  memory.base_w = memory.base_h = 0;
  memory.base_shown.reset();
  memory.frames.clear();
  memory.kept_shown = false;
}

void renderer::impl::remember_still() {
  frame_memory& mem = memory;
  const bool after_still = mem.still >= still_frames;
  mem.still = 0;
  if (!after_still || redraw_always || !have_last) return;
  mem.keep_for = std::max(mem.keep_for, first_keep);
  // A base that is this still picture keeps its pictures (a blink coming back). One that is
  // not (taken on the screen a tap left, or before a region was coloured) would never be
  // recalled, yet its pictures would count as in use, since a still does not age them, and
  // leave no room for this change's.
  if (mem.base_w != 0 && area(mem.differs) == 0) return;
  forget();
  const surface_data* app = surface(app_surface);
  if (!app) return;
  const int w = app->tex->width, h = app->tex->height;
  if (!dev->make_picture(mem.base_tex, mem.base_fbo, w, h)) {
    forget();
    return;
  }
  dev->blit(app->fbo, mem.base_fbo, {0, 0, w, h}, 0, 0);
  dev->unbind();
  if (keeps_shown()) keep_shown(mem.base_shown, {0, 0, w, h});
  mem.base_w = w;
  mem.base_h = h;
  mem.differs = {};
  remembered_frame f;
  f.serial = ++mem.serials;
  f.look = last_look;
  f.hash = std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(f.look.data()), f.look.size()));
  f.used = ++mem.clock;
  mem.frames.push_back(std::move(f));
}

void renderer::impl::remember(std::size_t hash, bool partial, const std::array<int, 4>& rect,
                              remembered_frame* recalled, bool storable) {
  frame_memory& mem = memory;
  ++mem.clock;
  mem.still = 0;
  mem.kept_shown = false;
  const surface_data* app = surface(app_surface);
  if (!app) {
    forget();
    return;
  }
  if (recalled) {
    recalled->used = mem.clock;
    mem.differs = recalled->rect;
    mem.keep_for = keep_frames;
    return;
  }
  if (!storable || redraw_always) {
    if (mem.base_w != 0)
      mem.differs = partial ? unite(mem.differs, rect)
                            : std::array<int, 4>{0, 0, app->tex->width, app->tex->height};
    return;
  }
  const bool seen = std::find(mem.recent.begin(), mem.recent.end(), hash) != mem.recent.end();
  mem.recent[mem.recent_next] = hash;
  mem.recent_next = (mem.recent_next + 1) % mem.recent.size();
  if (seen) mem.keep_for = keep_frames;
  if (mem.keep_for <= 0) {
    if (mem.base_w != 0) forget();
    return;
  }
  const int w = app->tex->width, h = app->tex->height;
  const std::array<int, 4> whole{0, 0, w, h};
  remembered_frame f;
  f.serial = ++mem.serials;
  f.hash = hash;
  f.look = look;
  f.used = mem.clock;
  if (mem.base_w != w || mem.base_h != h) {
    // This frame becomes the base: remembered as nothing but the base.
    forget();
    if (!dev->make_picture(mem.base_tex, mem.base_fbo, w, h)) {
      forget();
      return;
    }
    dev->blit(app->fbo, mem.base_fbo, whole, 0, 0);
    if (keeps_shown()) keep_shown(mem.base_shown, whole);
    mem.base_w = w;
    mem.base_h = h;
    mem.differs = {};
  } else {
    mem.differs = partial ? unite(mem.differs, rect) : whole;
    f.rect = mem.differs;
    const std::size_t bytes = area(f.rect) * 4;
    if (bytes > max_bytes) return;
    // Room by the least recently used; a picture of the same size is taken over.
    auto total = [&] {
      std::size_t sum = 0;
      for (const auto& k : mem.frames) sum += area(k.rect) * 4;
      return sum;
    };
    while (!mem.frames.empty() &&
           (mem.frames.size() >= max_frames || total() + bytes > max_bytes)) {
      auto oldest = std::min_element(
          mem.frames.begin(), mem.frames.end(),
          [](const remembered_frame& a, const remembered_frame& b) { return a.used < b.used; });
      // Looks that come round in a cycle longer than the room would each push out the next
      // one needed: while all kept pictures are in use, the new one is not kept.
      if (oldest->used + in_use_frames > mem.clock) return;
      if (oldest->rect[2] == f.rect[2] && oldest->rect[3] == f.rect[3] && !f.tex) {
        f.tex = std::move(oldest->tex);
        f.fbo = std::move(oldest->fbo);
        f.shown = std::move(oldest->shown);
      }
      mem.frames.erase(oldest);
    }
    if (area(f.rect) > 0) {
      // A picture the server holds exactly needs no texture of its own.
      if (keeps_shown() && keep_shown(f.shown, f.rect)) {
        f.tex.reset();
        f.fbo.reset();
      } else {
        if (!f.tex && !dev->make_picture(f.tex, f.fbo, f.rect[2], f.rect[3])) return;
        dev->blit(app->fbo, f.fbo, f.rect, 0, 0);
      }
      mem.kept_shown = f.shown.id != 0;
    }
  }
  dev->unbind();
  mem.frames.push_back(std::move(f));
}

}  // namespace px::gfx
