#pragma once
// Connects the renderer to the world's frame: the game image, the default sprite draw,
// sprite animation data, composition and presentation.
namespace px {
class world;
}

namespace px::gfx {

class renderer;

// The renderer must outlive the world's frames (clear the hooks before it goes).
void attach_to_world(renderer& r, world& w);

}  // namespace px::gfx
