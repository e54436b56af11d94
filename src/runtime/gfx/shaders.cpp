// Shaders: loading by name, the shared attribute layout, uniforms by name or handle, samplers.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/entity/log.hpp"
#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/gfx/shader_source.hpp"
#include "runtime/platform/bounded_read.hpp"

namespace px::gfx {

namespace fs = std::filesystem;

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

int components_of(GLenum type) {
  switch (type) {
    case GL_FLOAT:
    case GL_INT:
    case GL_BOOL:
    case GL_SAMPLER_2D:
      return 1;
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
      return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
      return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
      return 4;
    case GL_FLOAT_MAT4:
      return 16;
    default:
      return 0;
  }
}

bool is_int_type(GLenum type) {
  switch (type) {
    case GL_INT:
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4:
    case GL_BOOL:
    case GL_BOOL_VEC2:
    case GL_BOOL_VEC3:
    case GL_BOOL_VEC4:
    case GL_SAMPLER_2D:
      return true;
    default:
      return false;
  }
}

// Writes `count` elements of the uniform's own type from floats (ints are rounded).
void write_uniform_gl(GLint location, GLenum type, const float* v, int count) {
  const int k = components_of(type);
  if (k == 0 || count <= 0) return;
  if (k == 16) {
    glUniformMatrix4fv(location, count, GL_FALSE, v);
    return;
  }
  if (is_int_type(type)) {
    std::vector<GLint> iv(static_cast<std::size_t>(k * count));
    for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<GLint>(std::lround(v[i]));
    switch (k) {
      case 1:
        glUniform1iv(location, count, iv.data());
        break;
      case 2:
        glUniform2iv(location, count, iv.data());
        break;
      case 3:
        glUniform3iv(location, count, iv.data());
        break;
      default:
        glUniform4iv(location, count, iv.data());
        break;
    }
    return;
  }
  switch (k) {
    case 1:
      glUniform1fv(location, count, v);
      break;
    case 2:
      glUniform2fv(location, count, v);
      break;
    case 3:
      glUniform3fv(location, count, v);
      break;
    default:
      glUniform4fv(location, count, v);
      break;
  }
}

// Records a write of `count` elements of the uniform's own type to the current shader.
void write_uniform(renderer::impl& m, const uniform_info& u, const float* v, int count) {
  const int k = components_of(u.type);
  if (k == 0 || count <= 0) return;
  gl_op op;
  op.what = gl_op::kind::uniform;
  op.shader = m.current_shader;
  op.location = u.location;
  op.type = u.type;
  op.count = count * k;
  op.first_value = static_cast<std::uint32_t>(m.op_values.size());
  m.op_values.insert(m.op_values.end(), v, v + static_cast<std::ptrdiff_t>(count) * k);
  m.record(std::move(op));
}

}  // namespace

const char* const builtin_default_vertex = R"(in vec2 a_position;
in vec2 a_texcoord;
in vec4 a_colour;
uniform mat4 u_matrix;
out vec2 v_texcoord;
out vec4 v_colour;
out vec2 v_world;
void main() {
  gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
  v_texcoord = a_texcoord;
  v_colour = a_colour;
  v_world = a_position;
}
)";

const char* const builtin_default_fragment = R"(in vec2 v_texcoord;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 out_colour;
void main() { out_colour = texture(u_texture, v_texcoord) * v_colour; }
)";

std::string shader_preamble(shader_dialect dialect) {
  if (dialect == shader_dialect::gles300) {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision mediump sampler2D;\n#line 1\n";
  }
  return "#version 330 core\n#line 1\n";
}

shader_data* renderer::impl::shader(int id) {
  if (id < 0 || id >= static_cast<int>(shaders.size())) return nullptr;
  shader_data& s = shaders[static_cast<std::size_t>(id)];
  return s.used ? &s : nullptr;
}

int renderer::impl::build_shader(const std::string& name, const std::string& vertex,
                                 const std::string& fragment, std::string& error) {
  if (null_gl) {  // a name without a program or uniforms
    shader_data sd;
    sd.name = name;
    sd.used = true;
    shaders.push_back(std::move(sd));
    const int id = static_cast<int>(shaders.size() - 1);
    shader_by_name[name] = id;
    return id;
  }
  const std::string pre = shader_preamble(shader_dialect::gl330);
  gl_shader_object vs = compile(GL_VERTEX_SHADER, pre + vertex, error);
  if (!vs) return no_shader;
  gl_shader_object fs_obj = compile(GL_FRAGMENT_SHADER, pre + fragment, error);
  if (!fs_obj) return no_shader;
  shader_data sd;
  sd.name = name;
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
    return no_shader;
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
  sd.used = true;
  shaders.push_back(std::move(sd));
  const int id = static_cast<int>(shaders.size() - 1);
  shader_by_name[name] = id;
  return id;
}

void renderer::impl::write_uniform_op(const gl_op& op) {
  const int k = components_of(op.type);
  if (k == 0) return;
  write_uniform_gl(op.location, op.type, op_values.data() + op.first_value, op.count / k);
}

const uniform_info* renderer::impl::find_uniform(const std::string& name) {
  if (null_gl) return nullptr;  // no uniforms, and nothing worth a log line
  shader_data* s = shader(current_shader);
  if (!s) return nullptr;
  auto it = s->by_name.find(name);
  if (it == s->by_name.end()) {
    // A uniform the compiler dropped as unused is not an error; say so once.
    log_once("u:" + s->name + ":" + name,
             "shader " + s->name + " has no active uniform \"" + name + "\"");
    return nullptr;
  }
  flush();
  return &it->second;
}

const uniform_info* renderer::impl::find_uniform(int location) {
  shader_data* s = shader(current_shader);
  if (!s || location < 0) return nullptr;
  auto it = s->by_location.find(location);
  if (it == s->by_location.end()) return nullptr;
  flush();
  return &it->second;
}

// ---------------------------------------------------------------------------------------

int renderer::shader(const std::string& name) {
  impl& m = *p_;
  if (auto it = m.shader_by_name.find(name); it != m.shader_by_name.end()) return it->second;
  std::string vertex, fragment, error;
  if (m.null_gl) return m.build_shader(name, vertex, fragment, error);
  const fs::path dir(m.shader_dir);
  if (!read_text(dir / (name + ".fsh"), fragment)) {
    m.log_once("sh:" + name, "shader " + name + ": cannot read " +
                                 (dir / (name + ".fsh")).string());
    return no_shader;
  }
  if (!read_text(dir / (name + ".vsh"), vertex) &&
      !read_text(dir / "shd_default.vsh", vertex)) {
    m.log_once("sh:" + name, "shader " + name + ": no vertex stage");
    return no_shader;
  }
  const int id = m.build_shader(name, vertex, fragment, error);
  if (id == no_shader) m.log_once("sh:" + name, "shader " + name + " does not build: " + error);
  return id;
}

int renderer::shader_from_source(const std::string& name, const std::string& vertex,
                                 const std::string& fragment, std::string& error) {
  impl& m = *p_;
  if (m.null_gl) return m.build_shader(name, vertex, fragment, error);
  std::string vs = vertex;
  if (vs.empty() && !read_text(fs::path(m.shader_dir) / "shd_default.vsh", vs)) {
    error = "no default vertex stage";
    return no_shader;
  }
  return m.build_shader(name, vs, fragment, error);
}

bool renderer::shader_exists(int shader) const { return p_->shader(shader) != nullptr; }
int renderer::default_shader() const { return p_->default_shader; }

void renderer::shader_set(int shader) {
  impl& m = *p_;
  if (!m.shader(shader)) {
    m.log_once("set" + std::to_string(shader),
               "selecting a shader that does not exist (" + std::to_string(shader) + ")");
    shader = m.default_shader;
  }
  if (shader == m.current_shader) return;
  m.flush();
  m.current_shader = shader;
}

void renderer::shader_reset() { shader_set(p_->default_shader); }
int renderer::shader_current() const { return p_->current_shader; }

int renderer::uniform(int shader, const std::string& name) const {
  const shader_data* s = p_->shader(shader);
  if (!s) return -1;
  auto it = s->by_name.find(name);
  return it == s->by_name.end() ? -1 : it->second.location;
}

void renderer::set_uniform_i(const std::string& name, int value) {
  if (const uniform_info* u = p_->find_uniform(name)) {
    const float v = static_cast<float>(value);
    write_uniform(*p_, *u, &v, 1);
  }
}

void renderer::set_uniform_f(const std::string& name, float x) {
  const float v[4] = {x, 0, 0, 0};
  if (const uniform_info* u = p_->find_uniform(name)) write_uniform(*p_, *u, v, 1);
}
void renderer::set_uniform_f(const std::string& name, float x, float y) {
  const float v[4] = {x, y, 0, 0};
  if (const uniform_info* u = p_->find_uniform(name)) write_uniform(*p_, *u, v, 1);
}
void renderer::set_uniform_f(const std::string& name, float x, float y, float z) {
  const float v[4] = {x, y, z, 0};
  if (const uniform_info* u = p_->find_uniform(name)) write_uniform(*p_, *u, v, 1);
}
void renderer::set_uniform_f(const std::string& name, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  if (const uniform_info* u = p_->find_uniform(name)) write_uniform(*p_, *u, v, 1);
}

namespace {
void write_array(renderer::impl& m, const uniform_info& u, std::span<const float> values) {
  const int k = components_of(u.type);
  if (k == 0) return;
  const int count = std::min(u.size, static_cast<int>(values.size()) / k);
  write_uniform(m, u, values.data(), count);
}
void write_single(renderer::impl& m, const uniform_info& u, std::span<const float> values) {
  float v[16] = {};
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 16), v);
  write_uniform(m, u, v, 1);
}
}  // namespace

void renderer::set_uniform_f_array(const std::string& name, std::span<const float> values) {
  if (const uniform_info* u = p_->find_uniform(name)) write_array(*p_, *u, values);
}
void renderer::set_uniform_i(int handle, int value) {
  if (const uniform_info* u = p_->find_uniform(handle)) {
    const float v = static_cast<float>(value);
    write_uniform(*p_, *u, &v, 1);
  }
}
void renderer::set_uniform_f(int handle, std::span<const float> components) {
  if (const uniform_info* u = p_->find_uniform(handle)) write_single(*p_, *u, components);
}
void renderer::set_uniform_f_array(int handle, std::span<const float> values) {
  if (const uniform_info* u = p_->find_uniform(handle)) write_array(*p_, *u, values);
}

namespace {
// Binds a texture to a sampler of the current shader; `what` names the source in the log.
void bind_sampler(renderer::impl& m, const std::string& name,
                  const std::shared_ptr<texture_obj>& tex, bool repeat, const char* what) {
  if (m.null_gl) return;
  shader_data* s = m.shader(m.current_shader);
  if (!s || !tex) {
    m.log_once("samp:" + name, "sampler " + name + ": no shader or no such " + what);
    return;
  }
  auto it = s->sampler_units.find(name);
  if (it == s->sampler_units.end()) {
    m.log_once("samp:" + s->name + name, "shader " + s->name + " has no sampler " + name);
    return;
  }
  m.flush();
  if (tex->repeat != repeat) {
    // Draws kept so far sample it as it was.
    m.sync();
    set_texture_repeat(*tex, repeat);
    ++tex->version;
  }
  std::erase_if(s->bound, [&](const auto& bound) { return bound.first == it->second; });
  s->bound.emplace_back(it->second, tex);
}
}  // namespace

void renderer::set_sampler(const std::string& name, int sprite, int /*frame*/, bool repeat) {
  const sprite_data* sp = p_->sprite(sprite);
  bind_sampler(*p_, name, sp ? sp->tex : nullptr, repeat, "sprite");
}

void renderer::set_sampler_surface(const std::string& name, int surface, bool repeat) {
  const surface_data* sf = p_->surface(surface);
  bind_sampler(*p_, name, sf ? sf->tex : nullptr, repeat, "surface");
}

}  // namespace px::gfx
