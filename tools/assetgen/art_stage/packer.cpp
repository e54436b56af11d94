/*
 * Places pictures on atlas pages in shelves: tallest first, left to right, a new shelf when the
 * row is full and a new page when the shelf no longer fits.
 */
#include "packer.hpp"

#include <algorithm>
#include <numeric>

namespace assetgen {

namespace {
// The smallest result is 16, and 100 gives 128.
int pow2_at_least(int v) {
  int p = 16;
  while (p < v) p *= 2;
  return p;
}
}  // namespace

pack_result pack(const std::vector<pack_item>& items, int page_size) {
  pack_result r;
  r.places.resize(items.size());
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  // The name breaks ties, so the same items land in the same places at each run.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (items[a].h != items[b].h) return items[a].h > items[b].h;
    if (items[a].w != items[b].w) return items[a].w > items[b].w;
    return items[a].name < items[b].name;
  });
  int page = 0, x = 0, y = 0, shelf_h = 0, used_w = 0, used_h = 0;
  auto close_page = [&] {
    r.pages.emplace_back(pow2_at_least(used_w), pow2_at_least(used_h));
  };
  for (std::size_t i : order) {
    const auto& it = items[i];
    if (it.w > page_size || it.h > page_size) {
      r.error = it.name + " is larger than an atlas page";
      return r;
    }
    if (x + it.w > page_size) {  // next shelf
      y += shelf_h + pack_gap;
      x = 0;
      shelf_h = 0;
    }
    if (y + it.h > page_size) {  // next page
      close_page();
      ++page;
      x = y = shelf_h = used_w = used_h = 0;
    }
    // Stored under the item's original index, so places[k] belongs to items[k] whatever the sort
    // did.
    r.places[i] = {page, x, y};
    x += it.w + pack_gap;
    shelf_h = std::max(shelf_h, it.h);
    used_w = std::max(used_w, x - pack_gap);
    used_h = std::max(used_h, y + it.h);
  }
  if (!items.empty()) close_page();
  return r;
}

}  // namespace assetgen
