// The null back end: sizes and a sprite's pixels are kept, nothing is drawn or compiled, and
// there is no window. The renderer's frames run on it as on GL; each operation does nothing.
#include <limits>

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
  // No GPU to refuse a picture: long strips stay one row.
  int max_texture_size() const override { return std::numeric_limits<int>::max(); }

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

  // A name without a program or uniforms: a batch drawn with it has nothing to run.
  bool read_source(const std::filesystem::path&, std::string& text) override {
    text.clear();
    return true;
  }
  bool build_program(shader_data&, const std::string&, const std::string&,
                     std::string&) override {
    return true;
  }

  // Pictures of nothing: kept, recalled and copied as on GL, at no cost.
  bool make_picture(gl_texture&, gl_framebuffer&, int, int) override { return true; }
  void blit(const gl_framebuffer&, const gl_framebuffer&, const std::array<int, 4>&, int,
            int) override {}
  void unbind() override {}

  void run_begin() override {}
  void run_end() override {}
  void target(const surface_data&) override {}
  void forget_target() override {}
  void scissor(bool, const std::array<int, 4>&) override {}
  void clear(const std::array<float, 4>&) override {}
  void use_program(int, const shader_data&) override {}
  void uniform(GLint, GLenum, const float*, int) override {}
  void copy_image(const surface_data&, const surface_data&) override {}
  void prepare_draw(int, shader_data&, const gl_op&, const gpu_vertex*,
                    const std::uint32_t*) override {}
  void draw_range(std::uint32_t, std::uint32_t) override {}
  void resume_draw(const gl_op&) override {}

  bool shows_window() override { return false; }
  bool take_redraw_request() override { return false; }
  bool show_rects(const surface_data&, const std::vector<std::array<int, 4>>&) override {
    return false;
  }
  void show_whole(const surface_data&, const shader_data*) override {}
  void swap_buffers() override {}
  const std::uint32_t* read_rows(const surface_data&, const std::array<int, 4>&) override {
    return nullptr;
  }
  void write_rows(const surface_data&, const std::array<int, 4>&, const std::uint32_t*) override {}

  void release_textures(const surface_data&, const shader_data&, const texture_obj&) override {}
  void warm_window(const surface_data&) override {}
  void warm_draw(const surface_data&, const shader_data&, const texture_obj&) override {}

 private:
  int w_, h_;
};

}  // namespace

std::unique_ptr<backend> make_null_backend(int w, int h) {
  return std::make_unique<null_backend>(w, h);
}

}  // namespace px::gfx
