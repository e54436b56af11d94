/*
 * Looks up parts of a loaded skeleton by name and picks the attachment a slot shows. Name searches
 * are linear and return an index, the first one for duplicates, or -1.
 */
#include "runtime/skeleton/skeleton_data.hpp"

namespace px::skel {
namespace {

template <class T>
int find_by_name(const std::vector<T>& items, std::string_view name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return int(i);
  return -1;
}

}  // namespace

int skeleton_data::find_bone(std::string_view name) const { return find_by_name(bones, name); }
int skeleton_data::find_slot(std::string_view name) const { return find_by_name(slots, name); }
int skeleton_data::find_skin(std::string_view name) const { return find_by_name(skins, name); }
int skeleton_data::find_animation(std::string_view name) const {
  return find_by_name(animations, name);
}

int skeleton_data::find_attachment_name(std::string_view name) const {
  for (std::size_t i = 0; i < attachment_names.size(); ++i)
    if (attachment_names[i] == name) return int(i);
  return -1;
}

int skeleton_data::resolve_attachment(int skin, int slot, int name) const {
  if (name < 0 || slot < 0 || slot >= int(slots.size())) return -1;
  // Skin 0 is the fallback, so a skin of -1 searches only that one. The slot is checked against
  // `slots` alone, so each skin's by_slot needs an entry for every slot.
  for (const int s : {skin, 0}) {
    if (s < 0 || s >= int(skins.size())) continue;
    const auto& m = skins[s].by_slot[slot];
    if (const auto it = m.find(name); it != m.end()) return it->second;
  }
  return -1;
}

}  // namespace px::skel
