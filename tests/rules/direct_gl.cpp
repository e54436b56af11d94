// Clears the bound framebuffer by hand.
#include <epoxy/gl.h>

void wipe() { glClear(GL_COLOR_BUFFER_BIT); }
