// A window on X11 is on screen before OpenGL is loaded: mapped, white (the start screen's
// colour, painted by the server), with its title, class, icon and close button, and it then
// draws, resizes and answers the close button as a window SDL made for OpenGL did.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "private_x_server.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/platform/input.hpp"
#include "runtime/platform/platform.hpp"

// Last: Xlib's macros (Bool, None, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace px {
namespace {

// The test's own connection to the server, looking at the game's window from outside.
class x_viewer {
 public:
  explicit x_viewer(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}
  ~x_viewer() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  x_viewer(const x_viewer&) = delete;
  x_viewer& operator=(const x_viewer&) = delete;
  Display* dpy() const { return dpy_; }

  // This process's top-level window; 0 when there is none.
  Window find() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      const std::vector<long> pid = cardinals(children[i], "_NET_WM_PID");
      if (pid.size() == 1 && pid[0] == static_cast<long>(::getpid())) found = children[i];
    }
    if (children) XFree(children);
    return found;
  }
  std::string class_name(Window w) const {
    XClassHint hint{};
    std::string out;
    if (!XGetClassHint(dpy_, w, &hint)) return out;
    if (hint.res_class) out = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return out;
  }
  XWindowAttributes attributes(Window w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, w, &a);
    return a;
  }
  // Every pixel's colour bits, as the server holds them.
  std::vector<unsigned long> pixels(Window w) const {
    const XWindowAttributes a = attributes(w);
    std::vector<unsigned long> out;
    XImage* img = XGetImage(dpy_, w, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) return out;
    const unsigned long mask = img->red_mask | img->green_mask | img->blue_mask;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) out.push_back(XGetPixel(img, x, y) & mask);
    XDestroyImage(img);
    return out;
  }
  unsigned long colour_mask(Window w) const {
    const XWindowAttributes a = attributes(w);
    return a.visual->red_mask | a.visual->green_mask | a.visual->blue_mask;
  }
  std::string utf8_property(Window w, const char* name) const {
    return property<char>(w, name, XInternAtom(dpy_, "UTF8_STRING", False), 8);
  }
  std::vector<long> cardinals(Window w, const char* name) const {
    std::vector<long> out;
    const std::string bytes = property<long>(w, name, XA_CARDINAL, 32);
    out.resize(bytes.size() / sizeof(long));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(long));
    return out;
  }
  // Every property by name, its value as bytes.
  std::map<std::string, std::string> properties(Window w) const {
    std::map<std::string, std::string> out;
    int count = 0;
    Atom* names = XListProperties(dpy_, w, &count);
    for (int i = 0; names && i < count; ++i) {
      char* n = XGetAtomName(dpy_, names[i]);
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      std::string value;
      if (XGetWindowProperty(dpy_, w, names[i], 0, 1 << 20, False, AnyPropertyType, &type,
                             &format, &items, &after, &data) == Success && data) {
        const std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? 2 : 1;
        value.assign(reinterpret_cast<const char*>(data), items * unit);
      }
      if (data) XFree(data);
      out[n ? n : "?"] = value;
      if (n) XFree(n);
    }
    if (names) XFree(names);
    return out;
  }
  std::vector<std::string> protocols(Window w) const {
    std::vector<std::string> out;
    Atom* atoms = nullptr;
    int count = 0;
    if (XGetWMProtocols(dpy_, w, &atoms, &count)) {
      for (int i = 0; i < count; ++i) {
        char* n = XGetAtomName(dpy_, atoms[i]);
        out.emplace_back(n ? n : "");
        if (n) XFree(n);
      }
      XFree(atoms);
    }
    return out;
  }
  // What a window manager sends when its close button is clicked: to the window's maker.
  void click_close(Window w) const {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &ev);
    XFlush(dpy_);
  }

 private:
  template <class T>
  std::string property(Window w, const char* name, Atom type, int format) const {
    Atom got = 0;
    int got_format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(dpy_, w, XInternAtom(dpy_, name, False), 0, 1 << 20, False, type,
                           &got, &got_format, &items, &after, &data) == Success &&
        data && got_format == format) {
      out.assign(reinterpret_cast<const char*>(data), items * (format == 32 ? sizeof(long) : 1));
    }
    if (data) XFree(data);
    return out;
  }

  Display* dpy_;
};

bool all_equal(const std::vector<unsigned long>& px, unsigned long value) {
  if (px.empty()) return false;
  for (unsigned long p : px)
    if (p != value) return false;
  return true;
}

// Polls the platform until pred holds (the server and SDL answer asynchronously).
template <class Pred>
bool within_a_second(platform& p, input_state& input, Pred pred) {
  for (int i = 0; i < 200; ++i) {
    p.poll(input);
    input.begin_frame();
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class window_start : public ::testing::Test {
 protected:
  void SetUp() override {
    if (x_.display().empty()) GTEST_SKIP() << "no Xvfb to start";
    x_.use();
  }
  static window_setup setup() {
    window_setup s;
    s.width = 320;
    s.height = 200;
    s.title = "Pixters à l'essai";
    s.app_id = "org.example.pixters-test";
    s.icon_width = s.icon_height = 2;
    s.icon_rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    return s;
  }
  // Fills the window with red through the renderer and shows it.
  static void draw_red(gfx::renderer& gfx, platform& p) {
    int w = 0, h = 0;
    p.window_size(w, h);
    gfx.set_port(w, h);
    gfx.set_camera({0, 0, 1024, 575});
    gfx.begin_draw();
    gfx.draw_rectangle(0, 0, 1024, 575, gfx::make_colour(255, 0, 0), 1);
    gfx.compose();
    gfx.present();
  }

  test::private_x_server x_{800, 600};
};

TEST_F(window_start, the_window_is_up_and_white_before_opengl_then_draws_resizes_and_closes) {
  std::string error;
  auto plat = make_window_platform(setup(), error);
  if (!plat) GTEST_SKIP() << "no window: " << error;
  x_viewer view(x_.display());
  ASSERT_TRUE(view.dpy());
  const Window win = view.find();
  ASSERT_NE(win, 0u) << "no top-level window";

  // Before any OpenGL: on screen, white, and with what the desktop shows of it.
  const XWindowAttributes a = view.attributes(win);
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_EQ(a.width, 320);
  EXPECT_EQ(a.height, 200);
  EXPECT_TRUE(all_equal(view.pixels(win), view.colour_mask(win))) << "the window is not white";
  EXPECT_EQ(view.utf8_property(win, "_NET_WM_NAME"), "Pixters à l'essai");
  // The launcher's name, unless this process was told another one first.
  EXPECT_EQ(view.class_name(win), std::getenv("SDL_VIDEO_X11_WMCLASS"));
  const std::vector<long> icon = view.cardinals(win, "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 4u);
  EXPECT_EQ(icon[0], 2);
  EXPECT_EQ(icon[2] & 0xffffffff, 0xffff0000);  // ARGB: opaque red
  const auto protocols = view.protocols(win);
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), "WM_DELETE_WINDOW"), protocols.end());

  // OpenGL comes up on that same window and draws into it.
  ASSERT_TRUE(plat->create_gl_context(error)) << error;
  EXPECT_EQ(view.find(), win) << "the window was made again";
  auto gfx = gfx::renderer::create(*plat, error);
  ASSERT_TRUE(gfx) << error;
  draw_red(*gfx, *plat);
  XSync(view.dpy(), False);
  EXPECT_TRUE(all_equal(view.pixels(win), view.attributes(win).visual->red_mask));

  // A resize (the script's "window" command, a drag) reaches the platform, and the frame
  // drawn at the new size fills it.
  input_state input;
  plat->set_window_size(400, 300);
  ASSERT_TRUE(within_a_second(*plat, input, [&] {
    int w = 0, h = 0;
    plat->window_size(w, h);
    return w == 400 && h == 300;
  }));
  draw_red(*gfx, *plat);
  XSync(view.dpy(), False);
  EXPECT_EQ(view.attributes(win).width, 400);
  EXPECT_TRUE(all_equal(view.pixels(win), view.attributes(win).visual->red_mask));

  // The window manager's close button becomes the game's close key.
  view.click_close(win);
  EXPECT_TRUE(within_a_second(*plat, input, [&] { return input.key_pressed(key::close); }));
}

// Everything the desktop reads of the window (its properties, size, place), windowed and full
// screen, is what SDL's own OpenGL window carries (made here with EGL, which skips the plain
// window).
TEST_F(window_start, the_plain_window_carries_what_an_opengl_window_of_sdl_carries) {
  for (const bool fullscreen : {false, true}) {
    SCOPED_TRACE(fullscreen ? "full screen" : "windowed");
    window_setup s = setup();
    s.fullscreen = fullscreen;
    std::map<std::string, std::string> seen[2];
    for (int sdl_gl = 0; sdl_gl < 2; ++sdl_gl) {
      if (sdl_gl) ::setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 1);
      std::string error;
      auto plat = make_window_platform(s, error);
      ::unsetenv("SDL_VIDEO_X11_FORCE_EGL");
      if (!plat) GTEST_SKIP() << "no window: " << error;
      x_viewer view(x_.display());
      const Window win = view.find();
      ASSERT_NE(win, 0u);
      XSync(view.dpy(), False);
      seen[sdl_gl] = view.properties(win);
      const XWindowAttributes a = view.attributes(win);
      int w = 0, h = 0;
      plat->window_size(w, h);
      seen[sdl_gl]["(place and size)"] = std::to_string(a.x) + "," + std::to_string(a.y) + " " +
                                         std::to_string(a.width) + "x" +
                                         std::to_string(a.height) + " mapped " +
                                         std::to_string(a.map_state == IsViewable) + " game " +
                                         std::to_string(w) + "x" + std::to_string(h);
    }
    // The group SDL gives its windows is made of its own address, new with every start.
    for (auto& props : seen) props.erase("WM_HINTS");
    EXPECT_GT(seen[0].size(), 8u);
    EXPECT_EQ(seen[0], seen[1]);
  }
}

}  // namespace
}  // namespace px
