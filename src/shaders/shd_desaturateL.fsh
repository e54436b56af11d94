// Texture x tint x alpha in grey: each pixel becomes its luminance.
in vec2 v_texcoord;
in vec4 v_colour;

uniform sampler2D u_texture;

out vec4 out_colour;

void main() {
  vec4 c = texture(u_texture, v_texcoord) * v_colour;
  float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  out_colour = vec4(vec3(l), c.a);
}
