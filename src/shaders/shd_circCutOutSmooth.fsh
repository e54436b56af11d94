// Texture x tint x alpha kept only inside a circle: v_circ (centre x, centre y, radius, drawing
// units) with a soft edge f_border units wide inside its rim.
in vec2 v_texcoord;
in vec4 v_colour;
in vec2 v_world;

uniform sampler2D u_texture;
uniform vec3 v_circ;
uniform float f_border;

out vec4 out_colour;

void main() {
  vec4 c = texture(u_texture, v_texcoord) * v_colour;
  float d = v_circ.z - distance(v_world, v_circ.xy);
  float k = f_border > 0.0 ? clamp(d / f_border, 0.0, 1.0) : step(0.0, d);
  out_colour = vec4(c.rgb, c.a * k);
}
