#include "game/lineart/atlas_packer.hpp"

#include <algorithm>
#include <numeric>

namespace px::lineart {

namespace {

// Pages are cut to what they hold: every empty row is decoded, bled and uploaded at each
// opening of a scene. Sides stay multiples of four for block-compressed textures.
int page_side(int used) { return std::max(4, (used + 3) / 4 * 4); }

// Bottom-left skyline: the page's filled outline as steps from left to right. Shelves leave
// the space under every shorter image empty; this fills it.
class skyline {
 public:
  explicit skyline(int side) : side_(side) { steps_.push_back({0, 0, side}); }

  // Where an image of w x h goes (its lowest possible bottom, then leftmost), or false.
  bool find(int w, int h, int& out_x, int& out_y) const {
    int best_bottom = side_ + 1, best_x = 0, best_y = 0;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      const int x = steps_[i].x;
      if (x + w > side_) break;
      int y = 0, covered = 0;
      for (std::size_t j = i; j < steps_.size() && covered < w; ++j) {
        y = std::max(y, steps_[j].y);
        covered = steps_[j].x + steps_[j].w - x;
      }
      if (y + h > side_) continue;
      if (y + h < best_bottom) {
        best_bottom = y + h;
        best_x = x;
        best_y = y;
      }
    }
    if (best_bottom > side_) return false;
    out_x = best_x;
    out_y = best_y;
    return true;
  }

  void place(int x, int y, int w, int h) {
    std::vector<step> next;
    next.reserve(steps_.size() + 2);
    bool placed = false;
    for (const auto& s : steps_) {
      const int s1 = s.x + s.w;
      if (s1 <= x || s.x >= x + w) {
        next.push_back(s);
        continue;
      }
      if (s.x < x) next.push_back({s.x, s.y, x - s.x});
      if (!placed) next.push_back({x, y + h, w});
      placed = true;
      if (s1 > x + w) next.push_back({x + w, s.y, s1 - (x + w)});
    }
    // Neighbouring steps at one height become one.
    steps_.clear();
    for (const auto& s : next) {
      if (!steps_.empty() && steps_.back().y == s.y) {
        steps_.back().w += s.w;
      } else {
        steps_.push_back(s);
      }
    }
  }

 private:
  struct step {
    int x, y, w;
  };
  int side_;
  std::vector<step> steps_;
};

}  // namespace

pack_result pack(const std::vector<pack_item>& items, int page_size) {
  pack_result r;
  r.places.resize(items.size());
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (items[a].h != items[b].h) return items[a].h > items[b].h;
    if (items[a].w != items[b].w) return items[a].w > items[b].w;
    return items[a].name < items[b].name;
  });
  // Every image keeps pack_gap transparent pixels to its right and below; the page is that
  // much wider so the last column and row need none.
  const int side = page_size + pack_gap;
  skyline sky(side);
  int page = 0, used_w = 0, used_h = 0;
  for (std::size_t i : order) {
    const auto& it = items[i];
    if (it.w > page_size || it.h > page_size) {
      r.error = it.name + " is larger than an atlas page";
      return r;
    }
    int x = 0, y = 0;
    if (!sky.find(it.w + pack_gap, it.h + pack_gap, x, y)) {
      r.pages.emplace_back(page_side(used_w), page_side(used_h));
      ++page;
      used_w = used_h = 0;
      sky = skyline(side);
      sky.find(it.w + pack_gap, it.h + pack_gap, x, y);
    }
    sky.place(x, y, it.w + pack_gap, it.h + pack_gap);
    r.places[i] = {page, x, y};
    used_w = std::max(used_w, x + it.w);
    used_h = std::max(used_h, y + it.h);
  }
  if (!items.empty()) r.pages.emplace_back(page_side(used_w), page_side(used_h));
  return r;
}

}  // namespace px::lineart
