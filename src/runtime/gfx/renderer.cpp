// The renderer's core: creation, the frame, targets and projection, blending, the batch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/gfx/shader_source.hpp"
#include "runtime/platform/platform.hpp"

namespace px::gfx {

namespace {

std::uint8_t to_byte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0));
}

// The picture shown for a sprite that failed to load: a magenta and white checkerboard
// with a dark frame, loud enough to be noticed, harmless to a child.
rgba_image placeholder_image() {
  constexpr int size = 64;
  rgba_image img = make_image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = img.at(x, y);
      const bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
      const bool check = ((x / 8) + (y / 8)) % 2 == 0;
      const std::uint32_t c = edge ? 0x202020u : check ? 0xFF00FFu : 0xFFFFFFu;
      p[0] = static_cast<std::uint8_t>(c & 255u);
      p[1] = static_cast<std::uint8_t>((c >> 8) & 255u);
      p[2] = static_cast<std::uint8_t>((c >> 16) & 255u);
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace

std::unique_ptr<renderer> renderer::create(platform& plat, std::string& error) {
  return create(plat, PIXTERS_SHADER_DIR, error);
}

std::unique_ptr<renderer> renderer::create(platform& plat, const std::string& shader_dir,
                                           std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " +
            std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  auto p = std::make_unique<impl>();
  p->plat = &plat;
  p->shader_dir = shader_dir;
  p->vao = make_vertex_array();
  p->vbo = make_buffer();
  p->ibo = make_buffer();
  glBindVertexArray(p->vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, p->vbo.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p->ibo.get());
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const auto stride = static_cast<GLsizei>(sizeof(gpu_vertex));
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(gpu_vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(gpu_vertex, u)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(gpu_vertex, r)));
  for (GLuint i = 0; i < mesh_vertex_data / 4; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gpu_vertex, data) +
                                                        i * 4 * sizeof(float)));
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &p->max_texture_size);

  std::unique_ptr<renderer> r(new renderer(std::move(p)));
  impl& m = *r->p_;
  m.default_shader = r->shader("shd_default");
  if (m.default_shader == no_shader) {
    // Damaged shader files must not keep the game from starting: draw plainly instead.
    log_line("renderer: shd_default from " + shader_dir +
             " does not build; using the built-in plain shader");
    std::string why;
    m.default_shader =
        m.build_shader("shd_default", builtin_default_vertex, builtin_default_fragment, why);
  }
  if (m.default_shader == no_shader) {
    error = "the built-in default shader does not build";
    return nullptr;
  }
  m.current_shader = m.default_shader;
  m.placeholder = m.make_sprite(placeholder_image(), 1, 32, 32);
  m.white_sprite = m.make_sprite(make_image(1, 1, c_white, 255), 1, 0, 0);
  int w = 0, h = 0;
  plat.window_size(w, h);
  m.port_w = std::max(1, w);
  m.port_h = std::max(1, h);
  m.app_surface = r->surface_create(m.port_w, m.port_h);
  if (m.app_surface == no_surface) {
    error = "cannot create the game image";
    return nullptr;
  }
  m.apply_blend();
  return r;
}

std::unique_ptr<renderer> renderer::create_null(int port_w, int port_h) {
  auto p = std::make_unique<impl>();
  p->null_gl = true;
  // No GPU to refuse a picture: long strips stay one row.
  p->max_texture_size = std::numeric_limits<int>::max();
  p->port_w = p->null_window_w = std::max(1, port_w);
  p->port_h = p->null_window_h = std::max(1, port_h);
  std::unique_ptr<renderer> r(new renderer(std::move(p)));
  impl& m = *r->p_;
  m.default_shader = r->shader("shd_default");
  m.current_shader = m.default_shader;
  m.placeholder = m.make_sprite(placeholder_image(), 1, 32, 32);
  m.white_sprite = m.make_sprite(make_image(1, 1, c_white, 255), 1, 0, 0);
  m.app_surface = r->surface_create(m.port_w, m.port_h);
  return r;
}

bool renderer::is_null() const { return p_->null_gl; }

renderer::renderer(std::unique_ptr<impl> p) : p_(std::move(p)) {}
renderer::~renderer() {
  // Custom sprites (skeletons) delete sprites of their own as they go: let them go first,
  // while the renderer is still whole.
  if (!p_) return;
  for (auto& s : p_->sprites) {
    auto custom = std::move(s.custom);
    custom.reset();
  }
}

// ---------------------------------------------------------------------------------------
// impl helpers

void renderer::impl::log_once(const std::string& key, const std::string& line) {
  if (logged.insert(key).second) log_line("gfx: " + line);
}

void renderer::impl::window_size(int& w, int& h) const {
  if (null_gl) {
    w = null_window_w;
    h = null_window_h;
  } else {
    plat->window_size(w, h);
  }
}

void renderer::impl::drawable_size(int& w, int& h) const {
  if (null_gl) {
    w = null_window_w;
    h = null_window_h;
  } else {
    plat->drawable_size(w, h);
  }
}

// Blending reaches GL with each draw (see gl_op).
void renderer::impl::apply_blend() {}

void renderer::impl::apply_blend_gl(blend_mode mode) {
  switch (mode) {
    case blend_mode::off:
      glDisable(GL_BLEND);
      break;
    case blend_mode::normal:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case blend_mode::separate_alpha:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_DST_ALPHA);
      break;
    case blend_mode::add:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

void renderer::impl::bind_target(const target_state& t) {
  const surface_data* s = surface(t.surface);
  if (!s) return;
  // Surfaces keep their top row first in memory: layout y = view.y lands on GL row 0.
  const double sx = t.view.w != 0 ? 2.0 / t.view.w : 0;
  const double sy = t.view.h != 0 ? 2.0 / t.view.h : 0;
  matrix = {};
  matrix[0] = static_cast<float>(sx);
  matrix[5] = static_cast<float>(sy);
  matrix[10] = 1;
  matrix[12] = static_cast<float>(-1.0 - t.view.x * sx);
  matrix[13] = static_cast<float>(-1.0 - t.view.y * sy);
  matrix[15] = 1;
}

void renderer::impl::push_target_state(int surf, const view_rect& view) {
  flush();
  targets.push_back({surf, view});
  bind_target(targets.back());
}

void renderer::impl::copy_game_image_to_window() {
  if (!window_is_game_image) return;
  window_is_game_image = false;
  if (null_gl) return;  // no pixels to copy
  if (!surface(app_surface) || !surface(window_surface)) return;
  if (surface_data* win = surface(window_surface)) win->only_cleared = false;
  ++stats.window_copies;
  gl_op op;
  op.what = gl_op::kind::copy_to_window;
  record(std::move(op));
}

void renderer::impl::show_in_window(const surface_data& win) {
  const unsigned target = plat->window_framebuffer();
  const int w = win.tex->width, h = win.tex->height;
  if (present_shader == no_shader && !present_tried) {
    present_tried = true;
    std::string why;
    present_shader =
        build_shader("(window)", builtin_default_vertex, builtin_default_fragment, why);
    if (present_shader == no_shader) log_line("renderer: no window shader (" + why + ")");
  }
  const shader_data* sh = shader(present_shader);
  if (!sh) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, win.fbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // The window's rows run bottom-up; the surface keeps the top row first.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return;
  }
  // A flipping blit makes the driver build its own blit program on the first frame (tens of
  // milliseconds on a software rasteriser); a quad drawn with a kept program does the same.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  glDisable(GL_BLEND);
  glUseProgram(sh->program.get());
  static constexpr std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glUniformMatrix4fv(sh->u_matrix, 1, GL_FALSE, identity.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, win.tex->tex.get());
  // Clip space directly; the window's top edge shows the surface's first row.
  const gpu_vertex quad[4] = {{-1, 1, 0, 0, 255, 255, 255, 255, {}},
                              {1, 1, 1, 0, 255, 255, 255, 255, {}},
                              {1, -1, 1, 1, 255, 255, 255, 255, {}},
                              {-1, -1, 0, 1, 255, 255, 255, 255, {}}};
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

void renderer::impl::release_driver_textures() {
  const shader_data* sh = shader(default_shader);
  const sprite_data* white = sprite(white_sprite);
  const surface_data* app = surface(app_surface);
  if (null_gl || !sh || !white || !white->tex || !app) return;
  glBindFramebuffer(GL_FRAMEBUFFER, app->fbo.get());
  glUseProgram(sh->program.get());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white->tex->tex.get());
  const gpu_vertex nothing[3] = {};  // one point three times covers no pixel
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof nothing, nothing, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glFinish();
  if (!targets.empty()) bind_target(targets.back());
}

void renderer::impl::before_drawing_into(int surf) {
  if (window_is_game_image && (surf == window_surface || surf == app_surface)) {
    copy_game_image_to_window();
  }
}

gpu_vertex renderer::impl::vertex(double x, double y, double u, double v, std::uint32_t colour,
                                  double alpha) const {
  return gpu_vertex{static_cast<float>(x),
                    static_cast<float>(y),
                    static_cast<float>(u),
                    static_cast<float>(v),
                    static_cast<std::uint8_t>(colour & 255u),
                    static_cast<std::uint8_t>((colour >> 8) & 255u),
                    static_cast<std::uint8_t>((colour >> 16) & 255u),
                    to_byte(alpha),
                    {}};
}

void renderer::impl::use_texture(const std::shared_ptr<texture_obj>& tex) {
  if (batch_tex != tex) {
    flush();
    batch_tex = tex;
  }
  if (verts.size() > 60000) flush();
}

void renderer::impl::add_quad(const std::shared_ptr<texture_obj>& tex,
                              const std::array<gpu_vertex, 4>& q) {
  use_texture(tex);
  const auto base = static_cast<std::uint32_t>(verts.size());
  verts.insert(verts.end(), q.begin(), q.end());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void renderer::impl::flush() {
  if (indices.empty() || null_gl) {
    verts.clear();
    indices.clear();
    return;
  }
  if (targets.empty()) {
    log_once("no-target", "drawing outside the draw events (and outside a surface) is dropped");
    verts.clear();
    indices.clear();
    return;
  }
  before_drawing_into(targets.back().surface);
  if (surface_data* s = surface(targets.back().surface)) s->only_cleared = false;
  if (!shader(current_shader)) current_shader = default_shader;
  gl_op op;
  op.what = gl_op::kind::draw;
  op.surface = targets.back().surface;
  op.shader = current_shader;
  op.blend = blend;
  op.matrix = matrix;
  op.tex = batch_tex;
  if (const shader_data* sh = shader(current_shader)) op.samplers = sh->bound;
  op.first_vertex = static_cast<std::uint32_t>(op_verts.size());
  op.vertex_count = static_cast<std::uint32_t>(verts.size());
  op.first_index = static_cast<std::uint32_t>(op_indices.size());
  op.index_count = static_cast<std::uint32_t>(indices.size());
  op_verts.insert(op_verts.end(), verts.begin(), verts.end());
  op_indices.insert(op_indices.end(), indices.begin(), indices.end());
  ++stats.draw_calls;
  stats.triangles += static_cast<int>(indices.size() / 3);
  verts.clear();
  indices.clear();
  record(std::move(op));
}

// ---------------------------------------------------------------------------------------
// Recorded operations. A frame whose operations, textures and targets are byte for byte those
// of the last frame shown would draw the very same image: it is not sent to GL at all, and
// the window keeps its picture.

namespace {
std::uint64_t g_texture_serial = 0;
}

std::uint64_t next_texture_serial() {
  return ++g_texture_serial;
}

void renderer::impl::look_put(const void* data, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(data);
  look.insert(look.end(), b, b + n);
}

void renderer::impl::look_texture(const texture_obj* t) {
  const std::uint64_t v[2] = {t ? t->serial : 0, t ? t->version : 0};
  look_put(v, sizeof v);
}

void renderer::impl::record(gl_op op) {
  if (null_gl) return;
  if (in_frame) {
    op.look_begin = static_cast<std::uint32_t>(look.size());
    const auto k = static_cast<std::uint8_t>(op.what);
    look_put(&k, 1);
    switch (op.what) {
      case gl_op::kind::draw: {
        const surface_data* t = surface(op.surface);
        const std::int32_t ids[2] = {op.surface, op.shader};
        look_put(ids, sizeof ids);
        look_texture(t ? t->tex.get() : nullptr);
        const shader_data* sh = shader(op.shader);
        const std::uint64_t epoch = sh ? sh->outside_writes : 0;
        look_put(&epoch, sizeof epoch);
        look_put(&op.blend, sizeof op.blend);
        look_put(op.matrix.data(), sizeof op.matrix);
        look_texture(op.tex.get());
        for (const auto& [unit, tex] : op.samplers) {
          look_put(&unit, sizeof unit);
          look_texture(tex.get());
        }
        op.look_geometry = static_cast<std::uint32_t>(look.size());
        look_put(op_verts.data() + op.first_vertex, op.vertex_count * sizeof(gpu_vertex));
        look_put(op_indices.data() + op.first_index, op.index_count * sizeof(std::uint32_t));
        // An off-screen target drawn on without a clear this frame keeps what earlier frames
        // left in it: skipping this frame would leave it short of one frame's drawing.
        if (op.surface != app_surface && op.surface != window_surface &&
            std::find(cleared_in_frame.begin(), cleared_in_frame.end(), op.surface) ==
                cleared_in_frame.end()) {
          frame_forced = true;
        }
        break;
      }
      case gl_op::kind::clear: {
        const surface_data* t = surface(op.surface);
        look_put(&op.surface, sizeof op.surface);
        look_texture(t ? t->tex.get() : nullptr);
        look_put(op.colour.data(), sizeof op.colour);
        cleared_in_frame.push_back(op.surface);
        break;
      }
      case gl_op::kind::uniform: {
        const std::int32_t ids[3] = {op.shader, op.location, op.count};
        look_put(ids, sizeof ids);
        look_put(op_values.data() + op.first_value,
                 static_cast<std::size_t>(op.count) * sizeof(float));
        break;
      }
      case gl_op::kind::copy_to_window:
        break;
    }
    op.look_end = static_cast<std::uint32_t>(look.size());
    ops.push_back(std::move(op));
    return;
  }
  // Outside a frame: what changes now changes what the next frames show.
  if (op.what == gl_op::kind::draw || op.what == gl_op::kind::clear) {
    if (surface_data* t = surface(op.surface)) ++t->tex->version;
  } else if (op.what == gl_op::kind::uniform) {
    if (shader_data* sh = shader(op.shader)) ++sh->outside_writes;
  }
  ops.push_back(std::move(op));
  run_ops();
}

bool renderer::impl::changed_rect(std::array<int, 4>& rect) {
  if (!have_last || frame_forced || ops_done != 0) return false;
  const surface_data* app = surface(app_surface);
  if (!app) return false;
  const double w = app->tex->width, h = app->tex->height;
  double x0 = w, y0 = h, x1 = 0, y1 = 0;
  // Each changed triangle or op gives a box; far apart boxes are drawn as separate pieces.
  std::vector<std::array<double, 4>> boxes;
  // Pixels apart that still make one piece.
  constexpr int near = 16;
  auto box_done = [&] {
    if (x1 > x0 && y1 > y0) {
      // Neighbouring triangles (a moving part's cells) grow the last box instead of adding
      // one each: the pieces are joined below by pairs, which must stay a short list.
      auto* b = boxes.empty() ? nullptr : &boxes.back();
      if (b && x0 < (*b)[2] + near && (*b)[0] < x1 + near && y0 < (*b)[3] + near &&
          (*b)[1] < y1 + near) {
        *b = {std::min((*b)[0], x0), std::min((*b)[1], y0), std::max((*b)[2], x1),
              std::max((*b)[3], y1)};
      } else {
        boxes.push_back({x0, y0, x1, y1});
      }
    }
    x0 = w;
    y0 = h;
    x1 = y1 = 0;
  };
  auto extend_vertex = [&](const gl_op& op, const gpu_vertex& v) {
    const auto& m = op.matrix;
    const double px = (m[0] * v.x + m[4] * v.y + m[12] + 1.0) * 0.5 * w;
    const double py = (m[1] * v.x + m[5] * v.y + m[13] + 1.0) * 0.5 * h;
    x0 = std::min(x0, px);
    y0 = std::min(y0, py);
    x1 = std::max(x1, px);
    y1 = std::max(y1, py);
  };
  auto extend = [&](const gl_op& op, const std::vector<gpu_vertex>& verts) {
    for (std::uint32_t i = 0; i < op.vertex_count; ++i)
      extend_vertex(op, verts[op.first_vertex + i]);
    box_done();
  };
  auto bytes_equal = [&](std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
    return a1 - a0 == b1 - b0 &&
           std::equal(look.begin() + a0, look.begin() + a1, last_look.begin() + b0);
  };
  // Ops that stand for each other in the two frames: same kind, target, shader and texture.
  auto counterpart = [](const gl_op& a, const gl_op& b) {
    return a.what == b.what && a.surface == b.surface && a.shader == b.shader && a.tex == b.tex;
  };
  // The window image's operations are always all sent again (unscissored), so only the rest
  // is compared: a transition fading over a still game image redraws none of it.
  auto on_window = [this](const gl_op& op) {
    return op.what == gl_op::kind::copy_to_window ||
           (op.what != gl_op::kind::uniform && op.surface == window_surface);
  };
  std::vector<std::size_t> at_now, at_last;  // the compared ops of each frame
  for (std::size_t k = 0; k < ops.size(); ++k)
    if (!on_window(ops[k])) at_now.push_back(k);
  for (std::size_t k = 0; k < last_ops.size(); ++k)
    if (!on_window(last_ops[k])) at_last.push_back(k);
  const std::size_t n = at_now.size(), n_last = at_last.size();
  auto now = [&](std::size_t k) -> const gl_op& { return ops[at_now[k]]; };
  auto last = [&](std::size_t k) -> const gl_op& { return last_ops[at_last[k]]; };
  change_op = ops.size();
  change_index = 0;
  auto changed_at = [&](std::size_t op, std::uint32_t index) {
    if (op < change_op || (op == change_op && index < change_index)) {
      change_op = op;
      change_index = index;
    }
  };
  std::size_t front = 0;
  while (front < n && front < n_last && counterpart(now(front), last(front))) ++front;
  std::size_t back = 0;
  while (back < n - front && back < n_last - front &&
         counterpart(now(n - 1 - back), last(n_last - 1 - back)))
    ++back;
  // Shaders whose uniforms differ from here on: their later draws differ too.
  std::vector<int> changed_shaders;
  auto uniforms_changed = [&](int shader) {
    return std::find(changed_shaders.begin(), changed_shaders.end(), shader) !=
           changed_shaders.end();
  };
  // An op of one frame without a counterpart in the other; false: draw everything.
  auto unmatched = [&](const gl_op& op, const std::vector<gpu_vertex>& verts) {
    switch (op.what) {
      case gl_op::kind::uniform:
        changed_shaders.push_back(op.shader);
        return true;
      case gl_op::kind::clear:
        return false;
      case gl_op::kind::copy_to_window:
        return true;
      case gl_op::kind::draw:
        if (op.surface != app_surface) return false;
        extend(op, verts);
        return true;
    }
    return false;
  };
  // A pair of counterparts (a at position `at` of this frame); false: draw everything.
  auto matched = [&](std::size_t at, const gl_op& a, const gl_op& b) {
    const bool same = bytes_equal(a.look_begin, a.look_end, b.look_begin, b.look_end);
    if (!same) changed_at(at, 0);
    switch (a.what) {
      case gl_op::kind::uniform:
        if (!same) {
          changed_shaders.push_back(a.shader);
          changed_shaders.push_back(b.shader);
        }
        return true;
      case gl_op::kind::clear:
        return same;
      case gl_op::kind::copy_to_window:
        return true;
      case gl_op::kind::draw:
        break;
    }
    const bool shader_changed = uniforms_changed(a.shader) || uniforms_changed(b.shader);
    if (same && !shader_changed) return true;
    if (shader_changed) changed_at(at, 0);
    // Only draws on the game image are limited to a rectangle.
    if (a.surface != app_surface || b.surface != app_surface) return false;
    const bool same_setting =
        bytes_equal(a.look_begin, a.look_geometry, b.look_begin, b.look_geometry);
    if (shader_changed || !same_setting || a.vertex_count != b.vertex_count ||
        a.index_count != b.index_count) {
      extend(a, op_verts);
      extend(b, last_op_verts);
      return true;
    }
    // Drawn the same way with as many triangles: only the triangles that differ count (a
    // figure's moving parts, one region of a picture).
    const gpu_vertex* va = op_verts.data() + a.first_vertex;
    const gpu_vertex* vb = last_op_verts.data() + b.first_vertex;
    const std::uint32_t* ia = op_indices.data() + a.first_index;
    const std::uint32_t* ib = last_op_indices.data() + b.first_index;
    auto vertex_differs = [&](std::uint32_t i) {
      return std::memcmp(&va[i], &vb[i], sizeof(gpu_vertex)) != 0;
    };
    bool first = true;
    for (std::uint32_t t = 0; t + 2 < a.index_count; t += 3) {
      bool differs = false;
      for (std::uint32_t k = 0; k < 3 && !differs; ++k)
        differs =
            ia[t + k] != ib[t + k] || ia[t + k] >= a.vertex_count || vertex_differs(ia[t + k]);
      if (!differs) continue;
      if (first) {
        // Marked from the op's start above; the triangles before this one are alike.
        if (change_op == at && change_index == 0 && !shader_changed) change_index = t;
        first = false;
      }
      for (std::uint32_t k = 0; k < 3; ++k) {
        if (ia[t + k] < a.vertex_count) extend_vertex(a, va[ia[t + k]]);
        if (ib[t + k] < b.vertex_count) extend_vertex(b, vb[ib[t + k]]);
      }
      box_done();
    }
    return true;
  };
  for (std::size_t i = 0; i < front; ++i)
    if (!matched(at_now[i], now(i), last(i))) return false;
  if (front < n - back || front < n_last - back)
    changed_at(front < n ? at_now[front] : ops.size(), 0);
  // Between the matched front and back nothing is paired: the old and the new ops there are
  // in the rectangle. The uniform writes among them change their shaders for the back.
  for (std::size_t i = front; i < n - back; ++i)
    if (!unmatched(now(i), op_verts)) return false;
  for (std::size_t i = front; i < n_last - back; ++i)
    if (!unmatched(last(i), last_op_verts)) return false;
  for (std::size_t k = back; k-- > 0;)
    if (!matched(at_now[n - 1 - k], now(n - 1 - k), last(n_last - 1 - k))) return false;
  box_done();
  // A pixel is drawn when its centre is inside a triangle: one pixel of margin is plenty.
  std::vector<std::array<int, 4>> px;  // x0, y0, x1, y1
  for (const auto& b : boxes) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(b[0])) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(b[1])) - 1);
    const int ix1 = std::min(static_cast<int>(w), static_cast<int>(std::ceil(b[2])) + 1);
    const int iy1 = std::min(static_cast<int>(h), static_cast<int>(std::ceil(b[3])) + 1);
    if (ix1 > ix0 && iy1 > iy0) px.push_back({ix0, iy0, ix1, iy1});
  }
  // Nothing on the game image changed: it is kept whole.
  if (px.empty()) {
    pieces.clear();
    rect = {0, 0, 0, 0};
    return true;
  }
  // Boxes that touch (or nearly) become one; at most four pieces, which never overlap, so no
  // pixel is drawn twice.
  auto joined = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
    return std::array<int, 4>{std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]),
                              std::max(a[3], b[3])};
  };
  auto area = [](const std::array<int, 4>& a) {
    return static_cast<long long>(a[2] - a[0]) * (a[3] - a[1]);
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < px.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < px.size() && !merged; ++j) {
        const auto& a = px[i];
        const auto& b = px[j];
        const bool close = a[0] < b[2] + near && b[0] < a[2] + near && a[1] < b[3] + near &&
                           b[1] < a[3] + near;
        if (close || px.size() > 4) {
          if (!close) {
            // Too many pieces: join the pair that grows least.
            long long best = -1;
            std::size_t bi = 0, bj = 1;
            for (std::size_t p = 0; p < px.size(); ++p)
              for (std::size_t q = p + 1; q < px.size(); ++q) {
                const long long grow = area(joined(px[p], px[q])) - area(px[p]) - area(px[q]);
                if (best < 0 || grow < best) {
                  best = grow;
                  bi = p;
                  bj = q;
                }
              }
            px[bi] = joined(px[bi], px[bj]);
            px.erase(px.begin() + static_cast<std::ptrdiff_t>(bj));
          } else {
            px[i] = joined(a, b);
            px.erase(px.begin() + static_cast<std::ptrdiff_t>(j));
          }
          merged = true;
        }
      }
    }
  }
  pieces.clear();
  std::array<int, 4> all = px.front();
  for (const auto& p : px) {
    pieces.push_back({p[0], p[1], p[2] - p[0], p[3] - p[1]});
    all = joined(all, p);
  }
  rect = {all[0], all[1], all[2] - all[0], all[3] - all[1]};
  return true;
}

void renderer::impl::sync() {
  if (null_gl) return;
  flush();
  if (in_frame) frame_forced = true;
  run_ops();
}

void renderer::impl::run_ops() {
  GLuint bound_fbo = ~0u;
  int program = -2;
  int blend_now = -1;
  int scissored = -1;
  auto scissor_for = [&](int surf) {
    const int want = scissor_on && surf == app_surface ? 1 : 0;
    if (want == scissored) return;
    scissored = want;
    if (want) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  };
  // A kept game image: its draws and clears would all be cut away.
  const bool app_kept = scissor_on && (scissor[2] <= 0 || scissor[3] <= 0);
  const std::size_t end = ops.size();
  const std::size_t skip_to = std::max(ops_done, run_from);
  for (std::size_t i = ops_done; i < end; ++i) {
    const gl_op& op = ops[i];
    if (app_kept && op.surface == app_surface &&
        (op.what == gl_op::kind::draw || op.what == gl_op::kind::clear)) {
      continue;
    }
    // Already in the game image (the prefix picture): only the uniform state is needed.
    if (i < skip_to && op.what != gl_op::kind::uniform) continue;
    if (capture && i == change_op && change_index == 0) {
      scissor_for(no_surface);
      take_prefix();
      bound_fbo = ~0u;
    }
    auto bind = [&](int surf) {
      const surface_data* t = surface(surf);
      if (!t) return false;
      if (t->fbo.get() != bound_fbo) {
        bound_fbo = t->fbo.get();
        glBindFramebuffer(GL_FRAMEBUFFER, bound_fbo);
        glViewport(0, 0, t->tex->width, t->tex->height);
      }
      return true;
    };
    switch (op.what) {
      case gl_op::kind::clear:
        if (!bind(op.surface)) break;
        scissor_for(op.surface);
        glClearColor(op.colour[0], op.colour[1], op.colour[2], op.colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        break;
      case gl_op::kind::uniform:
        if (shader_data* sh = shader(op.shader)) {
          if (program != op.shader) {
            glUseProgram(sh->program.get());
            program = op.shader;
          }
          if (op.location == sh->u_matrix) sh->gl_matrix_set = false;
          write_uniform_op(op);
        }
        break;
      case gl_op::kind::copy_to_window: {
        const surface_data* app = surface(app_surface);
        const surface_data* win = surface(window_surface);
        if (!app || !win) break;
        const int w = win->tex->width, h = win->tex->height;
        scissor_for(window_surface);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, app->fbo.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, win->fbo.get());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        bound_fbo = ~0u;
        break;
      }
      case gl_op::kind::draw: {
        shader_data* sh = shader(op.shader);
        if (!sh || !bind(op.surface)) break;
        scissor_for(op.surface);
        if (program != op.shader) {
          glUseProgram(sh->program.get());
          program = op.shader;
        }
        if (sh->u_matrix >= 0 && (!sh->gl_matrix_set || sh->gl_matrix != op.matrix)) {
          glUniformMatrix4fv(sh->u_matrix, 1, GL_FALSE, op.matrix.data());
          sh->gl_matrix = op.matrix;
          sh->gl_matrix_set = true;
        }
        for (const auto& [unit, tex] : op.samplers) {
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
          glBindTexture(GL_TEXTURE_2D, tex ? tex->tex.get() : 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, op.tex ? op.tex->tex.get() : 0);
        if (blend_now != static_cast<int>(op.blend)) {
          apply_blend_gl(op.blend);
          blend_now = static_cast<int>(op.blend);
        }
        glBindVertexArray(vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(op.vertex_count * sizeof(gpu_vertex)),
                     op_verts.data() + op.first_vertex, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(op.index_count * sizeof(std::uint32_t)),
                     op_indices.data() + op.first_index, GL_STREAM_DRAW);
        auto draw_indices = [&](std::uint32_t from, std::uint32_t to) {
          if (to <= from) return;
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(to - from), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(std::uintptr_t(from) * sizeof(std::uint32_t)));
        };
        std::uint32_t from = i == skip_to ? std::min(run_from_index, op.index_count) : 0;
        if (capture && i == change_op && change_index > 0) {
          // The picture is taken between this draw's first triangles and the rest.
          draw_indices(0, std::min(change_index, op.index_count));
          take_prefix();
          // Taking it binds a framebuffer and maybe a new texture: this draw's come back.
          glBindFramebuffer(GL_FRAMEBUFFER, bound_fbo);
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, op.tex ? op.tex->tex.get() : 0);
          from = std::min(change_index, op.index_count);
        }
        draw_indices(from, op.index_count);
        break;
      }
    }
  }
  if (scissored == 1) glDisable(GL_SCISSOR_TEST);
  ops_done = end;
  if (!in_frame) {
    ops.clear();
    ops_done = 0;
    op_verts.clear();
    op_indices.clear();
    op_values.clear();
  }
}

// ---------------------------------------------------------------------------------------
// The frame

void renderer::begin_draw() {
  impl& m = *p_;
  m.flush();
  m.released.clear();
  m.targets.clear();
  m.in_frame = !m.null_gl;
  m.frame_forced = m.redraw_always || !m.have_last;
  m.swapped_this_frame = false;
  m.look.clear();
  m.cleared_in_frame.clear();
  surface_data* app = m.surface(m.app_surface);
  surface_data* win = m.surface(m.window_surface);
  if (m.window_is_game_image && app && win) {
    m.swapped_this_frame = true;
    // Last frame's picture moves to the window image and the game image takes the window's
    // old storage, which the clear below overwrites: no copy either way.
    m.window_is_game_image = false;
    std::swap(app->tex->tex, win->tex->tex);
    std::swap(app->fbo, win->fbo);
    std::swap(app->only_cleared, win->only_cleared);
    std::swap(app->cleared_to, win->cleared_to);
    for (texture_obj* t : {app->tex.get(), win->tex.get()}) {
      if (m.null_gl) break;
      glBindTexture(GL_TEXTURE_2D, t->tex.get());
      const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
  }
  m.window_is_game_image = false;
  if (!app) {
    m.log_once("no-app", "the game image is gone; recreating it");
    m.app_surface = surface_create(m.port_w, m.port_h);
  } else if (app->tex->width != m.port_w || app->tex->height != m.port_h) {
    surface_resize(m.app_surface, m.port_w, m.port_h);
  }
  m.push_target_state(m.app_surface, m.camera);
  clear(m.clear_colour, m.clear_alpha);
}

void renderer::begin_gui() {
  impl& m = *p_;
  m.flush();
  m.targets.clear();
  m.push_target_state(m.app_surface, view_rect{0, 0, double(m.port_w), double(m.port_h)});
}

void renderer::compose() {
  impl& m = *p_;
  m.flush();
  m.targets.clear();
  int w = 0, h = 0;
  m.drawable_size(w, h);
  w = std::max(1, w);
  h = std::max(1, h);
  if (!surface_exists(m.window_surface)) {
    m.window_surface = surface_create(w, h);
  } else if (surface_width(m.window_surface) != w || surface_height(m.window_surface) != h) {
    surface_resize(m.window_surface, w, h);
  }
  int ww = 0, wh = 0;
  m.window_size(ww, wh);
  // Drawing is in window pixels; a high-density drawable only scales them.
  m.push_target_state(m.window_surface,
                      view_rect{0, 0, double(std::max(1, ww)), double(std::max(1, wh))});
  const bool plain = m.auto_present || !m.composer;
  if (plain && ww == w && wh == h && surface_width(m.app_surface) == w &&
      surface_height(m.app_surface) == h) {
    m.window_is_game_image = true;
    return;
  }
  const blend_mode saved_blend = m.blend;
  const int saved_shader = m.current_shader;
  clear(c_black, 1);
  if (plain) {
    double dx = 0, dy = 0;
    compose_offset(dx, dy);
    set_blend(blend_mode::off);
    shader_reset();
    draw_surface_ext(m.app_surface, dx, dy, 1, 1, c_white, 1);
  } else {
    m.composer();
  }
  m.flush();
  if (m.blend != saved_blend) set_blend(saved_blend);
  if (m.current_shader != saved_shader && shader_exists(saved_shader)) shader_set(saved_shader);
}

void renderer::present() {
  impl& m = *p_;
  m.flush();
  if (!m.null_gl) {
    // Still in the frame while its operations are sent, so that they are kept for the next.
    const bool was_in_frame = m.in_frame;
    if (m.plat->take_redraw_request()) m.frame_forced = true;
    const bool same = was_in_frame && !m.frame_forced && m.look == m.last_look;
    // A frame shown a short while ago comes back: its picture is copied in.
    std::size_t hash = 0;
    remembered_frame* recalled = nullptr;
    if (was_in_frame && !same) {
      hash = std::hash<std::string_view>{}(
          std::string_view(reinterpret_cast<const char*>(m.look.data()), m.look.size()));
      if (!m.frame_forced && m.memorable()) recalled = m.recall(hash);
    }
    // Only some draws on the game image changed: the rest of it is still last frame's.
    bool partial = was_in_frame && !same && !recalled && m.changed_rect(m.scissor);
    // Only the window image's own work changed (a fade over a still screen).
    const bool kept_whole = partial && (m.scissor[2] <= 0 || m.scissor[3] <= 0);
    // The rectangle starts from the prefix picture when the frame begins as it did; where it
    // first changes is the place for a new one (taken while drawing the whole frame).
    bool from_prefix = false;
    if (m.prefix.wait > 0) --m.prefix.wait;
    if (m.prefix.w != 0 && ++m.prefix.idle > 300) m.drop_prefix();
    if (partial) {
      const bool again = m.same_change > 0 && m.change_op == m.last_change_op &&
                         m.change_index == m.last_change_index;
      m.same_change = again ? m.same_change + 1 : 1;
      m.last_change_op = m.change_op;
      m.last_change_index = m.change_index;
    } else {
      m.same_change = 0;
    }
    // Where the game image changes, even when all of it is drawn for a prefix picture.
    const bool changed_in_rect = partial;
    if (partial && !kept_whole) {
      if (m.prefix_fits()) {
        from_prefix = true;
      } else {
        if (m.prefix.w != 0) m.drop_prefix();
        if (m.prefix_worth()) {
          m.capture = true;
          partial = false;
        }
      }
    }
    if (same || partial || recalled) {
      // GL still holds the last image; undo the frame's swap of the game image and the
      // window image, which only drawing all of it needed.
      if (m.swapped_this_frame) {
        surface_data* app = m.surface(m.app_surface);
        surface_data* win = m.surface(m.window_surface);
        if (app && win) {
          // The game image's bookkeeping is this frame's, which is drawn or kept; the
          // window image's old storage holds nothing known.
          std::swap(app->tex->tex, win->tex->tex);
          std::swap(app->fbo, win->fbo);
          win->only_cleared = false;
          for (texture_obj* t : {app->tex.get(), win->tex.get()}) {
            glBindTexture(GL_TEXTURE_2D, t->tex.get());
            const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
          }
        }
      }
    }
    if (same) {
      ++m.memory.still;
      m.stats.redrawn = false;
    } else {
      // A recalled picture is in use (and renews the time left).
      if (!recalled && m.memory.keep_for > 0 && --m.memory.keep_for == 0) m.forget();
      // The game image still holds the still picture only when this frame draws over it.
      if (partial && !kept_whole && !m.frame_forced && m.memorable()) m.remember_still();
      m.memory.still = 0;
      // What changed in the window since the last frame shown, when only part of it did.
      std::array<int, 4> changed{};
      if (recalled) {
        changed = m.restore(*recalled);
        m.stats.remembered = true;
        m.stats.redrawn_pixels = 0;
      } else {
        if (partial) changed = m.scissor;
        if (from_prefix) {
          m.run_from = m.prefix.op;
          m.run_from_index = m.prefix.index;
          ++m.prefix.uses;
          m.prefix.idle = 0;
        }
        if (kept_whole) {
          // The game image's draws are all cut away; the window image's work runs.
          m.scissor_on = true;
          m.run_ops();
          m.scissor_on = false;
          m.stats.redrawn_pixels = 0;
        } else if (partial) {
          // Each piece on its own: the frame's operations once per piece, cut to it.
          const std::array<int, 4> around = m.scissor;
          int pixels = 0;
          for (const auto& piece : m.pieces) {
            m.scissor = piece;
            pixels += piece[2] * piece[3];
            if (from_prefix)
              if (const surface_data* app = m.surface(m.app_surface))
                blit_rect(m.prefix.fbo.get(), app->fbo.get(), piece, piece[0], piece[1]);
            m.ops_done = 0;
            m.scissor_on = true;
            m.run_ops();
            m.scissor_on = false;
          }
          m.scissor = around;
          m.stats.redrawn_pixels = pixels;
        } else {
          m.run_ops();
        }
        m.run_from = 0;
        m.run_from_index = 0;
        m.capture = false;
        if (!partial) m.stats.redrawn_pixels = m.port_w * m.port_h;
      }
      if (was_in_frame) {
        m.remember(hash, changed_in_rect, m.scissor, recalled, !m.frame_forced);
        m.last_look.swap(m.look);
        m.last_ops.swap(m.ops);
        m.last_op_verts.swap(m.op_verts);
        m.last_op_indices.swap(m.op_indices);
        m.have_last = true;
      }
      const surface_data* win =
          m.surface(m.window_is_game_image ? m.app_surface : m.window_surface);
      bool shown = false;
      if (win && m.plat->shows_window()) {
        const unsigned target = m.plat->window_framebuffer();
        int w = win->tex->width, h = win->tex->height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, win->fbo.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        // The window's rows run bottom-up; the surface keeps the top row first.
        if (changed[2] > 0 && changed[3] > 0 && m.window_is_game_image && !m.frame_forced &&
            m.window_shown_w == w && m.window_shown_h == h) {
          shown = true;
          for (const auto& [cx, cy, cw, ch] :
               partial ? m.pieces : std::vector<std::array<int, 4>>{changed}) {
            glBlitFramebuffer(cx, cy, cx + cw, cy + ch, cx, h - cy, cx + cw, h - cy - ch,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            shown = shown && m.plat->show_rect(cx, h - cy - ch, cw, ch);
          }
        }
        if (shown) {
          glBindFramebuffer(GL_FRAMEBUFFER, target);
        } else {
          m.show_in_window(*win);
          // A composed window image (a fade) stays on screen around the rectangles that a
          // later frame would send alone: that frame must send all of it.
          m.window_shown_w = m.window_is_game_image ? w : 0;
          m.window_shown_h = m.window_is_game_image ? h : 0;
        }
      }
      if (!shown) m.plat->swap_buffers();
    }
    m.in_frame = false;
    m.ops.clear();
    m.ops_done = 0;
    m.op_verts.clear();
    m.op_indices.clear();
    m.op_values.clear();
    m.look.clear();
  }
  m.targets.clear();
  m.last_stats = m.stats;
  m.stats = {};
}

void renderer::set_redraw_always(bool on) {
  p_->redraw_always = on;
}

void renderer::flush() { p_->flush(); }
const frame_stats& renderer::last_frame_stats() const { return p_->last_stats; }
const frame_stats& renderer::stats() const { return p_->stats; }

// ---------------------------------------------------------------------------------------
// Camera, port, window

void renderer::set_camera(const view_rect& view) {
  impl& m = *p_;
  m.camera = view;
  if (!m.targets.empty() && m.targets.size() == 1 && m.targets.back().surface == m.app_surface) {
    m.flush();
    m.targets.back().view = view;
    m.bind_target(m.targets.back());
  }
}
const view_rect& renderer::camera() const { return p_->camera; }

void renderer::set_port(int width, int height) {
  impl& m = *p_;
  if (width < 1 || height < 1) return;
  m.port_w = width;
  m.port_h = height;
}
int renderer::port_width() const { return p_->port_w; }
int renderer::port_height() const { return p_->port_h; }
int renderer::application_surface() const { return p_->app_surface; }
void renderer::window_size(int& width, int& height) const { p_->window_size(width, height); }

void renderer::compose_offset(double& dx, double& dy) const {
  int w = 0, h = 0;
  p_->window_size(w, h);
  dx = (w - p_->port_w) / 2.0;
  dy = (h - p_->port_h) / 2.0;
}

void renderer::set_auto_present(bool on) { p_->auto_present = on; }
bool renderer::auto_present() const { return p_->auto_present; }
void renderer::set_composer(std::function<void()> composer) { p_->composer = std::move(composer); }
void renderer::set_clear_colour(std::uint32_t colour, double alpha) {
  p_->clear_colour = colour;
  p_->clear_alpha = alpha;
}

void renderer::set_projection(const view_rect& view) {
  impl& m = *p_;
  if (m.targets.empty()) return;
  m.flush();
  m.targets.back().view = view;
  m.bind_target(m.targets.back());
}

// ---------------------------------------------------------------------------------------
// Blending

void renderer::set_blend(blend_mode mode) {
  impl& m = *p_;
  if (mode == m.blend) return;
  m.flush();
  m.blend = mode;
  m.apply_blend();
}
blend_mode renderer::blend() const { return p_->blend; }

}  // namespace px::gfx
