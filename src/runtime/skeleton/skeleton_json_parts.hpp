/*
 * Declares the builder that turns one JSON document into a skeleton_data. The public read methods
 * each take the document root and report success as a bool, and the private helpers work on
 * smaller parts, mostly handing results back through reference parameters. What they gather is
 * shared through the builder's own fields rather than passed between calls.
 */
#pragma once
// The skeleton JSON reader's state, shared by its two source files (structure, animations).
#include <string>
#include <unordered_map>

#include "runtime/skeleton/json_reader.hpp"

namespace px::skel::detail {

struct skeleton_builder {
  skeleton_data data;
  // Borrowed, not owned: whoever sets it must keep the atlas alive while the builder uses it. Null
  // until set.
  const atlas_data* atlas = nullptr;
  json_reader r;

  bool read_header(const json& root);
  bool read_bones(const json& root);
  bool read_slots(const json& root);
  bool read_skins(const json& root);
  bool check_setup_attachments();
  bool read_events(const json& root);
  bool read_animations(const json& root);

 private:
  int intern(const std::string& name);
  bool read_skin(const std::string& name, const json* atts, const std::string& where);
  // The returned bool and `ignored` are separate results, so skipping an attachment can be told
  // apart from failing on it.
  bool read_attachment(const json& att, const std::string& key, int slot, const std::string& where,
                       attachment_data& a, bool& ignored);
  bool read_vertices(const json& att, int count, const std::string& where, vertex_data& out);
  bool resolve_region(const std::string& path, const std::string& where, const atlas_region*& region);
  // Returns nothing, so unlike the read methods it has no way to report a failure.
  void page_rect(const atlas_region* reg, float& u0, float& v0, float& u1, float& v1) const;

  bool read_animation(const std::string& name, const json& anim, animation_data& out);
  bool read_curve(const json& key, const std::string& where, curve& out);
  bool read_times(const json& keys, const std::string& where, std::vector<float>& times);
  bool read_bone_timelines(const json& bones, const std::string& where, animation_data& out);
  bool read_slot_timelines(const json& slots, const std::string& where, animation_data& out);
  bool read_event_keys(const json& keys, const std::string& where, animation_data& out);
  bool read_draw_order(const json& keys, const std::string& where, animation_data& out);

  std::unordered_map<std::string, int> name_ids_;
  bool default_seen_ = false;
};

}  // namespace px::skel::detail
