// Blend modes, uniforms and tints as they reach pixels.
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include <epoxy/gl.h>

#include "gfx_fixture.hpp"
#include "test_support.hpp"
#include "runtime/gfx/shader_source.hpp"

namespace px::test {
namespace {

using gfx::blend_mode;
using gfx::make_colour;

// One row of the blend table: the surface starts as dst, src is drawn over it in the given mode,
// and the pixel read back is compared with expected(). All channels are bytes, 0 to 255.
struct blend_case {
  const char* name;
  blend_mode mode;
  rgba dst;          // surface cleared to this (colour bytes, alpha byte)
  rgba src;          // rectangle drawn in this colour and alpha byte
};

// What each mode must produce, from the byte values (alpha as byte / 255).
rgba expected(const blend_case& c) {
  // The drawn alpha weighs the colours, while the surface's own alpha only enters the alpha sum
  // below. Normal 200 at alpha byte 128 over 0 gives 200 * 0.502 = 100.4, so 100.
  const double a = c.src[3] / 255.0, da = c.dst[3] / 255.0;
  rgba out{};
  for (int i = 0; i < 3; ++i) {
    const double s = c.src[i], d = c.dst[i];
    double v = 0;
    switch (c.mode) {
      case blend_mode::off: v = s; break;
      case blend_mode::add: v = std::min(255.0, s * a + d); break;
      // Normal and separate_alpha mix colours alike and differ only in the alpha they leave
      // behind.
      default: v = s * a + d * (1 - a); break;
    }
    out[i] = static_cast<int>(std::lround(v));
  }
  double alpha = 0;
  switch (c.mode) {
    case blend_mode::off: alpha = a; break;
    case blend_mode::normal: alpha = a + da * (1 - a); break;
    // Each alpha is weighted by itself, and the sum is capped at 1. Bytes 64 over 128 give 0.063 +
    // 0.252 = 0.315, so 80, where normal would give 160.
    case blend_mode::separate_alpha: alpha = std::min(1.0, a * a + da * da); break;
    case blend_mode::add: alpha = da; break;
  }
  out[3] = static_cast<int>(std::lround(alpha * 255));
  return out;
}

TEST_F(gfx_test, blend_modes_give_the_expected_pixels) {
  const blend_case cases[] = {
      {"normal over opaque", blend_mode::normal, {0, 0, 255, 255}, {200, 100, 50, 128}},
      {"normal over clear", blend_mode::normal, {0, 0, 0, 0}, {200, 100, 50, 64}},
      {"off replaces alpha too", blend_mode::off, {10, 20, 30, 255}, {200, 100, 50, 64}},
      {"separate over opaque white", blend_mode::separate_alpha, {255, 255, 255, 255},
       {200, 100, 50, 128}},
      {"separate over half", blend_mode::separate_alpha, {0, 0, 0, 128}, {200, 100, 50, 64}},
      {"separate over clear", blend_mode::separate_alpha, {0, 0, 0, 0}, {255, 0, 0, 204}},
      {"add", blend_mode::add, {100, 0, 0, 255}, {100, 100, 100, 128}},
  };
  const int surf = gfx->surface_create(4, 4);
  ASSERT_NE(surf, gfx::no_surface);
  for (const blend_case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(gfx->push_target(surf));
    // The cases share one surface, so each puts down its own colour and alpha before its mode is
    // set; otherwise the last case's pixels would enter the mix.
    gfx->set_blend(blend_mode::off);
    gfx->clear(make_colour(c.dst[0], c.dst[1], c.dst[2]), c.dst[3] / 255.0);
    gfx->set_blend(c.mode);
    gfx->draw_rectangle(0, 0, 4, 4, make_colour(c.src[0], c.src[1], c.src[2]),
                        c.src[3] / 255.0);
    gfx->pop_target();
    gfx->set_blend(blend_mode::normal);
    const rgba got = pixel(surf, 1, 1), want = expected(c);
    // One step of difference is allowed because the GPU's rounding to bytes need not match lround.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1) << "channel " << i;
  }
  // The picture-saving rule keeps an opaque background opaque under translucent art.
  EXPECT_EQ(expected(cases[3])[3], 255);
}

// The surface is one row with a pixel per float, so reading it back reads the whole array. A lost,
// shifted or cut-off entry shows up as a wrong byte at its own index.
TEST_F(gfx_test, float_array_uniforms_reach_pixels_exactly) {
  // Each pixel x shows entries of the array; values are k / 255 so bytes come back exact.
  struct array_case {
    const char* decl;
    int floats;
    const char* read;  // GLSL expression of the red channel for pixel i
  };
  // The last case fills 200 vec3 from 600 floats in a row. Pixel 4 reads vals[1][1], which must be
  // float 4; padding each vec3 to four floats would shift everything after the first.
  const array_case cases[] = {
      {"uniform float vals[600];", 600, "vals[i]"},
      {"uniform float vals[200];", 200, "vals[i]"},
      {"uniform vec3 vals[200];", 600, "vals[i / 3][i % 3]"},
  };
  for (const array_case& c : cases) {
    SCOPED_TRACE(c.decl);
    // gl_FragCoord.x lies at pixel centres, 0.5, 1.5 and so on, so cutting it to an int gives the
    // array index.
    const std::string fragment = std::string(c.decl) +
                                 "\nout vec4 out_colour;\n"
                                 "void main() {\n"
                                 "  int i = int(gl_FragCoord.x);\n"
                                 "  out_colour = vec4(" + c.read + ", 0.0, 0.0, 1.0);\n"
                                 "}\n";
    std::string error;
    const int sh = gfx->shader_from_source(c.decl, "", fragment, error);
    ASSERT_NE(sh, gfx::no_shader) << error;
    std::vector<float> values(static_cast<std::size_t>(c.floats));
    for (int i = 0; i < c.floats; ++i) {
      // Steps of 7 modulo 256 make neighbours differ and repeat only after 256 entries. Entry 36
      // is 255 and entry 37 wraps to 6.
      values[static_cast<std::size_t>(i)] = static_cast<float>((i * 7 + 3) % 256) / 255.0f;
    }
    const int surf = gfx->surface_create(c.floats, 1);
    ASSERT_TRUE(gfx->push_target(surf));
    gfx->shader_set(sh);
    gfx->set_uniform_f_array("vals", values);
    gfx->draw_rectangle(0, 0, c.floats, 1, gfx::c_white, 1);
    gfx->shader_reset();
    gfx->pop_target();
    gfx::rgba_image img;
    ASSERT_TRUE(gfx->surface_read(surf, 0, 0, c.floats, 1, img));
    for (int i = 0; i < c.floats; ++i) {
      ASSERT_EQ(img.at(i, 0)[0], (i * 7 + 3) % 256) << "entry " << i;
    }
    gfx->surface_free(surf);
  }
}

// The shader ignores the drawn colour and shows v_col only when i_mode is 1. Blue in the result
// would mean that the integer uniform did not arrive.
TEST_F(gfx_test, uniforms_set_by_name_and_by_handle_and_batches_keep_their_values) {
  std::string error;
  const int sh = gfx->shader_from_source(
      "tint_by_uniform", "",
      "uniform vec3 v_col; uniform int i_mode;\nout vec4 out_colour;\n"
      "void main() { out_colour = i_mode == 1 ? vec4(v_col, 1.0) : vec4(0.0, 0.0, 1.0, 1.0); }\n",
      error);
  ASSERT_NE(sh, gfx::no_shader) << error;
  const int surf = gfx->surface_create(2, 1);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->shader_set(sh);
  gfx->set_uniform_i("i_mode", 1);
  gfx->set_uniform_f("v_col", 1.0f, 0.0f, 0.0f);
  gfx->draw_rectangle(0, 0, 1, 1, gfx::c_white, 1);
  // A change of uniform between two draws must not repaint the first one.
  const float green[] = {0.0f, 1.0f, 0.0f};
  // The second colour goes in through the handle, the first went in by name. Both must reach the
  // same uniform for the right pixel to turn green.
  const int handle = gfx->uniform(sh, "v_col");
  ASSERT_GE(handle, 0);
  gfx->set_uniform_f(handle, green);
  gfx->draw_rectangle(1, 0, 2, 1, gfx::c_white, 1);
  gfx->set_uniform_f("no_such_uniform", 1.0f);  // ignored, logged once
  gfx->shader_reset();
  gfx->pop_target();
  EXPECT_EQ(pixel(surf, 0, 0), (rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixel(surf, 1, 0), (rgba{0, 255, 0, 255}));
  EXPECT_EQ(gfx->uniform(sh, "missing"), -1);
}

// Three ways of drawing share the surface: a rectangle in columns 0 to 1, a mesh in 2 to 4 and a
// sprite in 5 to 7. The comparison is exact, since a red value off by one would name another
// region.
TEST_F(gfx_test, identification_tints_arrive_unchanged) {
  // The colouring reads region numbers back from tints: red N, green 255, blue 0.
  std::string error;
  const int pass = gfx->shader_from_source(
      "pass_through", "", "in vec4 v_colour;\nout vec4 out_colour;\n"
                          "void main() { out_colour = v_colour; }\n",
      error);
  ASSERT_NE(pass, gfx::no_shader) << error;
  // White samples as 1.0 in every channel, so texture times tint leaves the tint as it is.
  const int white = gfx->sprite_from_image(gfx::make_image(4, 4, gfx::c_white, 255), 1, 0, 0);
  const int surf = gfx->surface_create(8, 3);
  for (int n : {0, 1, 7, 99, 127, 128, 199, 254, 255}) {
    SCOPED_TRACE(n);
    // Red is the low byte and 65280 is 255 in the green byte. For n = 7 the tint is 65287, which
    // must read back as 7, 255, 0.
    const std::uint32_t tint = 65280u + static_cast<std::uint32_t>(n);
    ASSERT_TRUE(gfx->push_target(surf));
    // Starting from zero alpha, a draw that misses its columns leaves 0 there and cannot pass on
    // the previous number's pixels.
    gfx->clear_zero();
    gfx->shader_set(pass);
    gfx->draw_rectangle(0, 0, 2, 3, tint, 1);
    const gfx::mesh_vertex v[] = {{2, 0, 0, 0, tint, 1}, {5, 0, 1, 0, tint, 1},
                                  {5, 3, 1, 1, tint, 1}, {2, 3, 0, 1, tint, 1}};
    const std::uint16_t idx[] = {0, 1, 2, 0, 2, 3};
    gfx->draw_triangles(white, 0, v, idx);
    // The default shader (texture x tint) keeps it too over a white texture.
    gfx->shader_reset();
    gfx->draw_sprite_ext(white, 0, 5, 0, 0.75, 0.75, 0, tint, 1);
    gfx->pop_target();
    const rgba want{n, 255, 0, 255};
    EXPECT_EQ(pixel(surf, 1, 1), want);
    EXPECT_EQ(pixel(surf, 3, 1), want);
    EXPECT_EQ(pixel(surf, 6, 1), want);
  }
}

// Needs a current GL context, and the caller deletes the object. The compile status is not looked
// at here: a stage that failed makes the later link fail, which vertex_uniform_vectors reports as
// -1.
GLuint compile_es(GLenum stage, const std::string& text) {
  const std::string src = gfx::shader_preamble(gfx::shader_dialect::gles300) + text;
  GLuint obj = glCreateShader(stage);
  const char* p = src.c_str();
  glShaderSource(obj, 1, &p, nullptr);
  glCompileShader(obj);
  return obj;
}

// Uniform vectors the vertex stage of a linked GLSL ES program uses, counted without any
// packing: each float, vector or array element a row, matrices a row per column.
int vertex_uniform_vectors(const std::string& vertex_text, const std::string& fragment_text) {
  // A linked program lists the uniforms of both stages together, so the names declared in the
  // vertex text are gathered first to leave out those that only the fragment stage has.
  std::set<std::string> declared;
  std::istringstream lines(vertex_text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, type, name;
    // Reads one declaration per line in the form "uniform type name". From "uniform vec3
    // vals[200];" the name kept is vals.
    if (!(words >> word) || word != "uniform" || !(words >> type >> name)) continue;
    declared.insert(name.substr(0, name.find_first_of("[;")));
  }
  GLuint vs = compile_es(GL_VERTEX_SHADER, vertex_text);
  GLuint fs = compile_es(GL_FRAGMENT_SHADER, fragment_text);
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  GLint linked = 0, count = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &linked);
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  int rows = linked ? 0 : -1;
  for (GLint i = 0; linked && i < count; ++i) {
    GLint size = 0;
    GLenum type = 0;
    char name[128] = {};
    glGetActiveUniform(prog, GLuint(i), sizeof name - 1, nullptr, &size, &type, name);
    // GL reports an array under the name of its first element, such as vals[0], so the index is
    // cut off to match the declared name.
    const std::string base = std::string(name).substr(0, std::string(name).find('['));
    if (!declared.count(base)) continue;
    const int per = type == GL_FLOAT_MAT4   ? 4
                    : type == GL_FLOAT_MAT3 ? 3
                    : type == GL_FLOAT_MAT2 ? 2
                                            : 1;
    // For an array, size is its element count, so a mat4 array of 10 adds 4 * 10 = 40 rows and a
    // vec3 array of 200 adds 200. Uniforms the linker dropped as unused are not listed and add
    // nothing.
    rows += per * size;
  }
  glDeleteProgram(prog);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return rows;
}

TEST_F(gfx_test, every_game_shader_builds_for_desktop_and_phone_dialects) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(PIXTERS_SOURCE_DIR) / "src" / "shaders";
  // Mesa compiles GLSL ES 3.0 inside a desktop context through ARB_ES3_compatibility.
  const bool es = epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // The fragment file stands for the shader, and a vertex file is looked up under the same name.
    if (entry.path().extension() != ".fsh") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    EXPECT_NE(gfx->shader(name), gfx::no_shader) << "see the log for the compiler's message";
    if (!es) continue;
    for (const char* ext : {".vsh", ".fsh"}) {
      fs::path file = dir / (name + ext);
      if (!fs::exists(file)) continue;
      const std::string text = read_file(file);
      const std::string src = gfx::shader_preamble(gfx::shader_dialect::gles300) + text;
      GLuint obj = glCreateShader(std::string(ext) == ".vsh" ? GL_VERTEX_SHADER
                                                            : GL_FRAGMENT_SHADER);
      const char* p = src.c_str();
      glShaderSource(obj, 1, &p, nullptr);
      glCompileShader(obj);
      GLint ok = 0;
      glGetShaderiv(obj, GL_COMPILE_STATUS, &ok);
      char log[1024] = {};
      // The log is fetched before the check so that a failure can print the compiler's message.
      glGetShaderInfoLog(obj, sizeof log, nullptr, log);
      EXPECT_TRUE(ok) << file << ": " << log;
      glDeleteShader(obj);
    }
    // Phones guarantee 256 vertex uniform vectors (GLSL ES 3.0), far fewer than desktops.
    const fs::path vsh = dir / (name + ".vsh");
    if (fs::exists(vsh)) {
      const int rows = vertex_uniform_vectors(read_file(vsh), read_file(entry.path()));
      // A failed link gives -1 and a vertex file with no recognised uniform gives 0. Without this
      // lower bound both would pass the limit below.
      EXPECT_GE(rows, 1) << "no uniforms found or the program does not link";
      EXPECT_LE(rows, 256) << vsh << ": more uniform vectors than phones guarantee";
    }
    ++checked;
  }
  // An empty shader folder would otherwise pass without building anything.
  EXPECT_GE(checked, 1);
}

}  // namespace
}  // namespace px::test
