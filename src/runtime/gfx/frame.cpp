// The frame: begin_draw to present, and what of it is sent (nothing, rectangles, or all).
#include <algorithm>
#include <string_view>

#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/platform/platform.hpp"

namespace px::gfx {

void renderer::begin_draw() {
  impl& m = *p_;
  m.flush();
  m.released.clear();
  m.targets.clear();
  m.in_frame = true;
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
    for (texture_obj* t : {app->tex.get(), win->tex.get()}) m.dev->apply_wrap(*t);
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
  // Still in the frame while its operations are sent, so that they are kept for the next.
  const bool was_in_frame = m.in_frame;
  if (m.dev->take_redraw_request()) m.frame_forced = true;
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
        for (texture_obj* t : {app->tex.get(), win->tex.get()}) m.dev->apply_wrap(*t);
      }
      m.swapped_this_frame = false;
    }
  }
  if (same) {
    ++m.memory.still;
    m.stats.redrawn = false;
    if (m.memory.still > 1) m.warm_up_step();
  } else {
    // Drawing starts from the picture shown.
    if (!recalled) m.settle();
    // A recalled picture is in use (and renews the time left).
    if (!recalled && m.memory.keep_for > 0 && --m.memory.keep_for == 0) m.forget();
    // The game image still holds the still picture only when this frame draws over it.
    if (partial && !kept_whole && !m.frame_forced && m.memorable()) m.remember_still();
    m.memory.still = 0;
    // What changed in the window since the last frame shown, when only part of it did.
    std::array<int, 4> changed{};
    const std::array<int, 4> differed = m.memory.differs;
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
              m.dev->blit(m.prefix.fbo, app->fbo, piece, piece[0], piece[1]);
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
      // A drawn frame is in the game image itself.
      if (!recalled) m.memory.gl_differs = m.memory.differs;
      m.last_look.swap(m.look);
      m.last_ops.swap(m.ops);
      m.last_op_verts.swap(m.op_verts);
      m.last_op_indices.swap(m.op_indices);
      m.have_last = true;
    }
    const surface_data* win = m.surface(m.window_is_game_image ? m.app_surface : m.window_surface);
    bool shown = false;
    if (win && m.dev->shows_window()) {
      const int w = win->tex->width, h = win->tex->height;
      if (changed[2] > 0 && changed[3] > 0 && m.window_is_game_image && !m.frame_forced &&
          m.window_shown_w == w && m.window_shown_h == h) {
        const auto rects = partial ? m.pieces : std::vector<std::array<int, 4>>{changed};
        // A picture the window system keeps is copied there, with nothing read back.
        int ww = 0, wh = 0;
        m.drawable_size(ww, wh);
        shown = recalled ? m.show_recalled(*recalled, differed, wh - h)
                         : partial && m.show_kept(rects, wh - h);
        if (!shown) {
          m.settle();
          shown = m.dev->show_rects(*win, rects);
          for (const auto& r : rects) m.stats.read_back_pixels += r[2] * r[3];
        }
      }
      if (!shown) {
        m.settle();
        m.show_in_window(*win);
        // A composed window image (a fade) stays on screen around the rectangles that a
        // later frame would send alone: that frame must send all of it.
        m.window_shown_w = m.window_is_game_image ? w : 0;
        m.window_shown_h = m.window_is_game_image ? h : 0;
      }
    }
    if (!shown) m.dev->swap_buffers();
  }
  m.in_frame = false;
  m.ops.clear();
  m.ops_done = 0;
  m.op_verts.clear();
  m.op_indices.clear();
  m.op_values.clear();
  m.look.clear();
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

}  // namespace px::gfx
