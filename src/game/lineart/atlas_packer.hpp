#pragma once
// A deterministic shelf packer: tallest images first, left to right, onto pages of at most 2048².
#include <string>
#include <vector>

namespace px::lineart {

struct pack_item {
  std::string name;
  int w = 0, h = 0;
};

struct pack_place {
  int page = 0, x = 0, y = 0;
};

struct pack_result {
  std::vector<pack_place> places;           // one per item, same order as the input
  std::vector<std::pair<int, int>> pages;   // page sizes: the used area, sides multiples of 4
  std::string error;                        // set when an item cannot fit any page
};

constexpr int max_page = 2048;
constexpr int pack_gap = 2;  // transparent pixels between images, so filtering never bleeds

pack_result pack(const std::vector<pack_item>& items, int page_size = max_page);

}  // namespace px::lineart
