#pragma once
// The lines put before every shader source: the game's shaders carry no #version of their
// own, so the same text builds for desktop GL 3.3 and for GLSL ES 3.0 (phones).
#include <string>

namespace px::gfx {

enum class shader_dialect { gl330, gles300 };

std::string shader_preamble(shader_dialect dialect);

}  // namespace px::gfx
