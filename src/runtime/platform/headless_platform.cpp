/*
 * Gives the game an OpenGL context and a window that exists only as a size and an offscreen image.
 * The platform object starts with just the size; create_gl_context builds the EGL context later
 * and keeps it only if creation succeeded. window_framebuffer then makes the image on demand and
 * rebuilds it when the stored size has changed, so set_window_size itself touches no GL. Before a
 * context exists, swap_buffers and make_current do nothing and the framebuffer is 0.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "runtime/platform/platform.hpp"

namespace px {
namespace {

// EGL on Mesa's surfaceless platform: no display, no GPU needed (llvmpipe). The window
// image lives in an offscreen framebuffer of the virtual window's size.
class egl_context {
 public:
  egl_context() = default;
  egl_context(const egl_context&) = delete;
  egl_context& operator=(const egl_context&) = delete;
  // Tears down in reverse: the GL objects go before their context, and the context before the
  // display. A create that stopped half-way is covered too, since a display without a context is
  // still terminated.
  ~egl_context() {
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT) {
      release_framebuffer();
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
    eglTerminate(display_);
  }

  bool create(std::string& error) {
    // Either extension is enough to try; the display call below can still fail and is checked on
    // its own.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
        !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
      error = "EGL has no surfaceless platform";
      return false;
    }
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                        nullptr);
    if (display_ == EGL_NO_DISPLAY) {
      error = "no surfaceless EGL display";
      return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      error = "eglInitialize failed";
      // Forgets the display so the destructor does not terminate one that never started.
      display_ = EGL_NO_DISPLAY;
      return false;
    }
    // The bound API decides what kind of context eglCreateContext makes, so this has to come
    // before it.
    if (!eglBindAPI(EGL_OPENGL_API)) {
      error = "EGL cannot bind desktop OpenGL";
      return false;
    }
    const EGLint config_attribs[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, config_attribs, &config, 1, &count) || count < 1) {
      // Surfaceless Mesa may offer no pbuffer configs; any GL-renderable one will do.
      const EGLint relaxed[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
      if (!eglChooseConfig(display_, relaxed, &config, 1, &count) || count < 1) {
        // A null config is passed on rather than treated as an error: drivers that allow contexts
        // without a config accept it, and others fail at the context creation below.
        config = nullptr;
      }
    }
    const EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_attribs);
    if (context_ == EGL_NO_CONTEXT) {
      error = "cannot create an OpenGL 3.3 core context on EGL (error " +
              std::to_string(eglGetError()) + ")";
      return false;
    }
    // No surface is bound, so there is no default framebuffer to draw into; framebuffer() supplies
    // the target.
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      error = "cannot make the EGL context current";
      return false;
    }
    return true;
  }

  bool ready() const { return context_ != EGL_NO_CONTEXT; }
  void make_current() {
    if (ready() && eglGetCurrentContext() != context_)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }

  // Needs the context to be current. Sizes below 1 are raised, so 800 by 0 becomes 800 by 1. The
  // same size returns the same image with its contents; a new size drops it and starts from opaque
  // black. Creating one also leaves it bound as GL_FRAMEBUFFER, while reusing one changes no
  // binding.
  unsigned framebuffer(int w, int h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (fbo_ && (w != fbo_w_ || h != fbo_h_)) release_framebuffer();
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenRenderbuffers(1, &colour_);
      glBindRenderbuffer(GL_RENDERBUFFER, colour_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      fbo_w_ = w;
      fbo_h_ = h;
    }
    return fbo_;
  }

 private:
  void release_framebuffer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    fbo_ = colour_ = 0;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint fbo_ = 0, colour_ = 0;
  int fbo_w_ = 0, fbo_h_ = 0;
};

class headless_platform final : public platform {
 public:
  headless_platform(int w, int h) : w_(w), h_(h) {}
  bool headless() const override { return true; }
  bool poll(input_state&) override { return true; }
  void window_size(int& w, int& h) const override {
    w = w_;
    h = h_;
  }
  void set_window_size(int w, int h) override {
    w_ = w;
    h_ = h;
  }
  void swap_buffers() override {
    if (gl_ && gl_->ready()) glFlush();
  }
  void make_current() override {
    if (gl_) gl_->make_current();
  }

  bool create_gl_context(std::string& error) override {
    if (gl_ && gl_->ready()) return true;
    // No GPU is assumed: Mesa's software rasteriser unless the caller chose otherwise.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    limit_software_raster_threads();
    // Held in a local until create succeeds, so a failed attempt cleans up after itself and a
    // later call can try again. The environment variable is set before this because Mesa reads it
    // while setting up its driver; the final 0 keeps a value that is already there.
    auto ctx = std::make_unique<egl_context>();
    if (!ctx->create(error)) return false;
    gl_ = std::move(ctx);
    return true;
  }

  bool shows_window() const override { return false; }
  unsigned window_framebuffer() override { return gl_ ? gl_->framebuffer(w_, h_) : 0; }

 private:
  int w_, h_;
  std::unique_ptr<egl_context> gl_;
};

}  // namespace

std::unique_ptr<platform> make_headless_platform(int width, int height) {
  return std::make_unique<headless_platform>(width, height);
}

}  // namespace px
