// Default vertex stage: positions through the projection, texture coordinates and tint on.
in vec2 a_position;
in vec2 a_texcoord;
in vec4 a_colour;

uniform mat4 u_matrix;

out vec2 v_texcoord;
out vec4 v_colour;
out vec2 v_world;

void main() {
  gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
  v_texcoord = a_texcoord;
  v_colour = a_colour;
  v_world = a_position;
}
