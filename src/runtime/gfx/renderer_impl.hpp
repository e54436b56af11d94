#pragma once
// Inside of the renderer, shared by its source files. Not for users of the renderer.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/gfx/backend.hpp"
#include "runtime/gfx/gl_objects.hpp"
#include "runtime/gfx/picture_prefetch.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px::gfx {

std::uint64_t next_texture_serial();

// A texture together with its size. Sprites and surfaces both draw through one.
struct texture_obj {
  gl_texture tex;
  int width = 0, height = 0;
  bool repeat = false;
  rgba_image pixels;  // a sprite's picture on the null back end (no GL to read it from)
  // Who it is and how often its content or sampling changed outside a recorded frame: a
  // frame that samples it is the same as the last only when both are.
  std::uint64_t serial = next_texture_serial();
  std::uint64_t version = 0;
};

struct sprite_data {
  bool used = false;
  std::shared_ptr<texture_obj> tex;  // frames side by side, in rows when one row is too wide
  int frame_w = 0, frame_h = 0, frames = 0;
  int columns = 1;  // frames per row of the texture
  double xorigin = 0, yorigin = 0, speed = 1;
  // One bit per pixel of the texture, set where it shows (the exact mask): a byte each would
  // hold megabytes for the large pictures.
  std::vector<std::uint64_t> opaque;
  rect bbox;
  // Per frame, for large mostly transparent pictures (a frame around a window): the runs of
  // 16-pixel cells that show something, as (row, first column, end column); empty when the
  // whole quad is drawn. Worked out at the frame's first draw.
  std::vector<std::optional<std::vector<std::uint16_t>>> shown_runs;
  std::unique_ptr<custom_sprite> custom;
  // A picture read from a file (sprite_add): the file as it was read, to know it again.
  std::string file;
  // The largest scale it is drawn at on the game image's view, and a larger one for a while
  // (sprite_raise); 0: no limit, the texture is the file's size.
  double largest = 0, raised = 0;
  std::uintmax_t file_size = 0;
  std::filesystem::file_time_type file_time{};

  // Whether pixel (px, py) of frame `frame` (in range) shows, by the exact mask.
  bool shows(int frame, int px, int py) const {
    const std::size_t stride =
        static_cast<std::size_t>(frame_w) * static_cast<std::size_t>(columns);
    const int fx = (frame % columns) * frame_w, fy = (frame / columns) * frame_h;
    const std::size_t i =
        static_cast<std::size_t>(fy + py) * stride + static_cast<std::size_t>(fx + px);
    return i >> 6 < opaque.size() && (opaque[i >> 6] >> (i & 63) & 1) != 0;
  }
};

struct surface_data {
  bool used = false;
  std::shared_ptr<texture_obj> tex;
  gl_framebuffer fbo;
  // Set while the surface holds nothing but a clear to this colour: clearing it to the same
  // colour again (an empty screen, frame after frame) has nothing to do.
  bool only_cleared = false;
  std::array<float, 4> cleared_to{};
};

struct uniform_info {
  GLint location = -1;
  GLenum type = 0;
  GLint size = 0;  // array length
};

struct shader_data {
  bool used = false;
  std::string name;
  gl_program program;
  GLint u_matrix = -1, u_texture = -1;
  std::unordered_map<std::string, uniform_info> by_name;
  std::unordered_map<GLint, uniform_info> by_location;
  // Samplers other than u_texture: unit -> texture.
  std::unordered_map<std::string, int> sampler_units;
  std::vector<std::pair<int, std::shared_ptr<texture_obj>>> bound;
  // Uniform writes made outside a recorded frame (they change what its draws show).
  std::uint64_t outside_writes = 0;
  // The projection last uploaded to GL (replay side).
  std::array<float, 16> gl_matrix{};
  bool gl_matrix_set = false;
};

struct gpu_vertex {
  float x, y, u, v;
  std::uint8_t r, g, b, a;
  std::array<float, mesh_vertex_data> data;  // a_data0..a_data2
};

// One operation of the back end. Inside a frame (begin_draw to present) they are kept, and sent
// only when the frame differs from the last one shown; outside they run at once.
struct gl_op {
  enum class kind : std::uint8_t { draw, clear, uniform, copy_to_window };
  kind what = kind::draw;
  int surface = -1;  // draw, clear: the target
  int shader = -1;   // draw, uniform
  blend_mode blend = blend_mode::normal;
  std::array<float, 16> matrix{};
  std::shared_ptr<texture_obj> tex;
  std::vector<std::pair<int, std::shared_ptr<texture_obj>>> samplers;
  std::uint32_t first_vertex = 0, vertex_count = 0, first_index = 0, index_count = 0;
  std::array<float, 4> colour{};
  GLint location = -1;
  GLenum type = 0;
  int count = 0;
  std::uint32_t first_value = 0;
  std::uint32_t look_begin = 0, look_end = 0;  // its bytes of the frame's look
  std::uint32_t look_geometry = 0;  // where a draw's vertices and indices begin in them
};

// A picture the window system keeps (platform::keep_picture); freed with it.
struct server_picture {
  platform* plat = nullptr;
  std::uint64_t id = 0;  // 0: none
  server_picture() = default;
  server_picture(server_picture&& o) noexcept : plat(o.plat), id(std::exchange(o.id, 0)) {}
  server_picture& operator=(server_picture&& o) noexcept;
  server_picture(const server_picture&) = delete;
  server_picture& operator=(const server_picture&) = delete;
  ~server_picture() { reset(); }
  void reset();
};

// Pictures of recent frames, kept while looks come back (the pulses of a blink): a frame that
// looks like one of them is copied back instead of drawn. `base` is one whole game image; each
// remembered frame holds only the rectangle in which it differs from the base.
struct remembered_frame {
  std::size_t hash = 0;
  std::vector<std::uint8_t> look;
  std::array<int, 4> rect{};  // x, y, w, h on the game image (GL rows); w 0: the base itself
  gl_texture tex;
  gl_framebuffer fbo;
  // The same rectangle, kept by the window system. A picture it holds exactly (every pixel
  // opaque) has no texture: the game image takes it back from there when it must.
  server_picture shown;
  std::uint64_t used = 0;
  std::uint64_t serial = 0;
};

struct frame_memory {
  gl_texture base_tex;
  gl_framebuffer base_fbo;
  int base_w = 0, base_h = 0;  // 0: no base
  server_picture base_shown;
  bool kept_shown = false;  // the frame just remembered has its rectangle in the server
  // The recalled frame the window shows and the game image does not yet (0: none): it is
  // put back only when something draws or reads the game image.
  std::uint64_t behind = 0;
  std::array<int, 4> gl_differs{};  // where the game image itself differs from the base
  std::uint64_t serials = 0;
  std::array<int, 4> differs{};  // where the game image differs from the base (w 0: nowhere)
  std::vector<remembered_frame> frames;
  std::array<std::size_t, 64> recent{};  // looks of the last frames drawn
  std::size_t recent_next = 0;
  int keep_for = 0;  // drawn frames left in which drawn frames are remembered
  int still = 0;     // frames kept as they were since the last one drawn
  std::uint64_t clock = 0;
};

// The game image as it stands after the first operations of a frame (the still background
// under a figure that moves): a frame that begins with the same operations starts its
// rectangle from this picture instead of drawing them again.
struct prefix_picture {
  gl_texture tex;
  gl_framebuffer fbo;
  int w = 0, h = 0;           // 0: none
  std::size_t op = 0;         // the operations before this one are in the picture,
  std::uint32_t index = 0;    // and these first indices of it (a draw)
  std::vector<std::uint8_t> look_before;  // the look of the operations before `op`
  std::vector<std::uint8_t> setting;      // op's look before its geometry (a draw)
  std::vector<std::uint32_t> indices;     // its first `index` indices
  std::vector<gpu_vertex> vertices;       // its vertices
  int uses = 0, idle = 0;
  int wait = 0;  // frames before another picture may be taken
};

struct target_state {
  int surface = no_surface;  // no_surface = the window image
  view_rect view;            // drawing space shown on the whole target
};

struct renderer::impl {
  platform* plat = nullptr;  // the window system (null on the null back end)
  std::string shader_dir;
  // GL, or nothing (create_null): everything that meets pixels goes through it.
  std::unique_ptr<backend> dev;
  int max_texture_size = 0;  // read once

  std::vector<sprite_data> sprites;
  std::vector<surface_data> surfaces;
  std::vector<shader_data> shaders;
  std::unordered_map<std::string, int> shader_by_name;
  std::unordered_set<std::string> logged;  // one log line per misuse

  int placeholder = no_sprite;
  int white_sprite = no_sprite;
  int font_sprite = no_sprite;
  int font_cell_w = 0, font_cell_h = 0;
  bool font_tried = false;

  int default_shader = no_shader;
  int present_shader = no_shader;  // built-in, for show_in_window
  bool present_tried = false;
  int current_shader = no_shader;
  blend_mode blend = blend_mode::normal;

  // The game image and the window image (both surfaces, top row first like every surface).
  int app_surface = no_surface;
  int window_surface = no_surface;
  view_rect camera{0, 0, 1024, 575};
  int port_w = 1024, port_h = 575;
  bool auto_present = true;
  std::function<void()> composer;
  std::uint32_t clear_colour = 0;
  double clear_alpha = 1;
  // The plain composition of a game image as large as the window is an exact copy: it is
  // left undone while the window image equals the game image, and made only when something
  // draws into either before the next frame begins (which then swaps the two instead).
  bool window_is_game_image = false;

  std::vector<target_state> targets;  // the stack; back() is current
  std::array<float, 16> matrix{};

  // The frame's operations (see gl_op) and what they look like, byte for byte.
  bool in_frame = false;
  bool frame_forced = false;  // something read or changed GL mid-frame: show it
  bool swapped_this_frame = false;
  bool redraw_always = false;  // never keep the last frame (tests compare both ways)
  bool have_last = false;
  std::vector<gl_op> ops;
  std::size_t ops_done = 0;  // ops already sent to GL
  std::vector<gpu_vertex> op_verts;
  std::vector<std::uint32_t> op_indices;
  std::vector<float> op_values;
  std::vector<std::uint8_t> look, last_look;
  std::vector<gl_op> last_ops;  // of the last frame shown, for what changed since
  std::vector<gpu_vertex> last_op_verts;
  std::vector<std::uint32_t> last_op_indices;
  // Set while a frame is sent with only a rectangle of the game image redrawn.
  bool scissor_on = false;
  std::array<int, 4> scissor{};       // x, y, w, h in pixels of the game image
  // The separate rectangles of a partial frame (scissor above is around all of them).
  std::vector<std::array<int, 4>> pieces;
  std::vector<int> cleared_in_frame;  // off-screen targets wholly cleared this frame
  frame_memory memory;
  prefix_picture prefix;
  // Where this frame first differs from the last one shown (set by changed_rect).
  std::size_t change_op = 0;
  std::uint32_t change_index = 0;
  // Partial frames in a row that first changed at the same place: a prefix picture is taken
  // only for a change that repeats (a playing animation), not for a single one.
  std::size_t last_change_op = 0;
  std::uint32_t last_change_index = 0;
  int same_change = 0;
  // run_ops: the operations before (run_from, run_from_index) are in the game image already
  // (only their uniform writes are made); capture: take the prefix picture there.
  std::size_t run_from = 0;
  std::uint32_t run_from_index = 0;
  bool capture = false;
  // The window shows the whole game image of this size as the last frame shown left it (0: not
  // yet, or it shows a composition over it, a transition's): only then may a frame send just
  // the rectangles that changed.
  int window_shown_w = 0, window_shown_h = 0;

  // The batch.
  std::vector<gpu_vertex> verts;
  std::vector<std::uint32_t> indices;
  std::shared_ptr<texture_obj> batch_tex;

  frame_stats stats, last_stats;
  std::unique_ptr<picture_prefetch> prefetch;
  // Pictures from files deleted since this frame's drawing began: a screen change releases
  // every picture and the next screen loads some of the same files again at once.
  std::vector<sprite_data> released;

  // renderer.cpp
  void log_once(const std::string& key, const std::string& line);
  void window_size(int& w, int& h) const;
  void drawable_size(int& w, int& h) const;
  void apply_blend();
  void bind_target(const target_state& t);
  void push_target_state(int surface, const view_rect& view);
  // Makes the window image a copy of its own (see window_is_game_image).
  void copy_game_image_to_window();
  // Lets the driver free a deleted texture now (backend::release_textures, with the white one).
  void release_driver_textures();
  // Draws the finished window image into the platform's window.
  void show_in_window(const surface_data& win);
  // Before the game image is drawn into, as the game image shown in the window.
  void before_drawing_into(int surface);

  // batch.cpp
  void flush();
  gpu_vertex vertex(double x, double y, double u, double v, std::uint32_t colour,
                    double alpha) const;
  // Adds a quad (corners in order top-left, top-right, bottom-right, bottom-left).
  void add_quad(const std::shared_ptr<texture_obj>& tex, const std::array<gpu_vertex, 4>& q);
  void use_texture(const std::shared_ptr<texture_obj>& tex);

  // gl_ops.cpp
  // Records an operation; outside a frame it runs at once.
  void record(gl_op op);
  void look_put(const void* data, std::size_t n);
  void look_texture(const texture_obj* t);
  // Sends the kept operations now; inside a frame the frame will then be shown.
  void sync();
  void run_ops();

  // partial_redraw.cpp
  // The rectangle of the game image in which this frame differs from the last one shown,
  // when everything else is the same; false when the whole frame must be drawn. The frames'
  // operations are matched from the front and from the back; what lies between them, and
  // the triangles of matched draws that moved or changed, make the rectangle.
  bool changed_rect(std::array<int, 4>& rect);

  // warm_up.cpp
  // Builds one more of the driver's programs that a later frame would otherwise build in its
  // middle; run in frames at rest.
  void warm_up_step();
  int warm_step = 0;  // the next step; -1: done
  std::vector<std::string> warm_shaders;  // the shader folder's, still to build
  int warm_target = no_surface;            // drawn into by the warm-up

  // frame_memory.cpp
  // The remembered frame that looks exactly like this one, or null.
  remembered_frame* recall(std::size_t hash);
  // Puts a remembered frame on the game image; the rectangle that changed.
  std::array<int, 4> restore(const remembered_frame& f);
  // After a frame was shown: drawn whole, drawn in `rect`, or restored from `recalled`. A
  // frame whose look does not tell its picture (`storable` false) is not kept.
  void remember(std::size_t hash, bool partial, const std::array<int, 4>& rect,
                remembered_frame* recalled, bool storable);
  void forget();
  // Whether kept pictures go to the window system as well.
  bool keeps_shown() const;
  // Reads the rectangle r of the game image into p (made w x h first when there is none);
  // true when p holds it exactly (every pixel opaque).
  bool keep_shown(server_picture& p, const std::array<int, 4>& r);
  // Puts the recalled frame the window shows on the game image, when it is behind.
  void settle();
  void put_back(const remembered_frame& f);
  // Puts a recalled frame into the window (the window showing the base changed in `before`)
  // from the server's pictures, or the rectangles of the frame just remembered; false when
  // they are not there. dy: the game image's top row in the window.
  bool show_recalled(const remembered_frame& f, const std::array<int, 4>& before, int dy);
  bool show_kept(const std::vector<std::array<int, 4>>& rects, int dy);
  // Before drawing a change that follows a long still: the still picture becomes the base, so
  // that the change's frames, and the still look when it comes back, are kept from the first.
  void remember_still();
  // Whether this frame can be recalled at all: everything it draws is on the game image, and
  // the window shows the game image as it is.
  bool memorable() const;
  // Whether this frame begins with the prefix picture's operations.
  bool prefix_fits() const;
  // Whether a picture at this frame's first change would spare enough drawing.
  bool prefix_worth() const;
  // Takes the prefix picture of the game image as it stands now, at (change_op,
  // change_index) of this frame.
  void take_prefix();
  void drop_prefix();

  // sprites.cpp
  sprite_data* sprite(int id);
  const sprite_data* sprite(int id) const;
  int add_sprite(sprite_data s);
  // `ready`: the strip's mask and box, its edges already bled (a prefetched one-frame picture).
  int make_sprite(rgba_image strip, int frames, double xo, double yo,
                  sprite_pixels* ready = nullptr, double largest = 0);
  // Game-image pixels per view unit, and the texture size of a w x h picture drawn up to
  // `largest` on the view (w x h when that is about as much).
  double view_scale() const;
  std::array<int, 2> texture_size(int w, int h, double largest) const;
  // A limited picture's texture made again from its file when the view or its limit needs
  // another size; every limited picture's when the view grew.
  void refit_texture(sprite_data& s);
  void refit_for_view();
  double fitted_view_scale = 0;
  // Texture coordinates of a frame's pixel rectangle.
  void frame_uv(const sprite_data& s, int frame, double left, double top, double w, double h,
                double& u0, double& v0, double& u1, double& v1) const;
  int wrap_frame(const sprite_data& s, double frame) const;

  // surfaces.cpp
  surface_data* surface(int id);
  const surface_data* surface(int id) const;
  bool read_pixels(int surface, int x, int y, int w, int h, rgba_image& out);

  // shaders.cpp
  shader_data* shader(int id);
  // By name, from the shader folder, once (renderer::shader).
  int load_shader(const std::string& name);
  int build_shader(const std::string& name, const std::string& vertex, const std::string& fragment,
                   std::string& error);
  const uniform_info* find_uniform(const std::string& name);
  const uniform_info* find_uniform(int location);
  void write_uniform_op(const gl_op& op);

  // debug_font.cpp
  bool ensure_font();
};

}  // namespace px::gfx
