// The cross-fade of a screen change in one pass: the live game image laid over the photograph
// of the screen left behind exactly as normal blending would lay it, without reading the
// window back. Both images cover the same rectangle.
in vec2 v_texcoord;
in vec4 v_colour;

uniform sampler2D u_texture;  // the live game image
uniform sampler2D s_photo;

out vec4 out_colour;

void main() {
  vec4 live = texture(u_texture, v_texcoord) * v_colour;
  vec4 photo = texture(s_photo, v_texcoord);
  out_colour = vec4(mix(photo.rgb, live.rgb, live.a), live.a + photo.a * (1.0 - live.a));
}
