// Horizontal blur of the screen transition: a 9-tap box of weights over blur_lvl texels to
// each side. Level 0 gives the image unchanged.
in vec2 v_texcoord;
in vec4 v_colour;

uniform sampler2D u_texture;
uniform float blur_lvl;
uniform float pixel_size;

out vec4 out_colour;

void main() {
  float step_size = blur_lvl * pixel_size / 4.0;
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int i = -4; i <= 4; ++i) {
    float w = 5.0 - abs(float(i));
    sum += texture(u_texture, v_texcoord + vec2(float(i) * step_size, 0.0)) * w;
    total += w;
  }
  out_colour = sum / total * v_colour;
}
