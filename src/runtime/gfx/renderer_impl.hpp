#pragma once
// Inside of the renderer, shared by its source files. Not for users of the renderer.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/gfx/gl_objects.hpp"
#include "runtime/gfx/renderer.hpp"

namespace px::gfx {

// A texture together with its size. Sprites and surfaces both draw through one.
struct texture_obj {
  gl_texture tex;
  int width = 0, height = 0;
  bool repeat = false;
  rgba_image pixels;  // a sprite's picture on the null back end (no GL to read it from)
};

struct sprite_data {
  bool used = false;
  std::shared_ptr<texture_obj> tex;  // frames side by side, in rows when one row is too wide
  int frame_w = 0, frame_h = 0, frames = 0;
  int columns = 1;  // frames per row of the texture
  double xorigin = 0, yorigin = 0, speed = 1;
  std::vector<std::uint8_t> alpha;  // per pixel of the texture, for the exact mask
  rect bbox;
  std::unique_ptr<custom_sprite> custom;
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
  std::uint64_t matrix_serial = 0;  // which projection was last uploaded
};

struct gpu_vertex {
  float x, y, u, v;
  std::uint8_t r, g, b, a;
};

struct target_state {
  int surface = no_surface;  // no_surface = the window image
  view_rect view;            // drawing space shown on the whole target
};

struct renderer::impl {
  platform* plat = nullptr;  // null on the null back end
  std::string shader_dir;
  // The null back end (create_null): all the bookkeeping, no GL call. Checked where GL is
  // reached (the batch flush, target binds, texture uploads, clears, read-backs), never per
  // drawn quad.
  bool null_gl = false;
  int null_window_w = 0, null_window_h = 0;  // the null back end's window
  int max_texture_size = 0;                  // GL_MAX_TEXTURE_SIZE, read once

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
  std::uint64_t matrix_serial = 1;
  std::array<float, 16> matrix{};

  // The batch.
  gl_vertex_array vao;
  gl_buffer vbo, ibo;
  std::vector<gpu_vertex> verts;
  std::vector<std::uint32_t> indices;
  std::shared_ptr<texture_obj> batch_tex;

  frame_stats stats, last_stats;

  // renderer.cpp
  void log_once(const std::string& key, const std::string& line);
  void window_size(int& w, int& h) const;
  void drawable_size(int& w, int& h) const;
  void apply_blend();
  void bind_target(const target_state& t);
  void push_target_state(int surface, const view_rect& view);
  // Makes the window image a copy of its own (see window_is_game_image).
  void copy_game_image_to_window();
  // Before the game image is drawn into, as the game image shown in the window.
  void before_drawing_into(int surface);
  void flush();
  gpu_vertex vertex(double x, double y, double u, double v, std::uint32_t colour,
                    double alpha) const;
  // Adds a quad (corners in order top-left, top-right, bottom-right, bottom-left).
  void add_quad(const std::shared_ptr<texture_obj>& tex, const std::array<gpu_vertex, 4>& q);
  void use_texture(const std::shared_ptr<texture_obj>& tex);

  // sprites.cpp
  sprite_data* sprite(int id);
  const sprite_data* sprite(int id) const;
  int add_sprite(sprite_data s);
  int make_sprite(rgba_image strip, int frames, double xo, double yo);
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
  int build_shader(const std::string& name, const std::string& vertex,
                   const std::string& fragment, std::string& error);
  void use_program_for_draw();
  const uniform_info* find_uniform(const std::string& name);
  const uniform_info* find_uniform(int location);

  // debug_font.cpp
  bool ensure_font();
};

// Shared texture helpers.
std::shared_ptr<texture_obj> upload_texture(const rgba_image& image);
void set_texture_repeat(texture_obj& t, bool repeat);

}  // namespace px::gfx
