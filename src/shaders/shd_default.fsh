// Texture x tint x alpha.
in vec2 v_texcoord;
in vec4 v_colour;

uniform sampler2D u_texture;

out vec4 out_colour;

void main() {
  out_colour = texture(u_texture, v_texcoord) * v_colour;
}
