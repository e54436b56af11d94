// Texture x tint x alpha, faded out toward the edges of a rectangle: v_rect (left, top,
// right, bottom, drawing units) with a soft edge f_border units wide inside it.
in vec2 v_texcoord;
in vec4 v_colour;
in vec2 v_world;

uniform sampler2D u_texture;
uniform vec4 v_rect;
uniform float f_border;

out vec4 out_colour;

void main() {
  vec4 c = texture(u_texture, v_texcoord) * v_colour;
  float d = min(min(v_world.x - v_rect.x, v_rect.z - v_world.x),
                min(v_world.y - v_rect.y, v_rect.w - v_world.y));
  float k = f_border > 0.0 ? clamp(d / f_border, 0.0, 1.0) : step(0.0, d);
  out_colour = vec4(c.rgb, c.a * k);
}
