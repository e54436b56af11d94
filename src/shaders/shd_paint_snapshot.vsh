// Save picture: as shd_paint.vsh, but every region is drawn fully in its colour. A slot
// tinted with an identification colour (green 255, blue 0) belongs to region N = its red
// byte; every other tint is decoration and stays texture x tint.
in vec2 a_position;
in vec2 a_texcoord;
in vec4 a_colour;

uniform mat4 u_matrix;
// Packed four numbers a vector: phones guarantee only 256 vertex uniform vectors.
uniform vec3 v_colors[200];  // region N's colour
uniform int i_fade_idx;

out vec2 v_texcoord;
out vec4 v_colour;
out vec2 v_world;
flat out float v_is_region;
flat out vec4 v_region;   // rgb = region colour, a = how strongly it is applied
flat out float v_fading;  // 1 for the region being revealed

void main() {
  gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
  v_texcoord = a_texcoord;
  v_colour = a_colour;
  v_world = a_position;
  vec3 tint = floor(a_colour.rgb * 255.0 + 0.5);
  v_is_region = (tint.g == 255.0 && tint.b == 0.0) ? 1.0 : 0.0;
  int n = int(tint.r);
  v_region = vec4(1.0, 1.0, 1.0, 0.0);
  v_fading = 0.0;
  if (v_is_region > 0.5 && n < 200) {
    v_region = vec4(v_colors[n], 1.0);
    v_fading = (n == i_fade_idx) ? 1.0 : 0.0;
  }
}
