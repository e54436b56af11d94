#pragma once
// The window (SDL2) or its headless stand-in. Both feed input_state and report a window size;
// the renderer attaches its GL context to whichever is in use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform/input.hpp"

namespace px {

class platform {
 public:
  virtual ~platform() = default;
  virtual bool headless() const = 0;
  // Moves pending OS events into the input queue; false once the user closed the window.
  virtual bool poll(input_state& input) = 0;
  // In pixels of the window image: on a high-density screen a window of 1024 x 575 screen
  // points reports 2048 x 1150, so the game image is drawn at the screen's own resolution.
  virtual void window_size(int& w, int& h) const = 0;
  // Headless only: the size a test gives the virtual window.
  virtual void set_window_size(int w, int h) = 0;
  // Makes this platform's GL context the current one again (a process with two games, as
  // a test comparing them, switches between them).
  virtual void make_current() {}
  // Shows the finished frame (the GL swap on desktop).
  virtual void swap_buffers() {}
  // Shows only this rectangle of the window framebuffer (GL window pixels, origin at the
  // bottom left), the rest of the window keeping what it shows, without a swap; false when
  // the platform cannot (then the caller draws the whole window and swaps).
  virtual bool show_rect(int /*x*/, int /*y*/, int /*w*/, int /*h*/) { return false; }
  // True when put_rect can put pixels straight into the window, past the GL framebuffer.
  virtual bool puts_rects() { return false; }
  // Puts w x h pixels (top row first, each 0xXXRRGGBB in native order) at x, y of the
  // window (origin at the top left); false when it cannot.
  virtual bool put_rect(int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                        const std::uint32_t* /*pixels*/) {
    return false;
  }
  // Room for w x h pixels that put_rect sends without copying them (shared with the X
  // server); null when there is none, then the caller passes its own.
  virtual std::uint32_t* rect_pixels(int /*w*/, int /*h*/) { return nullptr; }
  // Pictures kept by the window system (X pixmaps of the window's format): a picture shown
  // again is one copy inside the server, with nothing read back. 0: none (no room, or the
  // window cannot take rectangles).
  virtual std::uint64_t keep_picture(int /*w*/, int /*h*/) { return 0; }
  // Puts w x h pixels (as put_rect takes them) at x, y of a kept picture.
  virtual bool fill_picture(std::uint64_t /*id*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                            const std::uint32_t* /*pixels*/) {
    return false;
  }
  // Copies the rectangle sx, sy, w, h of a kept picture to x, y of the window (top left).
  virtual bool show_picture(std::uint64_t /*id*/, int /*sx*/, int /*sy*/, int /*w*/, int /*h*/,
                            int /*x*/, int /*y*/) {
    return false;
  }
  virtual void drop_picture(std::uint64_t /*id*/) {}
  // A kept picture's w x h pixels (as put_rect takes them, the top byte undefined), in room
  // the caller may change until the next call here or to rect_pixels; null when it cannot.
  virtual std::uint32_t* fetch_picture(std::uint64_t /*id*/, int /*w*/, int /*h*/) {
    return nullptr;
  }
  // True once after the window lost its picture (uncovered, restored): the next frame must
  // be shown even when it looks like the last one.
  virtual bool take_redraw_request() { return false; }
  // The same, without taking it: a resting loop must draw the next frame.
  virtual bool redraw_pending() const { return false; }

  // Creates the OpenGL 3.3 core context and makes it current: SDL's on desktop, EGL on
  // Mesa's surfaceless platform headless. False with a reason.
  virtual bool create_gl_context(std::string& error) = 0;
  // The framebuffer that holds the window image: 0 on desktop, headless an offscreen one
  // of the virtual window's size (resized here when the size changed).
  virtual unsigned window_framebuffer() = 0;
  // False when nobody looks at the window framebuffer (headless: screenshots read the
  // renderer's window image), so the renderer need not copy the frame there.
  virtual bool shows_window() const { return true; }
  // The window image's size in pixels.
  virtual void drawable_size(int& w, int& h) const { window_size(w, h); }
  // The window's icon: width x height RGBA pixels, top row first. Nothing headless.
  virtual void set_window_icon(const unsigned char* /*rgba*/, int /*width*/, int /*height*/) {}

  // Calls into outside extensions that this build does not carry; no-ops here.
  virtual void extension_init() {}
  virtual void extension_set_project(const std::string& /*name*/) {}
  virtual void extension_set_font(const std::string& /*name*/) {}
  // Keeps the screen on while the game runs (phones); nothing to do on desktop or headless.
  virtual void set_power_saving(bool /*on*/) {}
};

struct window_setup {
  int width = 1024, height = 575;  // screen points
  bool fullscreen = false;         // F11 toggles it either way
  std::string title = "Pixters";
  // The desktop launcher's name, so docks and task bars match the window to its icon.
  std::string app_id;
  // RGBA, top row first; empty for none. Set before the window shows, so the task bar never
  // shows it without.
  std::vector<unsigned char> icon_rgba;
  int icon_width = 0, icon_height = 0;
};

std::unique_ptr<platform> make_headless_platform(int width, int height);
// Before a GL context: how many raster threads Mesa's software rasteriser (llvmpipe) starts,
// unless the user chose (LP_NUM_THREADS). Other drivers ignore it.
void limit_software_raster_threads();
// Null with a reason in error when no window can be opened (no display). On X11 the window is
// on screen, white (the start screen's colour), when this returns: OpenGL, whose loading
// takes longer than everything before it, comes after with create_gl_context.
std::unique_ptr<platform> make_window_platform(const window_setup& setup, std::string& error);
std::unique_ptr<platform> make_window_platform(int width, int height, std::string& error);

}  // namespace px
