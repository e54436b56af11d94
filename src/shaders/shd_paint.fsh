// Colouring: region pixels take their region's colour with the artwork's grey shading kept
// and a faint crayon grain from the grid; decoration is texture x tint; nothing is drawn
// outside the picture window.
in vec2 v_texcoord;
in vec4 v_colour;
in vec2 v_world;
flat in float v_is_region;
flat in vec4 v_region;
flat in vec4 v_fade;
flat in vec2 v_centr;

uniform sampler2D u_texture;
uniform sampler2D s_grid;
uniform vec4 v_rect;

out vec4 out_colour;

void main() {
  if (v_world.x < v_rect.x || v_world.y < v_rect.y || v_world.x >= v_rect.z ||
      v_world.y >= v_rect.w)
    discard;
  vec4 art = texture(u_texture, v_texcoord);
  if (v_is_region < 0.5) {
    out_colour = art * v_colour;
    return;
  }
  vec3 colour = v_region.rgb;
  // Outside the growing disc the region still shows its previous colour.
  if (v_fade.a >= 0.0 && distance(v_world, v_centr) > v_fade.a) colour = v_fade.rgb;
  // The art is white paper with grey shading: its lightness carries the shading.
  float shade = dot(art.rgb, vec3(0.299, 0.587, 0.114));
  vec3 painted = colour * shade;
  // Lit parts (the white of the paper) get a soft sheen so colours are not flat.
  painted += (vec3(1.0) - colour) * smoothstep(0.9, 1.0, shade) * 0.06;
  // Crayon grain: a little paper shows through the colour; on white nothing changes, so a
  // region coloured white looks like an uncoloured one.
  float grain = 1.0 - texture(s_grid, v_world / 128.0).r;
  painted = mix(painted, vec3(shade), clamp(grain * 2.5, 0.0, 0.2));
  vec3 rgb = mix(art.rgb, clamp(painted, 0.0, 1.0), v_region.a);
  out_colour = vec4(rgb, art.a * v_colour.a);
}
