#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/XShm.h>
#include <epoxy/glx.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "runtime/entity/log.hpp"
#include "runtime/platform/platform.hpp"

namespace px {
namespace {
// The GLX display of the current context when it has GLX_MESA_copy_sub_buffer, else null.
Display* glx_display() {
  Display* dpy = glXGetCurrentDisplay();
  if (!dpy || !epoxy_has_glx(dpy)) return nullptr;
  return epoxy_has_glx_extension(dpy, DefaultScreen(dpy), "GLX_MESA_copy_sub_buffer") ? dpy
                                                                                       : nullptr;
}
}  // namespace

namespace {

// SDL asks for the session bus when it starts. With none to reach, libdbus forks dbus-launch
// to start one for the display, which fails where dbus-launch is not installed and otherwise
// leaves a bus on which nothing the game uses lives. While SDL starts, such a bus is
// "disabled"; a session that has a bus keeps it, and the environment is restored after.
class no_bus_autolaunch {
 public:
  no_bus_autolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
      struct stat st {};
      if (::stat((std::string(run) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    }
    active_ = ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
  }
  ~no_bus_autolaunch() {
    if (active_) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  no_bus_autolaunch(const no_bus_autolaunch&) = delete;
  no_bus_autolaunch& operator=(const no_bus_autolaunch&) = delete;

 private:
  bool active_ = false;
};

// Windows open in this process: SDL_Quit ends them all, so only the last one calls it.
int g_open_windows = 0;

void set_icon(SDL_Window* window, const unsigned char* rgba, int width, int height) {
  if (!rgba || width < 1 || height < 1) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
}

Uint32 window_flags(const window_setup& setup) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (setup.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

// SDL's own OpenGL window: SDL loads the driver and picks the visual before it maps it.
SDL_Window* create_gl_window(const window_setup& setup) {
  SDL_Window* window = SDL_CreateWindow(
      setup.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
      std::max(1, setup.width), std::max(1, setup.height), window_flags(setup) | SDL_WINDOW_OPENGL);
  if (window) set_icon(window, setup.icon_rgba.data(), setup.icon_width, setup.icon_height);
  return window;
}

int g_x_error = 0;
int note_x_error(Display*, XErrorEvent*) {
  g_x_error = 1;
  return 0;
}

// Loading OpenGL (libGL, Mesa's driver and its compiler) takes far longer than all that comes
// before the window in start-up, and SDL does it before it maps an OpenGL window. On X11 the
// window is a plain one of the screen's visual, mapped at once with a white background, which
// the server paints at once: the start screen's white. Its GLX context comes after, made for
// that visual. Where that fails, the window is made again SDL's way.
SDL_Window* create_plain_x11_window(const window_setup& setup) {
  SDL_Window* window = SDL_CreateWindow(
      setup.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
      std::max(1, setup.width), std::max(1, setup.height), window_flags(setup) | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XWindowAttributes a{};
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !info.info.x11.display ||
      !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) || !a.visual) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  unsigned long white = WhitePixelOfScreen(a.screen);
  if (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) {
    white = a.visual->red_mask | a.visual->green_mask | a.visual->blue_mask;
    if (a.depth == 32) white = 0xffffffffUL;  // opaque too
  }
  XSetWindowBackground(info.info.x11.display, info.info.x11.window, white);
  set_icon(window, setup.icon_rgba.data(), setup.icon_width, setup.icon_height);
  SDL_ShowWindow(window);
  return window;
}

class sdl_platform final : public platform {
 public:
  // plain_x11: the window was made without OpenGL (see create_plain_x11_window).
  sdl_platform(SDL_Window* window, window_setup setup, bool plain_x11)
      : window_(window), setup_(std::move(setup)), plain_x11_(plain_x11) {
    if (!plain_x11_) setup_.icon_rgba.clear();  // kept only for a window made again
    ++g_open_windows;
  }
  ~sdl_platform() override {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (glx_) {
      if (glXGetCurrentContext() == glx_) glXMakeCurrent(glx_display_, 0, nullptr);
      glXDestroyContext(glx_display_, glx_);
    }
    drop_shm();
    if (x_gc_) XFreeGC(x_display_, x_gc_);
    SDL_DestroyWindow(window_);
    if (--g_open_windows == 0) SDL_Quit();
  }
  bool headless() const override { return false; }
  void make_current() override {
    if (glx_) glXMakeCurrent(glx_display_, glx_window_, glx_);
    if (gl_) SDL_GL_MakeCurrent(window_, gl_);
  }

  bool poll(input_state& input) override {
    SDL_Event ev;
    bool open = true;
    bool close_seen = false;
    using k = input_event::kind;
    // The close button and Alt+F4 ask the game, which opens its exit question; only a quit
    // from elsewhere (the session ending) ends the loop here.
    const auto ask_to_close = [&] {
      close_seen = true;
      input.push({k::key_down, static_cast<int>(key::close), 0, 0});
      input.push({k::key_up, static_cast<int>(key::close), 0, 0});
    };
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          if (!close_seen) open = false;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_CLOSE) ask_to_close();
          if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
              ev.window.event == SDL_WINDOWEVENT_RESTORED ||
              ev.window.event == SDL_WINDOWEVENT_SHOWN) {
            redraw_ = true;
          }
          break;
        // The mouse is touch point 0; synthetic mouse events from touches are skipped.
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
            input.push({k::touch_down, 0, ev.button.x * scale_x(), ev.button.y * scale_y()});
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
            input.push({k::touch_up, 0, ev.button.x * scale_x(), ev.button.y * scale_y()});
          }
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which != SDL_TOUCH_MOUSEID) {
            input.push({k::touch_move, 0, ev.motion.x * scale_x(), ev.motion.y * scale_y()});
          }
          break;
        case SDL_MOUSEWHEEL:
          if (ev.wheel.which != SDL_TOUCH_MOUSEID && ev.wheel.y != 0) {
            const double notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y
                                                                                 : ev.wheel.y;
            input.push({k::wheel, 0, 0, notches});
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          int slot = finger_slot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
          if (slot < 0) break;
          int w = 0, h = 0;
          window_size(w, h);  // fingers come as fractions of the window
          double fx = double(ev.tfinger.x) * w, fy = double(ev.tfinger.y) * h;
          k kind = ev.type == SDL_FINGERDOWN ? k::touch_down
                   : ev.type == SDL_FINGERUP ? k::touch_up
                                             : k::touch_move;
          input.push({kind, slot, fx, fy});
          if (ev.type == SDL_FINGERUP) fingers_[static_cast<std::size_t>(slot)] = -1;
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          // F11 is the window's own business: the game never sees it.
          if (ev.key.keysym.sym == SDLK_F11) {
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat) toggle_fullscreen();
            break;
          }
          // Without a window manager to turn it into a close request, Alt+F4 is ours.
          if (ev.key.keysym.sym == SDLK_F4 && (ev.key.keysym.mod & KMOD_ALT)) {
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat) ask_to_close();
            break;
          }
          int key_index = map_key(ev.key.keysym.sym);
          if (key_index < 0 || (ev.type == SDL_KEYDOWN && ev.key.repeat)) break;
          input.push({ev.type == SDL_KEYDOWN ? k::key_down : k::key_up, key_index, 0, 0});
          break;
        }
        default:
          break;
      }
    }
    return open;
  }

  // Pixels, not screen points: see platform.hpp.
  void window_size(int& w, int& h) const override { SDL_GL_GetDrawableSize(window_, &w, &h); }
  void set_window_size(int w, int h) override {
    SDL_SetWindowSize(window_, std::max(1, int(w / scale_x())), std::max(1, int(h / scale_y())));
  }
  void swap_buffers() override {
    if (glx_) {
      glXSwapBuffers(glx_display_, glx_window_);
    } else {
      SDL_GL_SwapWindow(window_);
    }
  }
  // Through GLX_MESA_copy_sub_buffer (Mesa's software drivers have it): only the pixels that
  // changed travel to the X server.
  bool show_rect(int x, int y, int w, int h) override {
    if (copy_sub_buffer_ < 0) {
      copy_sub_buffer_ = 0;
      const char* driver = SDL_GetCurrentVideoDriver();
      if (driver && std::string(driver) == "x11" && glx_display()) copy_sub_buffer_ = 1;
    }
    if (copy_sub_buffer_ == 0) return false;
    Display* dpy = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!dpy || !drawable) return false;
    glXCopySubBufferMESA(dpy, drawable, x, y, w, h);
    return true;
  }
  // llvmpipe's blit of a rectangle into the window's back buffer runs a shader over every
  // pixel; an XPutImage of pixels read back is a plain copy. Only for a 32-bit-per-pixel
  // xRGB window in the client's byte order (GLX on Xvfb picks a DirectColor visual: its
  // pixels are the ones GL's own present puts there).
  bool puts_rects() override {
    if (put_rects_ < 0) {
      put_rects_ = 0;
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      const char* driver = SDL_GetCurrentVideoDriver();
      XWindowAttributes a{};
      if (driver && std::string(driver) == "x11" && SDL_GetWindowWMInfo(window_, &info) &&
          info.subsystem == SDL_SYSWM_X11 && info.info.x11.display &&
          XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.visual &&
          (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) &&
          a.visual->red_mask == 0xff0000 && a.visual->green_mask == 0xff00 &&
          a.visual->blue_mask == 0xff && (a.depth == 24 || a.depth == 32)) {
        const std::uint32_t one = 1;
        const bool lsb = *reinterpret_cast<const unsigned char*>(&one) == 1;
        Display* dpy = info.info.x11.display;
        int formats = 0;
        XPixmapFormatValues* f = XListPixmapFormats(dpy, &formats);
        bool bpp32 = false;
        for (int i = 0; f && i < formats; ++i)
          if (f[i].depth == a.depth) bpp32 = f[i].bits_per_pixel == 32;
        if (f) XFree(f);
        if (bpp32 && (ImageByteOrder(dpy) == LSBFirst) == lsb) {
          x_display_ = dpy;
          x_window_ = info.info.x11.window;
          x_visual_ = a.visual;
          x_depth_ = a.depth;
          // Copies from kept pictures need no NoExpose events back.
          XGCValues v{};
          v.graphics_exposures = False;
          x_gc_ = XCreateGC(dpy, x_window_, GCGraphicsExposures, &v);
          put_rects_ = x_gc_ ? 1 : 0;
        }
      }
    }
    return put_rects_ == 1;
  }
  bool put_rect(int x, int y, int w, int h, const std::uint32_t* pixels) override {
    return put_pixels(x_window_, x, y, w, h, pixels);
  }
  // An image of the window's format over w x h words.
  bool image_of(XImage& img, int w, int h, const std::uint32_t* pixels) const {
    img = {};
    img.width = w;
    img.height = h;
    img.format = ZPixmap;
    img.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    img.byte_order = ImageByteOrder(x_display_);
    img.bitmap_unit = 32;
    img.bitmap_bit_order = BitmapBitOrder(x_display_);
    img.bitmap_pad = 32;
    img.depth = x_depth_;
    img.bytes_per_line = w * 4;
    img.bits_per_pixel = 32;
    img.red_mask = x_visual_->red_mask;
    img.green_mask = x_visual_->green_mask;
    img.blue_mask = x_visual_->blue_mask;
    return XInitImage(&img) != 0;
  }
  bool put_pixels(Drawable to, int x, int y, int w, int h, const std::uint32_t* pixels) {
    if (!puts_rects() || w <= 0 || h <= 0 || !pixels) return false;
    XImage img;
    if (!image_of(img, w, h, pixels)) return false;
    if (shm_ && img.data == shm_addr_) {
      img.obdata = reinterpret_cast<char*>(&shm_info_);
      XShmPutImage(x_display_, to, x_gc_, &img, 0, 0, x, y, static_cast<unsigned>(w),
                   static_cast<unsigned>(h), False);
      shm_busy_ = true;
    } else {
      XPutImage(x_display_, to, x_gc_, &img, 0, 0, x, y, static_cast<unsigned>(w),
                static_cast<unsigned>(h));
    }
    XFlush(x_display_);
    return true;
  }
  // Pixmaps live in the server's memory, not the game's.
  std::uint64_t keep_picture(int w, int h) override {
    if (!puts_rects() || w <= 0 || h <= 0) return 0;
    // A server out of memory answers with an X error, which Xlib's default handler would
    // end the game for.
    XSync(x_display_, False);
    shm_error_seen = 0;
    auto* old = XSetErrorHandler(note_shm_error);
    const Pixmap p = XCreatePixmap(x_display_, x_window_, static_cast<unsigned>(w),
                                   static_cast<unsigned>(h), static_cast<unsigned>(x_depth_));
    XSync(x_display_, False);
    XSetErrorHandler(old);
    if (shm_error_seen) return 0;
    return p;
  }
  bool fill_picture(std::uint64_t id, int x, int y, int w, int h,
                    const std::uint32_t* pixels) override {
    return id != 0 && put_pixels(static_cast<Pixmap>(id), x, y, w, h, pixels);
  }
  bool show_picture(std::uint64_t id, int sx, int sy, int w, int h, int x, int y) override {
    if (id == 0 || !puts_rects() || w <= 0 || h <= 0) return false;
    XCopyArea(x_display_, static_cast<Pixmap>(id), x_window_, x_gc_, sx, sy,
              static_cast<unsigned>(w), static_cast<unsigned>(h), x, y);
    XFlush(x_display_);
    return true;
  }
  std::uint32_t* fetch_picture(std::uint64_t id, int w, int h) override {
    if (id == 0 || !puts_rects() || w <= 0 || h <= 0) return nullptr;
    const auto pixmap = static_cast<Pixmap>(id);
    if (std::uint32_t* rows = rect_pixels(w, h)) {
      XImage img;
      if (!image_of(img, w, h, rows)) return nullptr;
      img.obdata = reinterpret_cast<char*>(&shm_info_);
      return XShmGetImage(x_display_, pixmap, &img, 0, 0, AllPlanes) ? rows : nullptr;
    }
    XImage* img = XGetImage(x_display_, pixmap, 0, 0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return nullptr;
    fetched_.resize(std::size_t(w) * std::size_t(h));
    const bool fits = img->bits_per_pixel == 32;
    for (int y = 0; fits && y < h; ++y)
      std::memcpy(fetched_.data() + std::size_t(y) * std::size_t(w),
                  img->data + std::ptrdiff_t(y) * img->bytes_per_line, std::size_t(w) * 4);
    XDestroyImage(img);
    return fits ? fetched_.data() : nullptr;
  }
  void drop_picture(std::uint64_t id) override {
    if (id != 0 && x_display_) XFreePixmap(x_display_, static_cast<Pixmap>(id));
  }
  // A local X server reads the pixels from shared memory: no copy through the socket.
  std::uint32_t* rect_pixels(int w, int h) override {
    if (!puts_rects() || w <= 0 || h <= 0 || shm_failed_) return nullptr;
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    if (shm_ && bytes > shm_bytes_) drop_shm();
    if (!shm_ && !attach_shm(bytes)) {
      shm_failed_ = true;
      return nullptr;
    }
    // The server may still be reading the last rectangle.
    if (shm_busy_) XSync(x_display_, False);
    shm_busy_ = false;
    return reinterpret_cast<std::uint32_t*>(shm_addr_);
  }
  inline static int shm_error_seen = 0;
  static int note_shm_error(Display*, XErrorEvent*) {
    shm_error_seen = 1;
    return 0;
  }
  bool attach_shm(std::size_t bytes) {
    if (!XShmQueryExtension(x_display_)) return false;
    // At least the whole window, so that one segment serves every rectangle of it.
    int ww = 0, wh = 0;
    window_size(ww, wh);
    bytes = std::max(bytes, std::size_t(std::max(ww, 1)) * std::size_t(std::max(wh, 1)) * 4);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* addr = shmat(id, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) {
      shmctl(id, IPC_RMID, nullptr);
      return false;
    }
    shm_info_ = {};
    shm_info_.shmid = id;
    shm_info_.shmaddr = static_cast<char*>(addr);
    // Writable by the server too: kept pictures are read back through it.
    shm_info_.readOnly = False;
    // A server on another machine refuses the attach with an X error, not a return value.
    XSync(x_display_, False);
    shm_error_seen = 0;
    auto* old = XSetErrorHandler(note_shm_error);
    const bool sent = XShmAttach(x_display_, &shm_info_);
    XSync(x_display_, False);
    XSetErrorHandler(old);
    // Marked for removal now: it goes when both sides detach, also on a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (!sent || shm_error_seen) {
      shmdt(addr);
      return false;
    }
    shm_ = true;
    shm_addr_ = static_cast<char*>(addr);
    shm_bytes_ = bytes;
    return true;
  }
  void drop_shm() {
    if (!shm_) return;
    XShmDetach(x_display_, &shm_info_);
    XSync(x_display_, False);
    shmdt(shm_addr_);
    shm_ = shm_busy_ = false;
    shm_addr_ = nullptr;
    shm_bytes_ = 0;
  }

  bool take_redraw_request() override { return std::exchange(redraw_, false); }
  bool redraw_pending() const override { return redraw_; }

  bool create_gl_context(std::string& error) override {
    if (gl_ || glx_) return true;
    if (plain_x11_) {
      std::string why;
      if (create_glx_context(why)) return true;
      log_line("window: " + why + "; opening an OpenGL window instead");
      SDL_Window* gl_window = create_gl_window(setup_);
      if (!gl_window) {
        error = std::string("cannot open an OpenGL window: ") + SDL_GetError();
        return false;
      }
      SDL_DestroyWindow(window_);
      window_ = gl_window;
      plain_x11_ = false;
      redraw_ = true;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
      error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(1);
    return true;
  }
  unsigned window_framebuffer() override { return 0; }
  void drawable_size(int& w, int& h) const override { window_size(w, h); }

  void set_window_icon(const unsigned char* rgba, int width, int height) override {
    if (!rgba || width < 1 || height < 1) return;
    set_icon(window_, rgba, width, height);
    if (plain_x11_) {  // for a window made again
      setup_.icon_rgba.assign(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
      setup_.icon_width = width;
      setup_.icon_height = height;
    }
  }

  SDL_Window* window() const { return window_; }

 private:
  // An OpenGL 3.3 core context on the plain window, of a configuration with the window's
  // visual (the one SDL would choose might not have it). False with a reason.
  bool create_glx_context(std::string& why) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
      why = "not an X11 window";
      return false;
    }
    Display* dpy = info.info.x11.display;
    const ::Window win = info.info.x11.window;
    XWindowAttributes a{};
    if (!dpy || !XGetWindowAttributes(dpy, win, &a) || !a.visual) {
      why = "cannot read the window";
      return false;
    }
    if (!epoxy_has_glx(dpy)) {
      why = "no GLX on this display";
      return false;
    }
    const int screen = XScreenNumberOfScreen(a.screen);
    if (epoxy_glx_version(dpy, screen) < 13 ||
        !epoxy_has_glx_extension(dpy, screen, "GLX_ARB_create_context_profile")) {
      why = "GLX cannot make an OpenGL 3.3 core context here";
      return false;
    }
    // What SDL asks for (its defaults and the attributes set in make_window_platform).
    const int wanted[] = {GLX_X_RENDERABLE, True,           GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE,  GLX_RGBA_BIT,   GLX_RED_SIZE,      8,
                          GLX_GREEN_SIZE,   8,              GLX_BLUE_SIZE,     8,
                          GLX_DEPTH_SIZE,   16,             GLX_DOUBLEBUFFER,  True,
                          0};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(dpy, screen, wanted, &count);
    GLXFBConfig chosen = nullptr;
    const VisualID visual = XVisualIDFromVisual(a.visual);
    for (int i = 0; configs && i < count && !chosen; ++i) {
      int id = 0;
      if (glXGetFBConfigAttrib(dpy, configs[i], GLX_VISUAL_ID, &id) == Success &&
          VisualID(id) == visual) {
        chosen = configs[i];
      }
    }
    if (!chosen) {
      if (configs) XFree(configs);
      why = "no OpenGL configuration has the window's visual";
      return false;
    }
    const int context[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 3, GLX_CONTEXT_MINOR_VERSION_ARB, 3,
                           GLX_CONTEXT_PROFILE_MASK_ARB, GLX_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
    // A refusal comes as an X error, which must not end the game.
    XSync(dpy, False);
    g_x_error = 0;
    auto* old_handler = XSetErrorHandler(note_x_error);
    GLXContext ctx = glXCreateContextAttribsARB(dpy, chosen, nullptr, True, context);
    XFree(configs);
    XSync(dpy, False);
    bool current = ctx && !g_x_error && glXMakeCurrent(dpy, win, ctx);
    XSync(dpy, False);
    current = current && !g_x_error;
    if (current) {
      if (epoxy_has_glx_extension(dpy, screen, "GLX_EXT_swap_control")) {
        glXSwapIntervalEXT(dpy, win, 1);
      } else if (epoxy_has_glx_extension(dpy, screen, "GLX_MESA_swap_control")) {
        glXSwapIntervalMESA(1);
      } else if (epoxy_has_glx_extension(dpy, screen, "GLX_SGI_swap_control")) {
        glXSwapIntervalSGI(1);
      }
      XSync(dpy, False);
    }
    XSetErrorHandler(old_handler);
    if (!current) {
      if (ctx) {
        glXMakeCurrent(dpy, 0, nullptr);
        glXDestroyContext(dpy, ctx);
      }
      why = "cannot make an OpenGL 3.3 core context for the window";
      return false;
    }
    glx_ = ctx;
    glx_display_ = dpy;
    glx_window_ = win;
    return true;
  }

  static int map_key(SDL_Keycode sym) {
    switch (sym) {
      case SDLK_BACKSPACE:
      case SDLK_AC_BACK:
        return static_cast<int>(key::back);
      case SDLK_END:
        return static_cast<int>(key::end);
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        return static_cast<int>(key::enter);
      case SDLK_SPACE:
        return static_cast<int>(key::space);
      case SDLK_LCTRL:
      case SDLK_RCTRL:
        return static_cast<int>(key::ctrl);
      case SDLK_UP:
        return static_cast<int>(key::up);
      case SDLK_DOWN:
        return static_cast<int>(key::down);
      case SDLK_PAGEUP:
        return static_cast<int>(key::page_up);
      case SDLK_PAGEDOWN:
        return static_cast<int>(key::page_down);
      default:
        return -1;
    }
  }

  // Pixels per screen point (2 on a doubled high-density screen); mouse positions come in
  // points.
  double scale_x() const { return pixel_scale().first; }
  double scale_y() const { return pixel_scale().second; }
  std::pair<double, double> pixel_scale() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    return {ww > 0 && pw > 0 ? double(pw) / ww : 1.0, wh > 0 && ph > 0 ? double(ph) / wh : 1.0};
  }

  // The desktop's own resolution, no mode change: nothing flickers or stays behind on a crash.
  void toggle_fullscreen() {
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      log_line(std::string("window: cannot switch full screen: ") + SDL_GetError());
    }
  }

  // Fingers take touch points 1..4 (0 belongs to the mouse) in the order they go down.
  int finger_slot(SDL_FingerID id, bool is_down) {
    for (std::size_t i = 1; i < fingers_.size(); ++i) {
      if (fingers_[i] == id) return static_cast<int>(i);
    }
    if (!is_down) return -1;
    for (std::size_t i = 1; i < fingers_.size(); ++i) {
      if (fingers_[i] == -1) {
        fingers_[i] = id;
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  SDL_Window* window_;
  window_setup setup_;        // to make the window again
  bool plain_x11_ = false;    // made without OpenGL; its context is glx_
  GLXContext glx_ = nullptr;
  Display* glx_display_ = nullptr;
  ::Window glx_window_ = 0;
  bool redraw_ = true;        // the first frame is always shown
  int copy_sub_buffer_ = -1;  // -1: not asked yet
  int put_rects_ = -1;        // -1: not asked yet
  Display* x_display_ = nullptr;
  ::Window x_window_ = 0;
  Visual* x_visual_ = nullptr;
  int x_depth_ = 0;
  GC x_gc_ = nullptr;
  bool shm_ = false, shm_busy_ = false, shm_failed_ = false;
  XShmSegmentInfo shm_info_{};
  char* shm_addr_ = nullptr;
  std::size_t shm_bytes_ = 0;
  std::vector<std::uint32_t> fetched_;  // a kept picture read without shared memory
  SDL_GLContext gl_ = nullptr;
  std::array<SDL_FingerID, max_touches> fingers_{-1, -1, -1, -1, -1};
};

}  // namespace

std::unique_ptr<platform> make_window_platform(int width, int height, std::string& error) {
  window_setup setup;
  setup.width = width;
  setup.height = height;
  return make_window_platform(setup, error);
}

std::unique_ptr<platform> make_window_platform(const window_setup& setup, std::string& error) {
  // Read by SDL's X11 and Wayland drivers as the window's class / app id; a user's own wins.
  if (!setup.app_id.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", setup.app_id.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", setup.app_id.c_str(), 0);
  }
  limit_software_raster_threads();
  bool started = false;
  // Closing the window is a question the game answers, not a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  {
    no_bus_autolaunch no_fork;
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  if (!started) {
    error = SDL_GetError();
    return nullptr;
  }
  auto quit_unless_open = [] {
    if (g_open_windows == 0) SDL_Quit();
  };
  // With no display SDL quietly falls back to an invisible window; a player would see nothing.
  // Only someone who asks for such a driver by name gets one.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcmp(asked, driver) == 0)) {
    error =
        "no display found (DISPLAY and WAYLAND_DISPLAY are not set); start the game from a "
        "desktop session";
    quit_unless_open();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Someone who asks SDL for EGL on X11 gets SDL's window, which honours it.
  if (driver && SDL_strcmp(driver, "x11") == 0 &&
      !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
    if (SDL_Window* window = create_plain_x11_window(setup))
      return std::make_unique<sdl_platform>(window, setup, true);
  }
  SDL_Window* window = create_gl_window(setup);
  if (!window) {
    error = SDL_GetError();
    quit_unless_open();
    return nullptr;
  }
  return std::make_unique<sdl_platform>(window, setup, false);
}

}  // namespace px
