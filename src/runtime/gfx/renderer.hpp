#pragma once
// The OpenGL 3.3 renderer: sprites, surfaces, shaders, blend modes, camera and view port,
// batched drawing, debug text and the composition of the game image into the window.
//
// Coordinates: on the game image (the application surface, port-sized) drawing is in layout
// units through the camera; on a surface pushed with push_target it is one unit per pixel from
// (0, 0); while composing the window it is window pixels. y points down everywhere.
//
// Shaders: src/shaders/NAME.vsh and NAME.fsh, written without a #version line (the loader
// prepends "#version 330 core", or "#version 300 es" with precision lines). Attributes:
//   in vec2 a_position;   in vec2 a_texcoord;   in vec4 a_colour;
//   in vec4 a_data0, a_data1, a_data2;  (mesh_vertex::data; zero for everything else)
// Uniforms set by the renderer: mat4 u_matrix (position -> clip space), sampler2D u_texture
// (unit 0; a white texel when nothing is textured). The default vertex shader passes
// v_texcoord, v_colour and v_world (the position in drawing units, for cut-outs) on; a
// fragment shader writes `out vec4 out_colour`. Shaders are looked up by name ("shd_paint").
//
// Misuse inside the frame (unknown sprite, surface or uniform) logs once and draws nothing.
//
// Frames: from begin_draw to present the GL work is kept, not sent. A frame whose work is byte
// for byte the last shown frame's (same draws, uniforms, textures and targets) is not sent at
// all and the window keeps its picture; one in which only some draws on the game image
// changed redraws only the rectangle they cover, old and new places (down to the triangles
// of a batch that moved). While frames repeat, their pictures are kept for a few seconds (at
// most 16, 24 MB), and a frame that looks exactly like a kept one is copied back instead of
// drawn. When frames keep changing at the same place (a figure moving over a still
// background), the game image as it stands before that place is kept, and the changed
// rectangles start from it instead of drawing the background again. Far-apart changes are
// drawn as separate rectangles; in a window only they are sent (GLX_MESA_copy_sub_buffer).
// The window image's own work (a transition's composition) is always sent whole and does not
// count as a change of the game image, so a fade over a still screen redraws none of it.
// Nobody has to say what changed. Reading pixels, resizing a surface or freeing one that kept
// draws go into sends the work at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/gfx/image.hpp"
#include "runtime/gfx/types.hpp"

namespace px {
class platform;
}

namespace px::gfx {

class renderer;

// A sprite drawn by code rather than from a texture (a skeleton). Registered with
// sprite_add_custom, it shares the sprite ids, draw_sprite_ext, exists and delete.
class custom_sprite {
 public:
  virtual ~custom_sprite() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual int frames() const { return 1; }
  virtual void draw(renderer& r, double frame, double x, double y, double xscale, double yscale,
                    double angle, std::uint32_t colour, double alpha) = 0;
};

struct frame_stats {
  int draw_calls = 0;  // glDraw* calls
  int triangles = 0;
  int window_copies = 0;  // full-screen copies of the game image into the window image
  // False when the frame looked exactly like the last one shown, so nothing was sent to GL.
  bool redrawn = true;
  // Pixels of the game image drawn again: all of it, or the rectangle in which only some
  // draws changed (the rest is kept from the last frame).
  int redrawn_pixels = 0;
  // The frame looked exactly like one shown a short while ago (a blink's pulses) and its
  // picture was copied back instead of drawn (redrawn_pixels 0).
  bool remembered = false;
  // Pixels read back from GL to put into the window (a picture the window system keeps is
  // copied there instead).
  int read_back_pixels = 0;
};

class renderer {
 public:
  // Needs the platform's GL context (platform::create_gl_context). Null with a reason when
  // GL 3.3 core is missing or the default shader does not build.
  static std::unique_ptr<renderer> create(platform& plat, std::string& error);
  // Shaders are read from here (default: the source tree's src/shaders).
  static std::unique_ptr<renderer> create(platform& plat, const std::string& shader_dir,
                                          std::string& error);
  // A renderer with no GL and no platform behind it (tests of game code, tools): never null.
  // Sprites, surfaces, the camera, the port and the targets keep their bookkeeping, so
  // sizes, frames, origins and alpha masks are true; nothing is drawn. Surfaces read back
  // as transparent pixels, every shader name answers with a shader without uniforms, and
  // screenshot and surface_save_png fail with a reason. The window is port_w x port_h.
  static std::unique_ptr<renderer> create_null(int port_w = 1024, int port_h = 575);
  // True for a renderer made by create_null.
  bool is_null() const;
  ~renderer();
  renderer(const renderer&) = delete;
  renderer& operator=(const renderer&) = delete;

  // ---- Frame (the world's frame hooks call these) ----
  // Targets the game image with the camera and clears it to the clear colour.
  void begin_draw();
  // After drawing the game image: the draw-over-the-screen phase, on the game image in
  // port pixels from (0, 0).
  void begin_gui();
  // Targets the window (window pixels), clears it to black and, with automatic
  // presentation on, draws the game image centred; otherwise runs the composer. Until
  // present() drawing still goes to the window (overlays such as the toast).
  void compose();
  // Swaps the window; closes the frame's statistics.
  void present();
  // Sends batched geometry to GL now (readers of pixels do this themselves).
  void flush();
  const frame_stats& last_frame_stats() const;  // of the last presented frame
  // A frame that looks exactly like the last one shown is not drawn again (the window keeps
  // its picture). On: every frame is drawn, as a reference for tests.
  void set_redraw_always(bool on);
  const frame_stats& stats() const;             // of the frame so far

  // ---- Camera, view port, game image, window ----
  // The camera shows this rectangle of layout units on the game image.
  void set_camera(const view_rect& view);
  const view_rect& camera() const;
  // The view port: the game image's size in pixels; the application surface follows it.
  void set_port(int width, int height);
  int port_width() const;
  int port_height() const;
  int application_surface() const;
  void window_size(int& width, int& height) const;
  // Where the game image's top-left corner sits in the window: ((window - port) / 2).
  void compose_offset(double& dx, double& dy) const;
  void set_auto_present(bool on);
  bool auto_present() const;
  // Runs in compose() while automatic presentation is off (a transition composing the
  // window itself). Clear it before its owner goes.
  void set_composer(std::function<void()> composer);
  void set_clear_colour(std::uint32_t colour, double alpha = 1);
  // Overrides the drawing space of the current target with this rectangle (layout units
  // shown on the whole target) until the target changes.
  void set_projection(const view_rect& view);

  // ---- Sprites ----
  // A PNG file; frames > 1 splits it into a horizontal strip of equal frames. The origin
  // is in pixels from the frame's top-left corner. -1 with a reason on failure.
  // largest_scale > 0: a one-frame picture that is never drawn larger than that on the game
  // image's view. Its texture then holds only what the view can show of it at that scale
  // (sharper again when the view grows); its size, origin, mask and hits stay the file's.
  int sprite_add(const std::string& path, int frames, double xorigin, double yorigin,
                 std::string& error, double largest_scale = 0);
  // A picture of sprite_add that is drawn up to `scale` for a while (a large preview of a
  // thumbnail): made sharp enough now, until sprite_unraise gives it back its own limit.
  void sprite_raise(int sprite, double scale);
  void sprite_unraise(int sprite);
  // Starts decoding these PNG files on worker threads, a few ahead of their use, for
  // one-frame sprite_add calls that follow in about this order; each decoded picture serves
  // one call. A new prefetch or drop_prefetched() drops the pictures not asked for.
  void prefetch_pictures(std::vector<std::string> paths);
  void drop_prefetched();
  // Numbered files (one frame each, all of the first file's size).
  int sprite_add_frames(const std::vector<std::string>& paths, double xorigin, double yorigin,
                        std::string& error);
  // Pass the picture with std::move when it is not needed afterwards: it saves a copy.
  int sprite_from_image(rgba_image image, int frames, double xorigin, double yorigin);
  // rgba: w * h * 4 bytes, top row first.
  int sprite_from_rgba(const std::uint8_t* rgba, int width, int height, double xorigin,
                       double yorigin);
  // A copy of the rectangle (x, y, w, h) of a surface.
  int sprite_from_surface(int surface, int x, int y, int width, int height, double xorigin,
                          double yorigin);
  int sprite_add_custom(std::unique_ptr<custom_sprite> sprite);
  custom_sprite* sprite_custom(int sprite) const;
  // Deleting the placeholder or an unknown id does nothing.
  void sprite_delete(int sprite);
  bool sprite_exists(int sprite) const;
  // The built-in stand-in for a picture that failed to load; never deleted.
  int placeholder_sprite() const;
  int sprite_width(int sprite) const;   // of one frame
  int sprite_height(int sprite) const;
  int sprite_frames(int sprite) const;  // 0 for an unknown sprite
  double sprite_xorigin(int sprite) const;
  double sprite_yorigin(int sprite) const;
  void sprite_set_origin(int sprite, double xorigin, double yorigin);
  // Frames advanced per game frame at image_speed 1 (default 1).
  double sprite_speed(int sprite) const;
  void sprite_set_speed(int sprite, double speed);
  // Bounds of the pixels with alpha > 0 over all frames, in frame pixels (right and bottom
  // exclusive); empty (all zero) when nothing is opaque or the sprite is custom.
  rect sprite_bbox(int sprite) const;
  // The exact alpha mask: alpha of the frame's pixel is above 0. Outside the frame: false.
  bool sprite_pixel_opaque(int sprite, int frame, int px, int py) const;
  // Does the point (px, py) fall on an opaque pixel of the sprite drawn at (x, y) with this
  // scale and angle (degrees, counter-clockwise on screen as draw_sprite_ext)?
  bool sprite_hit(int sprite, double frame, double x, double y, double xscale, double yscale,
                  double angle, double px, double py) const;
  // A copy of one frame's pixels (empty for custom or unknown sprites).
  rgba_image sprite_image(int sprite, int frame) const;

  // ---- Drawing (batched; tint is a colour integer, alpha 0..1) ----
  void draw_sprite(int sprite, double frame, double x, double y);
  // angle in degrees, counter-clockwise on screen; frame wraps over the frame count.
  void draw_sprite_ext(int sprite, double frame, double x, double y, double xscale,
                       double yscale, double angle, std::uint32_t colour, double alpha);
  // The part (left, top, w, h) of a frame, its top-left corner at (x, y), scaled.
  void draw_sprite_part_ext(int sprite, double frame, double left, double top, double w,
                            double h, double x, double y, double xscale, double yscale,
                            std::uint32_t colour, double alpha);
  // The whole frame stretched over the rectangle (x, y, w, h); the origin is ignored.
  void draw_sprite_stretched_ext(int sprite, double frame, double x, double y, double w,
                                 double h, std::uint32_t colour, double alpha);
  // A part of a frame stretched over a rectangle.
  void draw_sprite_part_stretched(int sprite, double frame, double left, double top,
                                  double w, double h, double x, double y, double dest_w,
                                  double dest_h, std::uint32_t colour, double alpha);
  // Filled, or outlined with a line of line_width inside the rectangle's edge.
  void draw_rectangle(double x1, double y1, double x2, double y2, std::uint32_t colour,
                      double alpha, bool outline = false, double line_width = 1);
  void draw_line(double x1, double y1, double x2, double y2, double width,
                 std::uint32_t colour, double alpha);
  // Indexed triangles textured with a sprite frame (no_sprite: untextured, white texel).
  void draw_triangles(int sprite, int frame, std::span<const mesh_vertex> vertices,
                      std::span<const std::uint16_t> indices);
  // Surfaces drawn as pictures, top-left corner at (x, y).
  void draw_surface_ext(int surface, double x, double y, double xscale, double yscale,
                        std::uint32_t colour, double alpha);
  void draw_surface_stretched(int surface, double x, double y, double w, double h,
                              std::uint32_t colour, double alpha);
  void draw_surface_part(int surface, double left, double top, double w, double h, double x,
                         double y, std::uint32_t colour = c_white, double alpha = 1);
  // Built-in monospaced font, top-left corner of the first line at (x, y); "\n" breaks.
  void draw_debug_text(double x, double y, const std::string& text, std::uint32_t colour,
                       double alpha, double scale = 1);
  double debug_text_width(const std::string& text, double scale = 1) const;
  double debug_text_height(const std::string& text, double scale = 1) const;

  // ---- Blend modes ----
  void set_blend(blend_mode mode);
  blend_mode blend() const;

  // ---- Shaders ----
  // Loads NAME.vsh / NAME.fsh once; -1 with a log line when missing or not compiling.
  // A missing NAME.vsh uses the default vertex shader.
  int shader(const std::string& name);
  // From source text (tests, generated shaders); -1 with a reason.
  int shader_from_source(const std::string& name, const std::string& vertex,
                         const std::string& fragment, std::string& error);
  bool shader_exists(int shader) const;
  int default_shader() const;
  void shader_set(int shader);
  void shader_reset();
  int shader_current() const;
  // A uniform's handle in a shader; -1 when the shader has none of that name. Array
  // uniforms answer to "name" and "name[0]".
  int uniform(int shader, const std::string& name) const;
  // Setters act on the current shader (flushing what was batched under the old values);
  // by name or by a handle of the current shader. An unknown name is ignored.
  void set_uniform_i(const std::string& name, int value);
  void set_uniform_f(const std::string& name, float x);
  void set_uniform_f(const std::string& name, float x, float y);
  void set_uniform_f(const std::string& name, float x, float y, float z);
  void set_uniform_f(const std::string& name, float x, float y, float z, float w);
  void set_uniform_f_array(const std::string& name, std::span<const float> values);
  void set_uniform_i(int handle, int value);
  void set_uniform_f(int handle, std::span<const float> components);  // 1 to 4 values
  void set_uniform_f_array(int handle, std::span<const float> values);
  // Binds a sprite frame's texture (or a surface) to a sampler of the current shader.
  void set_sampler(const std::string& name, int sprite, int frame = 0, bool repeat = true);
  void set_sampler_surface(const std::string& name, int surface, bool repeat = false);

  // ---- Surfaces ----
  // Cleared to zero bytes. -1 when the size is not positive or GL refuses.
  int surface_create(int width, int height);
  bool surface_exists(int surface) const;
  void surface_free(int surface);
  int surface_width(int surface) const;
  int surface_height(int surface) const;
  // Keeps the id; the content is cleared.
  void surface_resize(int surface, int width, int height);
  // Draw into a surface (one unit per pixel from (0, 0)) until the matching pop.
  bool push_target(int surface);
  void pop_target();
  int current_target() const;  // no_surface while drawing into the window
  // Clears the current target.
  void clear(std::uint32_t colour, double alpha);
  void clear_zero();
  // The rectangle of a surface as RGBA bytes, top row first; parts outside the surface
  // read as zero. False for an unknown surface.
  bool surface_read(int surface, int x, int y, int width, int height, rgba_image& out);
  bool surface_save_png(int surface, int x, int y, int width, int height,
                        const std::string& path, std::string& error);
  // The same rectangle as PNG bytes, for a caller that writes them itself; `name` is what a
  // run without pictures says is not written.
  bool surface_png(int surface, int x, int y, int width, int height, std::vector<std::uint8_t>& png,
                   std::string& error, const std::string& name);
  // The window image as last drawn (after compose), top row first.
  rgba_image read_window();
  bool screenshot(const std::string& path, std::string& error);
  // A copy of the game image made on opaque white with blending off (origin at its
  // centre), or -1 when there is no game image.
  int screen_to_sprite();

  struct impl;

 private:
  explicit renderer(std::unique_ptr<impl> p);
  std::unique_ptr<impl> p_;
};

}  // namespace px::gfx
