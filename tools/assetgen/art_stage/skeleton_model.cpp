/*
 * Turns a skeleton model and its rig into a skeleton JSON, an atlas text and the atlas page PNGs.
 * apply_rig comes first: it needs the layers and picture size already in the model, checks the
 * rig, and fills in bones, the bone of each layer, animations and events. write_skeleton then
 * reads the model, packs the layer images and writes the files. Model positions are absolute with
 * y down, while the output is relative to the parent bone with y up, so signs turn over in both
 * steps. Errors come back as text, empty on success.
 */
#include "skeleton_model.hpp"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "packer.hpp"

namespace assetgen {
namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

// Rounds to two decimals: 12.3456 becomes 12.35. A value such as -0.001 rounds to negative zero,
// which compares equal to 0 and is replaced.
double r2(double v) {
  double r = std::round(v * 100.0) / 100.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}

const bone_def* find_bone(const skeleton_model& m, const std::string& name) {
  for (const auto& b : m.bones)
    if (b.name == name) return &b;
  return nullptr;
}

// The curve that may close a rig key: "stepped" or [cx1, cy1, cx2, cy2].
std::string read_curve(const nlohmann::json& key, std::size_t values, ojson& out) {
  // values counts the time as well, so rotate passes 2 and translate 3; exactly one entry more is
  // taken as the curve. "linear" is accepted but writes nothing, like a key with no curve at all.
  if (key.size() == values) return "";
  if (key.size() != values + 1) return "wrong number of values";
  const auto& c = key.back();
  if (c.is_string() && (c == "stepped" || c == "linear")) {
    if (c == "stepped") out["curve"] = "stepped";
    return "";
  }
  if (c.is_array() && c.size() == 4 && std::all_of(c.begin(), c.end(), [](const auto& v) { return v.is_number(); })) {
    out["curve"] = ojson::array({r2(c[0]), r2(c[1]), r2(c[2]), r2(c[3])});
    return "";
  }
  return "curve must be \"stepped\" or four numbers";
}

// last_time is raised, not set, so a caller can pass one variable through several timelines and
// learn the latest key of them all. On an error out may hold only part of the keys.
std::string convert_timeline(const nlohmann::json& keys, const std::string& kind, double duration, ojson& out,
                             double& last_time) {
  if (!keys.is_array() || keys.empty()) return kind + " needs a list of keys";
  out = ojson::array();
  double prev = -1;
  for (const auto& k : keys) {
    if (!k.is_array() || k.empty() || !k[0].is_number()) return kind + " key must start with its time";
    double t = k[0].get<double>();
    if (t < prev) return kind + " keys out of time order";
    // The small margin lets a key sit on the duration itself despite floating-point rounding.
    if (t > duration + 1e-9) return kind + " key after the duration";
    prev = t;
    last_time = std::max(last_time, t);
    ojson o;
    o["time"] = r2(t);
    std::string err;
    if (kind == "rotate") {
      if (k.size() < 2 || !k[1].is_number()) return "rotate key needs an angle";
      o["angle"] = r2(-k[1].get<double>());  // clockwise on screen becomes counter-clockwise, y up
      err = read_curve(k, 2, o);
    } else if (kind == "translate" || kind == "scale") {
      if (k.size() < 3 || !k[1].is_number() || !k[2].is_number()) return kind + " key needs x and y";
      double x = k[1].get<double>(), y = k[2].get<double>();
      o["x"] = r2(x);
      // Moving down by 20 in the picture becomes y = -20; a scale factor has no direction, so it
      // keeps its sign.
      o["y"] = r2(kind == "translate" ? -y : y);
      err = read_curve(k, 3, o);
    } else if (kind == "attachment") {
      if (k.size() != 2 || !(k[1].is_string() || k[1].is_null())) return "attachment key is [time, name or null]";
      o["name"] = k[1];
    } else if (kind == "color") {
      if (k.size() < 2 || !k[1].is_string()) return "color key needs \"RRGGBBAA\"";
      o["color"] = k[1];
      err = read_curve(k, 2, o);
    }
    if (!err.empty()) return kind + ": " + err;
    out.push_back(std::move(o));
  }
  return "";
}

// Plays every timeline of an exported animation `times` times in a row, each copy `length`
// seconds after the one before. A loop ends where it starts, so the copies join seamlessly.
void repeat_keys(ojson& anim, double length, int times) {
  // With length 2 and times 3, a key at 0.5 gets copies at 2.5 and 4.5. The first run stays as it
  // is.
  auto copy = [&](ojson& keys) {
    // Taken before the loop because keys grows while copies are appended; reading from keys itself
    // would copy the copies and upset the iteration.
    const ojson one = keys;
    for (int r = 1; r < times; ++r)
      for (ojson k : one) {
        k["time"] = r2(k["time"].get<double>() + r * length);
        keys.push_back(std::move(k));
      }
  };
  for (const char* group : {"bones", "slots"}) {
    if (!anim.contains(group)) continue;
    for (auto& owner : anim[group])
      for (auto& keys : owner) copy(keys);
  }
  if (anim.contains("events")) copy(anim["events"]);
}

// The hidden pixter belongs to the picture's playback: its parts and its tap zone are left
// out of the set-up pose (the still, uncoloured picture) and each animation that does not key
// them itself shows them: "start" from its first played frame (its frame 0 is the still
// picture the scene stands on before playback and after stop), every other one from its start.
void show_pixter_while_playing(skeleton_model& m) {
  for (auto& l : m.layers) {
    if (!l.only_cvetik) continue;
    l.shown = false;
    for (auto it = m.animations.begin(); it != m.animations.end(); ++it) {
      // operator[] creates the slots object and the slot's entry when the animation has none. A
      // slot with only colour keys still gets the attachment key below; one with attachment keys
      // of its own is left alone.
      auto& slot = it.value()["slots"][l.slot];
      if (slot.contains("attachment")) continue;
      if (it.key() == "start") {
        // An attachment key holds until the next one, so frame 0 hides the pixter explicitly.
        slot["attachment"] = ojson::array(
            {{{"time", 0.0}, {"name", nullptr}}, {{"time", r2(1.0 / 60.0)}, {"name", l.slot}}});
      } else {
        slot["attachment"] = ojson::array({{{"time", 0.0}, {"name", l.slot}}});
      }
    }
  }
}

}  // namespace

// Names that do not begin with "slot" pass unchecked. "slot3" and "slot_12_leaf" give 3 and 12,
// while "slot_leaf" fails because no digits follow. The part after the next underscore is free, so
// a name such as "slot3_p1" still reads as region 3.
std::string check_slot_name(const std::string& name) {
  if (name.rfind("slot", 0) == 0) {
    std::string rest = name.substr(4);
    if (!rest.empty() && rest[0] == '_') rest = rest.substr(1);
    std::string num = rest.substr(0, rest.find('_'));
    if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos)
      return "region slot \"" + name + "\" needs its number right after \"slot\" or \"slot_\"";
    if (std::stoi(num) > 199) return "region slot \"" + name + "\" is above 199";
  }
  return "";
}

// Width, height and layers must be set before the call; bones, animations and events are replaced.
// On an error the model is left partly filled and must not be written.
std::string apply_rig(skeleton_model& m, const nlohmann::json& rig) {
  if (!rig.is_object()) return "rig is not a JSON object";
  m.bones.clear();
  std::set<std::string> names;
  if (rig.contains("bones")) {
    if (!rig["bones"].is_array()) return "\"bones\" must be a list";
    for (const auto& b : rig["bones"]) {
      if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) return "every bone needs a name";
      bone_def d;
      d.name = b["name"];
      d.parent = b.value("parent", "");
      // Positions are in picture coordinates, not relative to the parent; a bone without them sits
      // in the centre.
      d.x = b.value("x", m.width / 2);
      d.y = b.value("y", m.height / 2);
      if (names.count(d.name)) return "bone \"" + d.name + "\" named twice";
      if (m.bones.empty() && !d.parent.empty()) return "the first bone is the root and has no parent";
      if (!m.bones.empty() && d.parent.empty()) d.parent = m.bones.front().name;
      // A bone's own name is not in names yet, so this also refuses a bone that is its own parent.
      // write_skeleton relies on the parent being there and uses it without a test.
      if (!d.parent.empty() && !names.count(d.parent)) return "bone \"" + d.name + "\" comes before its parent";
      names.insert(d.name);
      m.bones.push_back(d);
    }
  }
  if (m.bones.empty()) {
    m.bones.push_back({"root", "", m.width / 2, m.height / 2});
    names.insert("root");
  }
  const std::string root = m.bones.front().name;

  if (rig.contains("slots")) {
    if (!rig["slots"].is_object()) return "\"slots\" must map slot names to bones";
    for (auto it = rig["slots"].begin(); it != rig["slots"].end(); ++it) {
      if (!it.value().is_string() || !names.count(it.value().get<std::string>()))
        return "slot \"" + it.key() + "\" names an unknown bone";
      bool found = false;
      for (auto& l : m.layers)
        if (l.slot == it.key()) {
          l.bone = it.value();
          found = true;
        }
      if (!found) return "rig names slot \"" + it.key() + "\" that the picture lacks";
    }
  }
  // Layers that the rig does not assign follow the root, so write_skeleton finds a bone for each.
  for (auto& l : m.layers)
    if (l.bone.empty()) l.bone = root;

  std::set<std::string> slot_names;
  for (const auto& l : m.layers) slot_names.insert(l.slot);
  std::set<std::string> events;
  m.animations = ojson::object();
  if (rig.contains("animations")) {
    const auto& anims = rig["animations"];
    if (!anims.is_object()) return "\"animations\" must be an object";
    std::vector<std::string> anim_names;
    for (auto it = anims.begin(); it != anims.end(); ++it) anim_names.push_back(it.key());
    // m.animations keeps the order of insertion, so sorting fixes the order in the written file.
    std::sort(anim_names.begin(), anim_names.end());
    for (const auto& an : anim_names) {
      const auto& a = anims[an];
      if (!a.is_object() || !a.contains("duration") || !a["duration"].is_number() || a["duration"].get<double>() <= 0)
        return "animation \"" + an + "\" needs a positive duration";
      double duration = a["duration"];
      int repeat = 1;
      if (a.contains("repeat")) {
        if (!a["repeat"].is_number_integer() || a["repeat"].get<int>() < 1 || a["repeat"].get<int>() > 100)
          return "animation \"" + an + "\": repeat is a whole number from 1 to 100";
        repeat = a["repeat"];
      }
      double last = 0;
      ojson out = ojson::object();
      if (a.contains("bones")) {
        ojson bones = ojson::object();
        std::vector<std::string> keys;
        for (auto it = a["bones"].begin(); it != a["bones"].end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        for (const auto& bn : keys) {
          if (!names.count(bn)) return "animation \"" + an + "\" moves unknown bone \"" + bn + "\"";
          ojson tl = ojson::object();
          for (const char* kind : {"rotate", "translate", "scale"}) {
            if (!a["bones"][bn].contains(kind)) continue;
            ojson keys_out;
            std::string err = convert_timeline(a["bones"][bn][kind], kind, duration, keys_out, last);
            if (!err.empty()) return "animation \"" + an + "\", bone \"" + bn + "\": " + err;
            tl[kind] = std::move(keys_out);
          }
          bones[bn] = std::move(tl);
        }
        out["bones"] = std::move(bones);
      }
      if (a.contains("slots")) {
        ojson slots = ojson::object();
        std::vector<std::string> keys;
        for (auto it = a["slots"].begin(); it != a["slots"].end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        for (const auto& sn : keys) {
          if (!slot_names.count(sn)) return "animation \"" + an + "\" keys unknown slot \"" + sn + "\"";
          ojson tl = ojson::object();
          for (const char* kind : {"attachment", "color"}) {
            if (!a["slots"][sn].contains(kind)) continue;
            ojson keys_out;
            std::string err = convert_timeline(a["slots"][sn][kind], kind, duration, keys_out, last);
            if (!err.empty()) return "animation \"" + an + "\", slot \"" + sn + "\": " + err;
            // write_skeleton gives a slot one attachment, named like the slot, so another name
            // would refer to nothing.
            for (auto& k : keys_out)
              if (kind == std::string("attachment") && k["name"].is_string() && k["name"] != sn)
                return "animation \"" + an + "\", slot \"" + sn + "\": a slot only shows its own picture or null";
            tl[kind] = std::move(keys_out);
          }
          slots[sn] = std::move(tl);
        }
        out["slots"] = std::move(slots);
      }
      if (a.contains("events")) {
        ojson evs = ojson::array();
        double prev = -1;
        for (const auto& e : a["events"]) {
          if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string())
            return "animation \"" + an + "\": event key is [time, name]";
          double t = e[0];
          if (t < prev || t > duration + 1e-9) return "animation \"" + an + "\": events out of order or too late";
          prev = t;
          last = std::max(last, t);
          evs.push_back({{"time", r2(t)}, {"name", e[1]}});
          // The set merges repeats, so an event used in several animations is declared once.
          events.insert(e[1].get<std::string>());
        }
        out["events"] = std::move(evs);
      }
      // The animation lasts as long as the rig says: hold the root still until then.
      if (last < duration - 1e-9) {
        if (!out.contains("bones")) out["bones"] = ojson::object();
        auto& rb = out["bones"][root];
        if (!rb.contains("translate")) {
          rb["translate"] = ojson::array({{{"time", 0.0}, {"x", 0.0}, {"y", 0.0}}, {{"time", r2(duration)}, {"x", 0.0}, {"y", 0.0}}});
        } else {
          // Repeats the final value at the duration: with a last key at 1.5 and a duration of 2,
          // the root stays where it was at 1.5 until 2. The former last key becomes stepped so
          // nothing moves in between, and the new key, now the last, needs no curve.
          ojson hold = rb["translate"].back();
          hold["time"] = r2(duration);
          hold.erase("curve");
          rb["translate"].back().erase("curve");
          rb["translate"].back()["curve"] = "stepped";
          rb["translate"].push_back(hold);
        }
      }
      // Must follow the hold above, which stretches one run to its full duration; only then do 3
      // runs of 2 seconds last 6.
      if (repeat > 1) repeat_keys(out, duration, repeat);
      m.animations[an] = std::move(out);
    }
  }
  // Runs after the repeats, so "start" hides the pixter once at time 0 and not again at the head
  // of each copy.
  show_pixter_while_playing(m);
  m.events.assign(events.begin(), events.end());
  return "";
}

// Bones and each layer's bone must be filled in first, and m.hash is written as it stands. A
// failure while the pages are written returns before the atlas and JSON in dir are touched.
std::string write_skeleton(const skeleton_model& m, const fs::path& dir, const std::string& base) {
  const double cx = m.width / 2, cy = m.height / 2;
  ojson j;
  j["skeleton"] = {{"hash", m.hash}, {"spine", "3.8.99"}, {"x", r2(-cx)}, {"y", r2(-cy)},
                   {"width", r2(m.width)}, {"height", r2(m.height)}, {"images", ""}};
  ojson bones = ojson::array();
  for (const auto& b : m.bones) {
    ojson o;
    o["name"] = b.name;
    // In a 1280 x 720 picture a root at the centre gives (0, 0), and its child at (700, 300) gives
    // (60, 60). Subtracting is enough since bones carry no rotation or scale of their own.
    double px = b.parent.empty() ? cx : find_bone(m, b.parent)->x;
    double py = b.parent.empty() ? cy : find_bone(m, b.parent)->y;
    if (!b.parent.empty()) o["parent"] = b.parent;
    o["x"] = r2(b.x - px);
    o["y"] = r2(py - b.y);
    bones.push_back(std::move(o));
  }
  j["bones"] = std::move(bones);

  // Atlas first: every image layer becomes a region.
  std::vector<pack_item> items;
  // Maps an index in items back to its layer, because boxes and empty images are skipped and the
  // two lists drift apart.
  std::vector<std::size_t> item_layer;
  for (std::size_t i = 0; i < m.layers.size(); ++i) {
    const auto& l = m.layers[i];
    if (l.is_box || l.image.width == 0) continue;
    items.push_back({l.slot, l.image.width, l.image.height});
    item_layer.push_back(i);
  }
  pack_result pr = pack(items);
  if (!pr.error.empty()) return pr.error;

  ojson slots = ojson::array();
  ojson def_skin = ojson::object(), cv_skin = ojson::object();
  for (const auto& l : m.layers) {
    const bone_def* b = find_bone(m, l.bone);
    if (!b) return "slot \"" + l.slot + "\" names unknown bone \"" + l.bone + "\"";
    ojson s;
    s["name"] = l.slot;
    s["bone"] = l.bone;
    if (l.shown) s["attachment"] = l.slot;
    slots.push_back(std::move(s));
    ojson att;
    if (l.is_box) {
      // Corners relative to the bone, y up: a box at (100, 50) of 40 x 20 with its bone at (110,
      // 100) gives x from -10 to 30 and y from 30 to 50.
      double x0 = l.box.x - b->x, x1 = l.box.x + l.box.w - b->x;
      double y0 = b->y - (l.box.y + l.box.h), y1 = b->y - l.box.y;
      att = {{"type", "boundingbox"}, {"vertexCount", 4},
             {"vertices", {r2(x0), r2(y0), r2(x1), r2(y0), r2(x1), r2(y1), r2(x0), r2(y1)}}};
    } else {
      // Image pixels are divided by render_scale to get picture units. The attachment's position
      // is its centre: left 10, width 40 and bone x 20 give x = 10.
      double w = l.image.width / m.render_scale, h = l.image.height / m.render_scale;
      att = {{"x", r2(l.left + w / 2 - b->x)}, {"y", r2(b->y - (l.top + h / 2))}, {"width", r2(w)}, {"height", r2(h)}};
    }
    (l.only_cvetik ? cv_skin : def_skin)[l.slot][l.slot] = std::move(att);
  }
  j["slots"] = std::move(slots);
  j["skins"] = ojson::array({{{"name", "default"}, {"attachments", def_skin}}, {{"name", "cvetik"}, {"attachments", cv_skin}}});
  if (!m.events.empty()) {
    ojson ev = ojson::object();
    for (const auto& e : m.events) ev[e] = ojson::object();
    j["events"] = std::move(ev);
  }
  j["animations"] = m.animations;

  std::ostringstream atlas;
  for (std::size_t p = 0; p < pr.pages.size(); ++p) {
    // The first page has no number and the second gets 2: base.png, base2.png. The clean-up below
    // counts on this.
    std::string page_name = base + (p == 0 ? "" : std::to_string(p + 1)) + ".png";
    rgba_image page(pr.pages[p].first, pr.pages[p].second);
    if (p) atlas << "\n";
    atlas << page_name << "\nsize: " << page.width << ", " << page.height
          << "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (pr.places[k].page != static_cast<int>(p)) continue;
      const auto& l = m.layers[item_layer[k]];
      page.blit(l.image, pr.places[k].x, pr.places[k].y);
      atlas << l.slot << "\n  rotate: false\n  xy: " << pr.places[k].x << ", " << pr.places[k].y << "\n  size: "
            << l.image.width << ", " << l.image.height << "\n  orig: " << l.image.width << ", " << l.image.height
            << "\n  offset: 0, 0\n  index: -1\n";
    }
    if (!write_png(dir / page_name, page)) return "cannot write " + (dir / page_name).string();
  }
  // A rebuild may need fewer pages than the last one: its extra pages would ship unused.
  for (std::size_t p = std::max<std::size_t>(pr.pages.size(), 1) + 1;; ++p) {
    // With 3 pages this starts at 4, with none or one at 2, so base.png is not touched. remove
    // returns false for a missing file, which ends the loop at the first gap.
    std::error_code ec;
    if (!fs::remove(dir / (base + std::to_string(p) + ".png"), ec)) break;
  }
  if (!write_text_file(dir / (base + ".atlas"), atlas.str())) return "cannot write the atlas";
  if (!write_text_file(dir / (base + ".json"), j.dump(1, '\t') + "\n")) return "cannot write the skeleton";
  return "";
}

}  // namespace assetgen
