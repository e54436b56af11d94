/*
 * Turns skeleton JSON text into skeleton data, or into a load error that tells where reading
 * stopped. The entry point parses the text, then runs the read steps of one builder, which share
 * its data and its reader's error state; a step that returns false ends the chain. The order of
 * the steps matters because names are resolved to indexes as they are met: slots look up bones,
 * skins look up slots and check bone indexes, and animations look up bones, slots, attachments and
 * events.
 */
#include "runtime/skeleton/skeleton_json.hpp"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "runtime/skeleton/json_reader.hpp"
#include "runtime/skeleton/skeleton_json_parts.hpp"

namespace px::skel {
namespace detail {
namespace {

float deg_cos(float deg) { return float(std::cos(double(deg) * std::numbers::pi / 180.0)); }
float deg_sin(float deg) { return float(std::sin(double(deg) * std::numbers::pi / 180.0)); }

}  // namespace

// Gives each distinct attachment name one id, its index in attachment_names, so slots and skins
// can be matched by integer. A name met again gets its first id back. The list and the map must
// grow together, or ids would point at the wrong names.
int skeleton_builder::intern(const std::string& name) {
  if (const auto it = name_ids_.find(name); it != name_ids_.end()) return it->second;
  const int id = int(data.attachment_names.size());
  data.attachment_names.push_back(name);
  name_ids_.emplace(name, id);
  return id;
}

bool skeleton_builder::read_header(const json& root) {
  const auto it = root.find("skeleton");
  // A missing or null header is accepted and leaves these fields at their defaults.
  if (it == root.end() || it->is_null()) return true;
  if (!it->is_object()) return r.fail("skeleton", "not an object");
  data.hash = r.text(*it, "hash", "skeleton", false).value_or("");
  data.version = r.text(*it, "spine", "skeleton", false).value_or("");
  data.x = r.number(*it, "x", 0, "skeleton");
  data.y = r.number(*it, "y", 0, "skeleton");
  data.width = r.number(*it, "width", 0, "skeleton");
  data.height = r.number(*it, "height", 0, "skeleton");
  // The number reads return a plain value, so a bad field shows only in the reader's error state,
  // checked once here for all of them.
  return !r.failed();
}

bool skeleton_builder::read_bones(const json& root) {
  const json* bones = r.array(root, "bones", "skeleton file", true);
  if (!bones) return false;
  if (bones->empty()) return r.fail("bones", "no bone");
  for (std::size_t i = 0; i < bones->size(); ++i) {
    const json& b = (*bones)[i];
    const std::string where = "bones[" + std::to_string(i) + "]";
    if (!b.is_object()) return r.fail(where, "not an object");
    bone_data bd;
    const auto name = r.text(b, "name", where, true);
    if (!name) return false;
    bd.name = *name;
    // Parents, slots and timelines find bones by name, so a repeated name would make those lookups
    // ambiguous.
    if (data.find_bone(bd.name) >= 0) return r.fail(where, "bone \"" + bd.name + "\" repeats");
    if (const auto parent = r.text(b, "parent", where, false)) {
      // The lookup sees only the bones already stored, so a parent's index is below its child's,
      // and neither a cycle nor a bone that is its own parent can be formed. A first bone that
      // names a parent fails here too.
      bd.parent = data.find_bone(*parent);
      if (bd.parent < 0) return r.fail(where, "unknown parent bone \"" + *parent + "\" (parents come first)");
    } else if (i != 0) {
      return r.fail(where, "only the first bone may lack a parent");
    }
    bd.length = r.number(b, "length", 0, where);
    bd.x = r.number(b, "x", 0, where);
    bd.y = r.number(b, "y", 0, where);
    bd.rotation = r.number(b, "rotation", 0, where);
    bd.scale_x = r.number(b, "scaleX", 1, where);
    bd.scale_y = r.number(b, "scaleY", 1, where);
    bd.shear_x = r.number(b, "shearX", 0, where);
    bd.shear_y = r.number(b, "shearY", 0, where);
    if (r.failed()) return false;
    data.bones.push_back(std::move(bd));
  }
  return true;
}

bool skeleton_builder::read_slots(const json& root) {
  const json* slots = r.array(root, "slots", "skeleton file", false);
  // A null result means either that the section is absent, which is fine, or that it has the wrong
  // type; the error state tells the two apart.
  if (!slots) return !r.failed();
  for (std::size_t i = 0; i < slots->size(); ++i) {
    const json& s = (*slots)[i];
    const std::string where = "slots[" + std::to_string(i) + "]";
    if (!s.is_object()) return r.fail(where, "not an object");
    slot_data sd;
    const auto name = r.text(s, "name", where, true);
    const auto bone = r.text(s, "bone", where, true);
    if (!name || !bone) return false;
    sd.name = *name;
    if (data.find_slot(sd.name) >= 0) return r.fail(where, "slot \"" + sd.name + "\" repeats");
    sd.bone = data.find_bone(*bone);
    if (sd.bone < 0) return r.fail(where, "unknown bone \"" + *bone + "\"");
    sd.colour = r.colour(s, "color", where);
    // The name gets its id before any skin is read, so nothing is known yet about whether it
    // exists; check_setup_attachments settles that after the skins.
    if (const auto att = r.text(s, "attachment", where, false)) sd.attachment_name = intern(*att);
    if (r.failed()) return false;
    data.slots.push_back(std::move(sd));
  }
  return true;
}

bool skeleton_builder::read_skins(const json& root) {
  // The default skin takes index 0 even when the file has none. Each skin holds one map per slot,
  // so by_slot can be indexed by any slot number, which is why slots must be read first.
  data.skins.push_back({"default", std::vector<std::unordered_map<int, int>>(data.slots.size())});
  const auto it = root.find("skins");
  if (it == root.end() || it->is_null()) return true;
  if (it->size() > max_items) return r.fail("skins", "too many entries");
  if (it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& s = (*it)[i];
      const std::string where = "skins[" + std::to_string(i) + "]";
      if (!s.is_object()) return r.fail(where, "not an object");
      const auto name = r.text(s, "name", where, true);
      if (!name) return false;
      const json* atts = r.object(s, "attachments", where);
      if (r.failed()) return false;
      if (!read_skin(*name, atts, where)) return false;
    }
    return true;
  }
  // The other accepted layout is an object whose keys are the skin names and whose values are the
  // attachments directly.
  if (it->is_object()) {
    for (const auto& [name, atts] : it->items()) {
      if (!atts.is_object()) return r.fail("skins." + name, "not an object");
      if (!read_skin(name, &atts, "skins." + name)) return false;
    }
    return true;
  }
  return r.fail("skins", "not an array");
}

bool skeleton_builder::read_skin(const std::string& name, const json* atts, const std::string& where) {
  int skin = data.find_skin(name);
  // Index 0 was created by read_skins, so finding it is a repeat only once default_seen_ is set.
  // Any higher index was added by an earlier call and is a repeat at once.
  if (skin > 0 || (skin == 0 && default_seen_)) return r.fail(where, "skin \"" + name + "\" repeats");
  if (skin == 0) {
    default_seen_ = true;
  } else {
    skin = int(data.skins.size());
    data.skins.push_back({name, std::vector<std::unordered_map<int, int>>(data.slots.size())});
  }
  // A skin without attachments is kept, with an empty map for each slot.
  if (!atts) return true;
  for (const auto& [slot_name, entries] : atts->items()) {
    const int slot = data.find_slot(slot_name);
    const std::string swhere = where + "." + slot_name;
    if (slot < 0) return r.fail(swhere, "unknown slot");
    if (!entries.is_object()) return r.fail(swhere, "not an object");
    if (entries.size() > max_items) return r.fail(swhere, "too many entries");
    for (const auto& [att_name, att] : entries.items()) {
      const std::string awhere = swhere + "." + att_name;
      if (!att.is_object()) return r.fail(awhere, "not an object");
      // This limit counts the attachments of all skins together, while the check on entries above
      // covers one slot of one skin.
      if (data.attachments.size() >= max_items * 10) return r.fail(awhere, "too many attachments");
      attachment_data a;
      bool ignored = false;
      if (!read_attachment(att, att_name, slot, awhere, a, ignored)) return false;
      // An ignored kind leaves no entry in the skin, so a slot whose setup attachment exists only
      // as such a kind is refused later by check_setup_attachments.
      if (ignored) continue;
      // The map is keyed by the entry's key in the skin, not by a.name, which may differ. The size
      // is read before the push, so it is the index the attachment is about to get.
      data.skins[skin].by_slot[slot][intern(att_name)] = int(data.attachments.size());
      data.attachments.push_back(std::move(a));
    }
  }
  return true;
}

// Succeeds with a null region when there is no atlas, so callers must test the pointer before
// using it. With an atlas, a missing image is an error.
bool skeleton_builder::resolve_region(const std::string& path, const std::string& where,
                                      const atlas_region*& region) {
  region = nullptr;
  if (!atlas) return true;
  region = atlas->find(path);
  if (!region) return r.fail(where, "atlas has no region \"" + path + "\"");
  return true;
}

// Gives the part of the page that the region covers, as fractions of the page size, or the whole
// page without a region. Width and height describe the upright image, so they swap for a turned
// one: an image 100 wide and 40 high, turned at x 10 on a page 200 wide, spans u from 0.05 to (10
// + 40) / 200 = 0.25.
void skeleton_builder::page_rect(const atlas_region* reg, float& u0, float& v0, float& u1,
                                 float& v1) const {
  u0 = v0 = 0;
  u1 = v1 = 1;
  if (!reg) return;
  const auto& page = atlas->pages[reg->page];
  const float pw = float(reg->rotate ? reg->height : reg->width);
  const float ph = float(reg->rotate ? reg->width : reg->height);
  const float w = float(std::max(page.width, 1)), h = float(std::max(page.height, 1));
  u0 = float(reg->x) / w;
  v0 = float(reg->y) / h;
  u1 = (float(reg->x) + pw) / w;
  v1 = (float(reg->y) + ph) / h;
}

// Reads either plain or weighted vertices and tells them apart by length alone: exactly two
// numbers per vertex means plain. A weighted vertex takes at least five, so the two cannot be
// confused. It is a bone count followed by four numbers per bone, an index and three values; with
// two bones it uses 1 + 2 * 4 = 9 numbers and adds three entries to out.bones and six to
// out.values.
bool skeleton_builder::read_vertices(const json& att, int count, const std::string& where,
                                     vertex_data& out) {
  const json* arr = r.array(att, "vertices", where, true, max_numbers);
  if (!arr) return false;
  std::vector<float> v;
  if (!r.numbers(*arr, v, where + ".vertices")) return false;
  out.count = count;
  if (v.size() == std::size_t(count) * 2) {
    out.weighted = false;
    out.values = std::move(v);
    return true;
  }
  out.weighted = true;
  std::size_t i = 0;
  for (int n = 0; n < count; ++n) {
    if (i >= v.size()) return r.fail(where + ".vertices", "too few numbers");
    const float kf = v[i++];
    const int k = int(kf);
    // Counts share the float list with the other values, so converting back and comparing refuses
    // a fraction such as 1.5.
    if (float(k) != kf || k < 1 || k > int(data.bones.size())) {
      return r.fail(where + ".vertices", "bad bone count");
    }
    // At this point i is at most v.size(), so the subtraction cannot wrap. The check covers all
    // reads of the loop below.
    if (v.size() - i < std::size_t(k) * 4) return r.fail(where + ".vertices", "too few numbers");
    out.bones.push_back(k);
    for (int j = 0; j < k; ++j) {
      const float bf = v[i];
      const int b = int(bf);
      if (float(b) != bf || b < 0 || b >= int(data.bones.size())) {
        return r.fail(where + ".vertices", "unknown bone index");
      }
      out.bones.push_back(b);
      out.values.insert(out.values.end(), {v[i + 1], v[i + 2], v[i + 3]});
      i += 4;
    }
  }
  // Numbers left after the last vertex mean that the list does not fit the vertex count.
  if (i != v.size()) return r.fail(where + ".vertices", "numbers left over");
  return true;
}

bool skeleton_builder::read_attachment(const json& att, const std::string& key, int slot,
                                       const std::string& where, attachment_data& a,
                                       bool& ignored) {
  (void)slot;
  const std::string type = r.text(att, "type", where, false).value_or("region");
  // The fallbacks chain: without a name the skin key is used, and without a path the name, which
  // is then what the atlas is searched for.
  a.name = r.text(att, "name", where, false).value_or(key);
  a.path = r.text(att, "path", where, false).value_or(a.name);
  a.colour = r.colour(att, "color", where);
  if (r.failed()) return false;
  // These kinds are accepted without looking at the rest of their fields, whereas a type not known
  // at all fails at the end.
  if (type == "point" || type == "clipping" || type == "path" || type == "linkedmesh") {
    ignored = true;
    return true;
  }
  if (type == "region") {
    a.type = attachment_type::region;
    const float x = r.number(att, "x", 0, where), y = r.number(att, "y", 0, where);
    const float rot = r.number(att, "rotation", 0, where);
    const float sx = r.number(att, "scaleX", 1, where), sy = r.number(att, "scaleY", 1, where);
    // The default of -1 makes a missing size fail the same check as a zero or negative one.
    const float w = r.number(att, "width", -1, where), h = r.number(att, "height", -1, where);
    if (r.failed()) return false;
    if (w <= 0 || h <= 0) return r.fail(where, "region needs a width and height above 0");
    const atlas_region* reg = nullptr;
    if (!resolve_region(a.path, where, reg)) return false;
    // The original image spans the rectangle; a trimmed image sits at its offset inside.
    float left = -w / 2, bottom = -h / 2, right = w / 2, top = h / 2;
    if (reg) {
      // Factors from image pixels to skeleton units. With w 200, an original width of 100, an
      // offset of 10 and a trimmed width of 60, kx is 2, left is -100 + 20 = -80 and right is -80
      // + 120 = 40.
      const float kx = w / float(reg->orig_width), ky = h / float(reg->orig_height);
      left += float(reg->offset_x) * kx;
      bottom += float(reg->offset_y) * ky;
      right = left + float(reg->width) * kx;
      top = bottom + float(reg->height) * ky;
      a.page = reg->page;
    }
    const float c = deg_cos(rot), s = deg_sin(rot);
    const float local[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
      // Scale comes first, then rotation, then the move by x and y; another order would skew or
      // shift a region that uses more than one of them. The corner order must stay the one
      // draw_cells relies on.
      const float lx = local[2 * i] * sx, ly = local[2 * i + 1] * sy;
      a.corners[2 * i] = c * lx - s * ly + x;
      a.corners[2 * i + 1] = s * lx + c * ly + y;
    }
    float u0, v0, u1, v1;
    page_rect(reg, u0, v0, u1, v1);
    if (reg && reg->rotate) {
      // Turned counter-clockwise in the page: the image's top row runs up the left column.
      a.corner_uvs = {u1, v1, u0, v1, u0, v0, u1, v0};
    } else {
      // Page v runs downwards, so the bottom corners take the larger value, v1.
      a.corner_uvs = {u0, v1, u0, v0, u1, v0, u1, v1};
    }
    return true;
  }
  if (type == "mesh") {
    a.type = attachment_type::mesh;
    const json* uvs = r.array(att, "uvs", where, true, max_numbers);
    const json* tris = r.array(att, "triangles", where, true, max_numbers);
    if (!uvs || !tris) return false;
    std::vector<float> region_uvs;
    if (!r.numbers(*uvs, region_uvs, where + ".uvs")) return false;
    if (region_uvs.empty() || region_uvs.size() % 2 != 0) return r.fail(where + ".uvs", "odd or empty list");
    const int n = int(region_uvs.size() / 2);
    // Triangle indexes are stored in 16 bits, so the vertex count must fit them.
    if (n > 65535) return r.fail(where + ".uvs", "too many vertices");
    if (tris->size() % 3 != 0) return r.fail(where + ".triangles", "not a multiple of 3");
    for (const auto& t : *tris) {
      if (!t.is_number_integer()) return r.fail(where + ".triangles", "not an integer");
      const auto idx = t.get<long long>();
      // Checked against the vertex count before narrowing, so no stored index points past the
      // vertices.
      if (idx < 0 || idx >= n) return r.fail(where + ".triangles", "index out of range");
      a.triangles.push_back(std::uint16_t(idx));
    }
    if (!read_vertices(att, n, where, a.vertices)) return false;
    const atlas_region* reg = nullptr;
    if (!resolve_region(a.path, where, reg)) return false;
    if (reg) a.page = reg->page;
    float u0, v0, u1, v1;
    page_rect(reg, u0, v0, u1, v1);
    a.uvs.resize(region_uvs.size());
    for (int i = 0; i < n; ++i) {
      const float u = region_uvs[2 * i], v = region_uvs[2 * i + 1];
      const bool turned = reg && reg->rotate;
      // Mesh coordinates are relative to the upright image and are moved into its rectangle on the
      // page. For a turned image the top-left point (0, 0) becomes (0, 1), the lower left of that
      // rectangle, which agrees with the turned region corners above.
      const float fx = turned ? v : u, fy = turned ? 1 - u : v;
      a.uvs[2 * i] = u0 + fx * (u1 - u0);
      a.uvs[2 * i + 1] = v0 + fy * (v1 - v0);
    }
    return true;
  }
  if (type == "boundingbox") {
    a.type = attachment_type::bounding_box;
    const int n = r.integer(att, "vertexCount", -1, where);
    if (r.failed()) return false;
    // A vertex needs at least two numbers, so a count above half the number limit could not be met
    // by any list.
    if (n < 1 || n > int(max_numbers / 2)) return r.fail(where, "vertexCount out of range");
    return read_vertices(att, n, where, a.vertices);
  }
  return r.fail(where, "unknown attachment type \"" + type + "\"");
}

// Confirms that each slot's setup attachment exists for that slot in at least one skin, not
// necessarily the default one. It has to run after read_skins has filled the maps.
bool skeleton_builder::check_setup_attachments() {
  for (std::size_t s = 0; s < data.slots.size(); ++s) {
    const int name = data.slots[s].attachment_name;
    if (name < 0) continue;
    bool found = false;
    for (const auto& skin : data.skins) found = found || skin.by_slot[s].count(name) > 0;
    if (!found) {
      return r.fail("slots[" + std::to_string(s) + "]",
                    "attachment \"" + data.attachment_names[name] + "\" is in no skin");
    }
  }
  return true;
}

// Stores each event with the values that its keys fall back on, so it must run before
// read_animations. A missing section is fine.
bool skeleton_builder::read_events(const json& root) {
  const json* events = r.object(root, "events", "skeleton file");
  if (!events) return !r.failed();
  for (const auto& [name, e] : events->items()) {
    const std::string where = "events." + name;
    if (!e.is_object()) return r.fail(where, "not an object");
    event_data ed;
    ed.name = name;
    ed.int_value = r.integer(e, "int", 0, where);
    ed.float_value = r.number(e, "float", 0, where);
    ed.string_value = r.text(e, "string", where, false).value_or("");
    if (r.failed()) return false;
    data.events.push_back(std::move(ed));
  }
  return true;
}

}  // namespace detail

load_result<skeleton_data> parse_skeleton_json(std::string_view text, const atlas_data* atlas,
                                               std::string_view file) {
  const std::string f(file);
  if (text.size() > (std::size_t(64) << 20)) return load_error{f, "file too large"};
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
  detail::json root = detail::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return load_error{f, "not valid JSON (truncated or malformed)"};
  if (!root.is_object()) return load_error{f, "top level is not an object"};
  try {
    detail::skeleton_builder b;
    b.atlas = atlas;
    // The short-circuit keeps the steps in order and stops at the first that fails, so no step
    // runs on incomplete data from an earlier one.
    const bool ok = b.read_header(root) && b.read_bones(root) && b.read_slots(root) &&
                    b.read_skins(root) && b.check_setup_attachments() && b.read_events(root) &&
                    b.read_animations(root);
    if (!ok) return load_error{f, b.r.error()};
    if (atlas) b.data.pages = atlas->pages;
    // The data is a member of the builder, so without the move the whole skeleton would be copied.
    return std::move(b.data);
  } catch (const std::exception& e) {
    // Only allocation failures should get here; the reads above check every type.
    return load_error{f, std::string("cannot be read: ") + e.what()};
  }
}

}  // namespace px::skel
