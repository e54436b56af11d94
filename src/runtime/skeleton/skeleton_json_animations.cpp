// The "animations" section of the skeleton JSON.
#include <algorithm>

#include "runtime/skeleton/skeleton_json_parts.hpp"

namespace px::skel::detail {

// Reads each animation into a local and appends it only once it is complete. Names in the keys are
// resolved against the bones, slots, skins and events already in data, so those sections must be
// read first.
bool skeleton_builder::read_animations(const json& root) {
  const json* anims = r.object(root, "animations", "skeleton file");
  if (!anims) return !r.failed();
  for (const auto& [name, anim] : anims->items()) {
    animation_data a;
    a.name = name;
    if (!read_animation(name, anim, a)) return false;
    data.animations.push_back(std::move(a));
  }
  return true;
}

bool skeleton_builder::read_animation(const std::string& name, const json& anim,
                                      animation_data& out) {
  const std::string where = "animations." + name;
  if (!anim.is_object()) return r.fail(where, "not an object");
  if (const json* bones = r.object(anim, "bones", where)) {
    if (!read_bone_timelines(*bones, where + ".bones", out)) return false;
  }
  if (const json* slots = r.object(anim, "slots", where)) {
    if (!read_slot_timelines(*slots, where + ".slots", out)) return false;
  }
  if (const json* events = r.array(anim, "events", where, false)) {
    if (!read_event_keys(*events, where + ".events", out)) return false;
  }
  // Both spellings occur in exports.
  for (const char* key : {"drawOrder", "draworder"}) {
    if (const json* order = r.array(anim, key, where, false)) {
      if (!read_draw_order(*order, where + "." + key, out)) return false;
    }
  }
  // A section of the wrong type gives a null pointer just as an absent one does and is passed over
  // above, so this check is what turns it into a failure.
  if (r.failed()) return false;
  // The duration is the time of the latest key of any kind: with a rotation ending at 1.0 and an
  // event at 1.5 it is 1.5. The last key of a timeline is its latest because read_times refuses
  // keys out of order. An animation without keys lasts 0.
  float d = 0;
  for (const auto& t : out.bones)
    if (!t.keys.times.empty()) d = std::max(d, t.keys.times.back());
  for (const auto& t : out.colours)
    if (!t.keys.times.empty()) d = std::max(d, t.keys.times.back());
  for (const auto& t : out.attachments)
    if (!t.times.empty()) d = std::max(d, t.times.back());
  if (!out.events.empty()) d = std::max(d, out.events.back().time);
  if (!out.draw_order.empty()) d = std::max(d, out.draw_order.back().time);
  out.duration = d;
  return true;
}

// Accepts a curve as a word, as a list of four numbers, or as a number with c2, c3 and c4 beside
// it in the key. A missing or null curve leaves the default, the same result as the word "linear".
bool skeleton_builder::read_curve(const json& key, const std::string& where, curve& out) {
  out = {};
  const auto it = key.find("curve");
  if (it == key.end() || it->is_null()) return true;
  if (it->is_string()) {
    const auto s = it->get<std::string>();
    if (s == "stepped") out.type = curve_type::stepped;
    else if (s != "linear") return r.fail(where + ".curve", "unknown curve \"" + s + "\"");
    return true;
  }
  float c[4];
  if (it->is_array()) {
    std::vector<float> v;
    if (!r.numbers(*it, v, where + ".curve")) return false;
    if (v.size() != 4) return r.fail(where + ".curve", "bezier needs 4 numbers");
    std::copy(v.begin(), v.end(), c);
  } else if (it->is_number()) {
    // The first number sits in "curve" itself and the others have defaults, so a key with only
    // "curve": 0.25 gets the control points (0.25, 0) and (1, 1).
    c[0] = r.number(key, "curve", 0, where);
    c[1] = r.number(key, "c2", 0, where);
    c[2] = r.number(key, "c3", 1, where);
    c[3] = r.number(key, "c4", 1, where);
    if (r.failed()) return false;
  } else {
    return r.fail(where + ".curve", "not a curve");
  }
  out.type = curve_type::bezier;
  // The x values are held within 0 to 1 so that time cannot run backwards along the curve. The y
  // values stay free, so a value may overshoot: an x of -0.2 becomes 0, while a y of 1.3 is kept.
  out.cx1 = std::clamp(c[0], 0.f, 1.f);
  out.cy1 = c[1];
  out.cx2 = std::clamp(c[2], 0.f, 1.f);
  out.cy2 = c[3];
  return true;
}

// Collects the key times and checks that they never go down; equal times pass, so 0, 0.5, 0.5 is
// fine and 0.5, 0.4 is not. A key without a time counts as 0, which is accepted only before any
// later time. It also makes sure that each key is an object, which the callers rely on when they
// read other fields from the same keys.
bool skeleton_builder::read_times(const json& keys, const std::string& where,
                                  std::vector<float>& times) {
  times.clear();
  float last = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string kw = where + "[" + std::to_string(i) + "]";
    if (!keys[i].is_object()) return r.fail(kw, "not an object");
    const float t = r.number(keys[i], "time", 0, kw);
    if (r.failed()) return false;
    if (t < 0 || t < last) return r.fail(kw, "key out of time order");
    last = t;
    times.push_back(t);
  }
  return true;
}

// Builds one timeline per bone and property as parallel lists: for each key one time, one curve,
// and width values. A rotation with three keys has three values, a translation with three keys has
// six.
bool skeleton_builder::read_bone_timelines(const json& bones, const std::string& where,
                                           animation_data& out) {
  for (const auto& [bone_name, tls] : bones.items()) {
    const std::string bw = where + "." + bone_name;
    const int bone = data.find_bone(bone_name);
    if (bone < 0) return r.fail(bw, "unknown bone");
    if (!tls.is_object()) return r.fail(bw, "not an object");
    for (const auto& [kind, keys] : tls.items()) {
      const std::string tw = bw + "." + kind;
      bone_timeline t;
      t.bone = bone;
      const char *fx = "x", *fy = "y";
      float def = 0;
      if (kind == "rotate") {
        t.property = bone_property::rotate;
        t.keys.width = 1;
      } else if (kind == "translate" || kind == "scale" || kind == "shear") {
        t.property = kind == "translate" ? bone_property::translate
                     : kind == "scale"   ? bone_property::scale
                                         : bone_property::shear;
        t.keys.width = 2;
        // A missing component must have no effect, which for a scale means 1 and for the others 0.
        def = kind == "scale" ? 1.f : 0.f;
      } else {
        continue;  // other kinds of bone timeline are not supported and do nothing
      }
      if (!keys.is_array()) return r.fail(tw, "not an array");
      if (keys.size() > max_items) return r.fail(tw, "too many keys");
      if (!read_times(keys, tw, t.keys.times)) return false;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string kw = tw + "[" + std::to_string(i) + "]";
        if (t.keys.width == 1) {
          t.keys.values.push_back(r.number(keys[i], "angle", 0, kw));
        } else {
          t.keys.values.push_back(r.number(keys[i], fx, def, kw));
          t.keys.values.push_back(r.number(keys[i], fy, def, kw));
        }
        curve c;
        if (!read_curve(keys[i], kw, c)) return false;
        t.keys.curves.push_back(c);
      }
      if (r.failed()) return false;
      // Empty timelines are dropped, so each one stored has at least one key.
      if (!t.keys.times.empty()) out.bones.push_back(std::move(t));
    }
  }
  return true;
}

// Reads attachment changes and colour changes for each slot. Either may be absent; one of the
// wrong type also gives null and is caught by the check at the end of the loop body.
bool skeleton_builder::read_slot_timelines(const json& slots, const std::string& where,
                                           animation_data& out) {
  for (const auto& [slot_name, tls] : slots.items()) {
    const std::string sw = where + "." + slot_name;
    const int slot = data.find_slot(slot_name);
    if (slot < 0) return r.fail(sw, "unknown slot");
    if (!tls.is_object()) return r.fail(sw, "not an object");
    if (const json* keys = r.array(tls, "attachment", sw, false)) {
      attachment_timeline t;
      t.slot = slot;
      if (!read_times(*keys, sw + ".attachment", t.times)) return false;
      for (std::size_t i = 0; i < keys->size(); ++i) {
        const std::string kw = sw + ".attachment[" + std::to_string(i) + "]";
        const auto name = r.text((*keys)[i], "name", kw, false);
        if (r.failed()) return false;
        // A key without a name keeps -1, meaning no attachment from that time on.
        int id = -1;
        if (name) {
          // The name is looked up rather than interned, so an unknown one adds nothing to the
          // table. It must also belong to this very slot in some skin; existing for another slot
          // is not enough.
          id = data.find_attachment_name(*name);
          bool found = false;
          for (const auto& skin : data.skins) found = found || (id >= 0 && skin.by_slot[slot].count(id));
          if (!found) return r.fail(kw, "unknown attachment \"" + *name + "\"");
        }
        t.names.push_back(id);
      }
      if (!t.times.empty()) out.attachments.push_back(std::move(t));
    }
    if (const json* keys = r.array(tls, "color", sw, false)) {
      colour_timeline t;
      t.slot = slot;
      t.keys.width = 4;
      if (!read_times(*keys, sw + ".color", t.keys.times)) return false;
      for (std::size_t i = 0; i < keys->size(); ++i) {
        const std::string kw = sw + ".color[" + std::to_string(i) + "]";
        const colour8 c = r.colour((*keys)[i], "color", kw);
        // Channels are kept as fractions, four per key to match the width: a byte of 51 becomes
        // 0.2.
        for (const auto ch : {c.r, c.g, c.b, c.a}) t.keys.values.push_back(float(ch) / 255.f);
        curve cv;
        if (!read_curve((*keys)[i], kw, cv)) return false;
        t.keys.curves.push_back(cv);
      }
      if (r.failed()) return false;
      if (!t.keys.times.empty()) out.colours.push_back(std::move(t));
    }
    if (r.failed()) return false;
  }
  return true;
}

// Resolves each key to an event index and fills in its values, so that a key can be used without
// going back to the event's defaults.
bool skeleton_builder::read_event_keys(const json& keys, const std::string& where,
                                       animation_data& out) {
  std::vector<float> times;
  if (!read_times(keys, where, times)) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string kw = where + "[" + std::to_string(i) + "]";
    const auto name = r.text(keys[i], "name", kw, true);
    if (!name) return false;
    event_key k;
    k.time = times[i];
    k.event = -1;
    for (std::size_t e = 0; e < data.events.size(); ++e)
      if (data.events[e].name == *name) k.event = int(e);
    if (k.event < 0) return r.fail(kw, "unknown event \"" + *name + "\"");
    const auto& ed = data.events[k.event];
    // Each value falls back separately, so a key may override the number and still inherit the
    // text.
    k.int_value = r.integer(keys[i], "int", ed.int_value, kw);
    k.float_value = r.number(keys[i], "float", ed.float_value, kw);
    k.string_value = r.text(keys[i], "string", kw, false).value_or(ed.string_value);
    if (r.failed()) return false;
    out.events.push_back(std::move(k));
  }
  return true;
}

// Turns each key's offsets into a full list where order[place] is the slot drawn there. With four
// slots and slot 0 moved by 2, place 2 gets slot 0 and slots 1, 2 and 3 fill the free places,
// giving 1, 2, 0, 3. A key without offsets leaves the list empty, while an empty offsets list
// yields the full setup order.
bool skeleton_builder::read_draw_order(const json& keys, const std::string& where,
                                       animation_data& out) {
  std::vector<float> times;
  if (!read_times(keys, where, times)) return false;
  const int n = int(data.slots.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string kw = where + "[" + std::to_string(i) + "]";
    draw_order_key k;
    k.time = times[i];
    if (const json* offsets = r.array(keys[i], "offsets", kw, false)) {
      k.order.assign(std::size_t(n), -1);
      std::vector<bool> moved(std::size_t(n), false);
      for (const auto& o : *offsets) {
        if (!o.is_object()) return r.fail(kw, "offset is not an object");
        const auto slot_name = r.text(o, "slot", kw, true);
        const int offset = r.integer(o, "offset", 0, kw);
        if (!slot_name || r.failed()) return false;
        const int slot = data.find_slot(*slot_name);
        if (slot < 0) return r.fail(kw, "unknown slot \"" + *slot_name + "\"");
        const int to = slot + offset;
        // Also refuses a slot listed twice and a place already taken, so each slot ends up in
        // exactly one place.
        if (moved[slot] || to < 0 || to >= n || k.order[to] >= 0) {
          return r.fail(kw, "offset of \"" + *slot_name + "\" leads outside the slot list");
        }
        moved[slot] = true;
        k.order[to] = slot;
      }
      // The slots not moved keep their setup order in the places left free.
      int next = 0;
      // There are as many free places as unmoved slots, so the search for the next free one cannot
      // run past the end.
      for (int s = 0; s < n; ++s) {
        if (moved[s]) continue;
        while (k.order[next] >= 0) ++next;
        // Filling the place is enough to move on, because the search skips it for the next slot.
        k.order[next] = s;
      }
    }
    // Catches offsets of the wrong type, which were passed over above as if absent.
    if (r.failed()) return false;
    out.draw_order.push_back(std::move(k));
  }
  return true;
}

}  // namespace px::skel::detail
