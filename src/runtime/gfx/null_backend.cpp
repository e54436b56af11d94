// The null back end: sizes and a sprite's pixels are kept, nothing is drawn or compiled.
#include "runtime/gfx/backend.hpp"
#include "runtime/gfx/renderer_impl.hpp"

namespace px::gfx {

namespace {

class null_backend final : public backend {
 public:
  null_backend(int w, int h) : w_(w), h_(h) {}

  bool draws() const override { return false; }
  void window_size(int& w, int& h) const override {
    w = w_;
    h = h_;
  }
  void drawable_size(int& w, int& h) const override { window_size(w, h); }

  std::shared_ptr<texture_obj> sprite_texture(rgba_image strip) override {
    auto t = std::make_shared<texture_obj>();
    t->width = strip.width;
    t->height = strip.height;
    t->pixels = std::move(strip);
    return t;
  }
  rgba_image texture_pixels(const texture_obj& t) override { return t.pixels; }
  void apply_wrap(const texture_obj&) override {}

  // The size only: nothing is ever drawn into it, and it reads back as zero bytes.
  bool make_surface(surface_data& s, int w, int h) override {
    s.tex = std::make_shared<texture_obj>();
    s.tex->width = w;
    s.tex->height = h;
    return true;
  }
  void read_surface(const surface_data&, int, int, int, int, int, std::uint8_t*) override {}
  std::string no_pictures() const override {
    return "no renderer output in this run (null renderer)";
  }

  // A name without a program or uniforms.
  bool read_source(const std::filesystem::path&, std::string& text) override {
    text.clear();
    return true;
  }
  bool build_program(shader_data&, const std::string&, const std::string&,
                     std::string&) override {
    return true;
  }

 private:
  int w_, h_;
};

}  // namespace

std::unique_ptr<backend> make_null_backend(int w, int h) {
  return std::make_unique<null_backend>(w, h);
}

}  // namespace px::gfx
