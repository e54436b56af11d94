#pragma once
// The pictures the gallery shows. Each kind of picture (the catalogue's scenes, the pages of the
// stories, a family's own pictures) is a source that lists its coloured pictures; a new kind
// plugs in by adding its source to the game's gallery_sources, without touching the gallery.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/gfx/image.hpp"

namespace px {

class game_context;

struct gallery_picture {
  std::string id;    // unique among all sources, and safe in a file name: "fox", "sc_dogs_2"
  std::string name;  // how exported files begin: "fox", "sc_dogs-page-3"
  bool coloured = true;  // false: listed only for its colouring page
  std::int64_t coloured_at = 0;  // when it was last coloured, seconds since 1970; 0 unknown
  // The picture as it looks finished (blank: its uncoloured line art, a colouring page), at
  // `scale` of its full resolution. False with a reason.
  std::function<bool(game_context& c, bool blank, double scale, gfx::rgba_image& out,
                     std::string& error)>
      render;
};

class gallery_source {
 public:
  virtual ~gallery_source() = default;
  // Appends the source's pictures: those coloured, and those that are not (yet) with
  // `coloured` false, whose line art can still be printed as a colouring page.
  virtual void list(game_context& c, std::vector<gallery_picture>& out) = 0;
};

// Every source of the run, in the order they were added.
class gallery_sources {
 public:
  void add(gallery_source& s) { list_.push_back(&s); }
  // Every coloured picture, the most recently coloured first, then the others in the order
  // their sources gave them.
  std::vector<gallery_picture> pictures(game_context& c) const;

 private:
  std::vector<gallery_source*> list_;
};

}  // namespace px
