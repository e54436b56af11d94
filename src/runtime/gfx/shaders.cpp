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

// Counts the floats one element of a uniform type takes in op_values: GL_FLOAT_VEC3 gives 3, a
// matrix 16. The answer 0 marks a type that is not handled, and write_uniform, write_array and
// write_uniform_op all test for it before they go on, which also keeps the last two from dividing
// by zero.
int uniform_components(GLenum type) {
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

// Recorded values are floats whatever the uniform's type, so this tells which types GL takes as
// integers. A sampler is among them because its value is the number of a texture unit.
bool uniform_is_int(GLenum type) {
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

namespace {

// Records a write of `count` elements of the uniform's own type to the current shader.
void write_uniform(renderer::impl& m, const uniform_info& u, const float* v, int count) {
  const int k = uniform_components(u.type);
  if (k == 0 || count <= 0) return;
  gl_op op;
  op.what = gl_op::kind::uniform;
  op.shader = m.current_shader;
  op.location = u.location;
  op.type = u.type;
  // Counted in floats, not elements: two elements of a vec3 array give 2 * 3 = 6, and
  // write_uniform_op divides by 3 again to get the 2 that the device call wants.
  op.count = count * k;
  // An offset rather than a pointer, since op_values may move as it grows. It has to be taken
  // before the insert, while the size still marks where these values will start.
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

// An id is a position in shaders. Negative ids, ids past the end and unused slots all give null,
// so callers can pass on an id without checking it first.
shader_data* renderer::impl::shader(int id) {
  if (id < 0 || id >= static_cast<int>(shaders.size())) return nullptr;
  shader_data& s = shaders[static_cast<std::size_t>(id)];
  return s.used ? &s : nullptr;
}

// Nothing is registered until the program has built, so a failure leaves both shaders and
// shader_by_name as they were. Building a name a second time appends another entry: the old id
// keeps its program, while the name now leads to the new one.
int renderer::impl::build_shader(const std::string& name, const std::string& vertex,
                                 const std::string& fragment, std::string& error) {
  shader_data sd;
  sd.name = name;
  if (!dev->build_program(sd, vertex, fragment, error)) return no_shader;
  sd.used = true;
  shaders.push_back(std::move(sd));
  const int id = static_cast<int>(shaders.size() - 1);
  shader_by_name[name] = id;
  return id;
}

void renderer::impl::write_uniform_op(const gl_op& op) {
  const int k = uniform_components(op.type);
  if (k == 0) return;
  // The values must still stand in op_values at first_value when the op is played back, so the
  // pool may not be emptied before the ops that point into it.
  dev->uniform(op.location, op.type, op_values.data() + op.first_value, op.count / k);
}

const uniform_info* renderer::impl::find_uniform(const std::string& name) {
  shader_data* s = shader(current_shader);
  // Without a program (the null back end) there are no uniforms, and nothing worth a log line.
  if (!s || !s->program) return nullptr;
  auto it = s->by_name.find(name);
  if (it == s->by_name.end()) {
    // A uniform the compiler dropped as unused is not an error; say so once.
    log_once("u:" + s->name + ":" + name,
             "shader " + s->name + " has no active uniform \"" + name + "\"");
    return nullptr;
  }
  // The caller is about to change this uniform, so draws batched so far go out first and keep the
  // old value. Flushing only after the lookup succeeds means that an unknown name does not break
  // up the batch.
  flush();
  return &it->second;
}

// The same lookup by handle. The -1 that uniform() gives for an absent name ends here without a
// log line, so callers may keep such a handle and go on setting it.
const uniform_info* renderer::impl::find_uniform(int location) {
  shader_data* s = shader(current_shader);
  if (!s || location < 0) return nullptr;
  auto it = s->by_location.find(location);
  if (it == s->by_location.end()) return nullptr;
  flush();
  return &it->second;
}

// ---------------------------------------------------------------------------------------

int renderer::shader(const std::string& name) { return p_->load_shader(name); }

// Built shaders are answered from shader_by_name without touching the disk. Failures are not
// entered there, so another call for the same name reads the files again.
int renderer::impl::load_shader(const std::string& name) {
  impl& m = *this;
  if (auto it = m.shader_by_name.find(name); it != m.shader_by_name.end()) return it->second;
  std::string vertex, fragment, error;
  const fs::path dir(m.shader_dir);
  if (!m.dev->read_source(dir / (name + ".fsh"), fragment)) {
    m.log_once("sh:" + name, "shader " + name + ": cannot read " +
                                 (dir / (name + ".fsh")).string());
    return no_shader;
  }
  // The fragment file is required, but a shader may leave out its vertex file and then shares
  // shd_default.vsh. Its own file is tried first so that it wins when both exist.
  if (!m.dev->read_source(dir / (name + ".vsh"), vertex) &&
      !m.dev->read_source(dir / "shd_default.vsh", vertex)) {
    m.log_once("sh:" + name, "shader " + name + ": no vertex stage");
    return no_shader;
  }
  const int id = m.build_shader(name, vertex, fragment, error);
  if (id == no_shader) m.log_once("sh:" + name, "shader " + name + " does not build: " + error);
  return id;
}

// An empty vertex text asks for the shared default stage. Unlike load_shader this does not look
// the name up first, so each call builds anew, and problems go to the caller through error instead
// of the log.
int renderer::shader_from_source(const std::string& name, const std::string& vertex,
                                 const std::string& fragment, std::string& error) {
  impl& m = *p_;
  std::string vs = vertex;
  if (vs.empty() && !m.dev->read_source(fs::path(m.shader_dir) / "shd_default.vsh", vs)) {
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
  // Selecting the current shader again leaves the batch whole. This test comes after the fallback
  // above, so a bad id costs no flush either when the default is already selected.
  if (shader == m.current_shader) return;
  // Batched draws belong to the shader that was current when they were made, so they must go out
  // before current_shader changes.
  m.flush();
  m.current_shader = shader;
}

void renderer::shader_reset() { shader_set(p_->default_shader); }
int renderer::shader_current() const { return p_->current_shader; }

// The handle is a bare location, and the setters look it up in whichever shader is current at that
// time. Use it only while the shader it came from is selected.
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
  const int k = uniform_components(u.type);
  if (k == 0) return;
  // Limited both by the array's declared size and by the whole elements supplied. For a vec2[4]
  // and 7 floats this is min(4, 7 / 2) = 3, and the last float is dropped. With less than one
  // element the count is 0 and write_uniform records nothing.
  const int count = std::min(u.size, static_cast<int>(values.size()) / k);
  write_uniform(m, u, values.data(), count);
}
void write_single(renderer::impl& m, const uniform_info& u, std::span<const float> values) {
  // Sixteen is the most any handled type takes, so write_uniform can read a full element from
  // here. Missing components stay zero: a vec3 given two values gets 0 as its third. Values past
  // the sixteenth are ignored.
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
  shader_data* s = m.shader(m.current_shader);
  if (s && !s->program) return;  // the null back end's: nothing is sampled
  if (!s || !tex) {
    m.log_once("samp:" + name, "sampler " + name + ": no shader or no such " + what);
    return;
  }
  auto it = s->sampler_units.find(name);
  if (it == s->sampler_units.end()) {
    m.log_once("samp:" + s->name + name, "shader " + s->name + " has no sampler " + name);
    return;
  }
  // Draws batched before this call must not pick up the new texture or wrap mode.
  m.flush();
  // Wrapping is a setting of the texture, not of the sampler, so changing it here affects every
  // later use of the same texture.
  if (tex->repeat != repeat) {
    // Draws kept so far sample it as it was.
    m.sync();
    tex->repeat = repeat;
    m.dev->apply_wrap(*tex);
    ++tex->version;
  }
  // A unit holds one texture, so the earlier entry for it goes before the new one is added.
  std::erase_if(s->bound, [&](const auto& bound) { return bound.first == it->second; });
  // The entry shares ownership of the texture and does not remember the sprite or surface. The
  // texture therefore outlives a deleted sprite, and a sprite that later gets a texture of another
  // size leaves this binding on the old one.
  s->bound.emplace_back(it->second, tex);
}
}  // namespace

// The frame is ignored and the whole texture is bound, so for a sprite of several frames the
// shader sees the full grid. A custom sprite has no texture and ends in the log line.
void renderer::set_sampler(const std::string& name, int sprite, int /*frame*/, bool repeat) {
  const sprite_data* sp = p_->sprite(sprite);
  bind_sampler(*p_, name, sp ? sp->tex : nullptr, repeat, "sprite");
}

void renderer::set_sampler_surface(const std::string& name, int surface, bool repeat) {
  const surface_data* sf = p_->surface(surface);
  bind_sampler(*p_, name, sf ? sf->tex : nullptr, repeat, "surface");
}

}  // namespace px::gfx
