// Identification image: every visible pixel in its slot's exact tint, fully opaque.
in vec2 v_texcoord;
in vec4 v_colour;

uniform sampler2D u_texture;

out vec4 out_colour;

void main() {
  if (texture(u_texture, v_texcoord).a <= 0.0) discard;
  out_colour = vec4(v_colour.rgb, 1.0);
}
