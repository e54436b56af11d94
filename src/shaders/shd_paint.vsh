// Colouring: a region's colour comes with its vertices (a_data0..2, filled in by the picture),
// so a change of one region redraws that region alone. A slot tinted with an identification
// colour (green 255, blue 0) belongs to region N = its red byte; every other tint is
// decoration and stays texture x tint.
in vec2 a_position;
in vec2 a_texcoord;
in vec4 a_colour;
in vec4 a_data0;  // region colour, how strongly it is applied
in vec4 a_data1;  // previous colour and the disc's radius while revealed, else radius -1
in vec4 a_data2;  // xy: the disc's centre

uniform mat4 u_matrix;

out vec2 v_texcoord;
out vec4 v_colour;
out vec2 v_world;
flat out float v_is_region;
flat out vec4 v_region;  // rgb = region colour, a = how strongly it is applied
flat out vec4 v_fade;    // rgb = previous colour, a = radius (negative: not revealed)
flat out vec2 v_centr;

void main() {
  gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
  v_texcoord = a_texcoord;
  v_colour = a_colour;
  v_world = a_position;
  vec3 tint = floor(a_colour.rgb * 255.0 + 0.5);
  v_is_region = (tint.g == 255.0 && tint.b == 0.0) ? 1.0 : 0.0;
  v_region = vec4(1.0, 1.0, 1.0, 0.0);
  v_fade = vec4(1.0, 1.0, 1.0, -1.0);
  v_centr = vec2(0.0);
  if (v_is_region > 0.5 && tint.r < 200.0) {
    v_region = a_data0;
    v_fade = a_data1;
    v_centr = a_data2.xy;
  }
}
