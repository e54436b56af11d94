#pragma once
// The lines put before every shader source: the game's shaders carry no #version of their
// own, so the same text builds for desktop GL 3.3 and for GLSL ES 3.0 (phones).
#include <string>

namespace px::gfx {

enum class shader_dialect { gl330, gles300 };

std::string shader_preamble(shader_dialect dialect);

// A plain texture-times-tint shader inside the binary, for when the default shader's files
// are missing or do not build.
extern const char* const builtin_default_vertex;
extern const char* const builtin_default_fragment;

}  // namespace px::gfx
