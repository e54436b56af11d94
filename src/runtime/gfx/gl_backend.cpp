// The OpenGL back end: textures, framebuffers, programs and read-backs on the platform's context.
#include <algorithm>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/backend.hpp"
#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/gfx/shader_source.hpp"
#include "runtime/platform/bounded_read.hpp"
#include "runtime/platform/platform.hpp"

namespace px::gfx {

namespace fs = std::filesystem;

std::shared_ptr<texture_obj> upload_texture(const rgba_image& image) {
  auto t = std::make_shared<texture_obj>();
  t->tex = make_texture();
  t->width = image.width;
  t->height = image.height;
  glBindTexture(GL_TEXTURE_2D, t->tex.get());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.empty() ? nullptr : image.pixels.data());
  return t;
}

namespace {

bool read_text(const fs::path& p, std::string& out) {
  auto f = read_bounded(p, read_cap::shader);
  if (!f) {
    if (!f.missing()) log_line("shader source " + p.string() + " unreadable: " + f.why);
    return false;
  }
  out = std::move(f.bytes);
  return true;
}

gl_shader_object compile(GLenum kind, const std::string& source, std::string& error) {
  gl_shader_object sh(glCreateShader(kind));
  const char* text = source.c_str();
  glShaderSource(sh.get(), 1, &text, nullptr);
  glCompileShader(sh.get());
  GLint ok = 0;
  glGetShaderiv(sh.get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(sh.get(), GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(sh.get(), len, nullptr, log.data());
    error = (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
    return gl_shader_object();
  }
  return sh;
}

class gl_backend final : public backend {
 public:
  explicit gl_backend(platform& plat) : plat_(plat) {}

  bool draws() const override { return true; }
  void window_size(int& w, int& h) const override { plat_.window_size(w, h); }
  void drawable_size(int& w, int& h) const override { plat_.drawable_size(w, h); }

  std::shared_ptr<texture_obj> sprite_texture(rgba_image strip) override {
    return upload_texture(strip);
  }

  rgba_image texture_pixels(const texture_obj& t) override {
    rgba_image strip = make_image(t.width, t.height);
    glBindTexture(GL_TEXTURE_2D, t.tex.get());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, strip.pixels.data());
    return strip;
  }

  void apply_wrap(const texture_obj& t) override {
    glBindTexture(GL_TEXTURE_2D, t.tex.get());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }

  bool make_surface(surface_data& s, int width, int height) override {
  s.tex = upload_texture(make_image(width, height));
  s.fbo = make_framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex->tex.get(),
                         0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void read_surface(const surface_data& s, int x, int y, int w, int h, int row,
                    std::uint8_t* out) override {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo.get());
    glPixelStorei(GL_PACK_ROW_LENGTH, row);
    // Surface rows are stored top row first, so GL row r is image row r.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  }

  std::string no_pictures() const override { return {}; }

  bool read_source(const fs::path& path, std::string& text) override {
    return read_text(path, text);
  }

  bool build_program(shader_data& sd, const std::string& vertex, const std::string& fragment,
                     std::string& error) override {
    const std::string pre = shader_preamble(shader_dialect::gl330);
    gl_shader_object vs = compile(GL_VERTEX_SHADER, pre + vertex, error);
    if (!vs) return false;
    gl_shader_object fs_obj = compile(GL_FRAGMENT_SHADER, pre + fragment, error);
    if (!fs_obj) return false;
    sd.program = gl_program(glCreateProgram());
    const GLuint prog = sd.program.get();
    glAttachShader(prog, vs.get());
    glAttachShader(prog, fs_obj.get());
    glBindAttribLocation(prog, 0, "a_position");
    glBindAttribLocation(prog, 1, "a_texcoord");
    glBindAttribLocation(prog, 2, "a_colour");
    glBindAttribLocation(prog, 3, "a_data0");
    glBindAttribLocation(prog, 4, "a_data1");
    glBindAttribLocation(prog, 5, "a_data2");
    glBindFragDataLocation(prog, 0, "out_colour");
    glLinkProgram(prog);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint len = 0;
      glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
      std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
      glGetProgramInfoLog(prog, len, nullptr, log.data());
      error = "link: " + log;
      return false;
    }
    glDetachShader(prog, vs.get());
    glDetachShader(prog, fs_obj.get());

    glUseProgram(prog);
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int next_unit = 1;
    for (GLint i = 0; i < count; ++i) {
      char buf[256];
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
      std::string uname(buf, static_cast<std::size_t>(len));
      uniform_info info;
      info.type = type;
      info.size = size;
      info.location = glGetUniformLocation(prog, uname.c_str());
      if (info.location < 0) continue;  // a member of a block, not settable here
      std::string base = uname;
      if (base.size() > 3 && base.ends_with("[0]")) base.resize(base.size() - 3);
      sd.by_name[base] = info;
      sd.by_name[base + "[0]"] = info;
      sd.by_location[info.location] = info;
      if (type == GL_SAMPLER_2D) {
        if (base == "u_texture") {
          glUniform1i(info.location, 0);
        } else if (next_unit < 16) {
          sd.sampler_units[base] = next_unit;
          glUniform1i(info.location, next_unit);
          ++next_unit;
        }
      }
    }
    sd.u_matrix = glGetUniformLocation(prog, "u_matrix");
    sd.u_texture = glGetUniformLocation(prog, "u_texture");
    return true;
  }

 private:
  platform& plat_;
};

}  // namespace

std::unique_ptr<backend> make_gl_backend(platform& plat) {
  return std::make_unique<gl_backend>(plat);
}

}  // namespace px::gfx
