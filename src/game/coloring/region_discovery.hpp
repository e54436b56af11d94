#pragma once
// Finding a picture's colourable regions from its skeleton's slot names.
//
// "slot<N>", "slot_<N>", "slot<N>_<suffix>" and "slot_<N>_<suffix>" are parts of region N;
// every slot of one number forms one region. Region pixels are told apart by their slot tint,
// the identification colour 65280 + N (red N, green 255, blue 0).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px {

inline constexpr int region_count = 200;  // region numbers 0..199 have a colour entry

inline constexpr std::uint32_t identification_colour(int region) {
  return 65280u + static_cast<std::uint32_t>(region);
}

// The slot name with a "_" in fifth place dropped ("slot_3_a" -> "slot3_a").
std::string region_slot_name(std::string_view slot);

// The region number of a slot name beginning with "slot": the digits of the part after "slot"
// up to its first "_", read in order as a decimal number. Nothing for other names and for
// names without digits (decoration such as "slots_bg").
std::optional<int> region_of_slot(std::string_view slot);

struct region_slot {
  std::string slot;  // the slot's own name
  int region = 0;
};

struct region_discovery {
  std::array<std::uint8_t, region_count> prest_slots{};
  int col_cnt = 0;                   // distinct present numbers, those above 199 included
  std::vector<region_slot> slots;    // every region slot, in ascending name order
  std::vector<std::string> multi;    // multi-part slots, named without "slot" ("3_a")
  std::vector<int> out_of_range;     // numbers above 199, once per run of equal numbers
};

// sorted_names: the skeleton's slot names in ascending text order.
region_discovery discover_regions(const std::vector<std::string>& sorted_names);

// "MULTISLOTS: 3_a, 7_b, " and "COL CNT: 12", the debug lines of a discovery.
std::string multislot_line(const region_discovery& d);
std::string col_cnt_line(const region_discovery& d);

}  // namespace px
