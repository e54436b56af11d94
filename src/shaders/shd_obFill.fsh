// A flat silhouette: every pixel takes the colour v_fcol, keeping the picture's alpha.
in vec2 v_texcoord;
in vec4 v_colour;

uniform sampler2D u_texture;
uniform vec3 v_fcol;

out vec4 out_colour;

void main() {
  vec4 c = texture(u_texture, v_texcoord) * v_colour;
  out_colour = vec4(v_fcol, c.a);
}
