/*
 * Loading fills the JSON tree, the atlas page names and the region table, and the const queries
 * read from these. A canvas position comes from chaining them: a slot name gives its attachment
 * through the skin and its bone through the slot list, the bone chain is posed at a time, and the
 * attachment's corners go through that bone's matrix into a box. Skeleton space has y up with its
 * origin at the canvas centre, while boxes are in canvas pixels with y down. Load must succeed
 * before the queries are used.
 */
#pragma once
// Reads a generated skeleton (JSON + atlas) back and poses it, so tests can ask where a slot's
// picture lies on the canvas at a moment of an animation.
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace facts {

// Starts inside out, so the first point added becomes both corners; until then valid() is false.
struct box {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;  // canvas pixels, y down
  void add(double x, double y) {
    x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
  }
  // An empty box passes as contained in any box, since its limits are inverted, so check valid()
  // on the argument first.
  bool contains(const box& o, double slack = 0) const {
    return o.x0 >= x0 - slack && o.y0 >= y0 - slack && o.x1 <= x1 + slack && o.y1 <= y1 + slack;
  }
  bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  bool valid() const { return x1 >= x0; }
};

// Rectangle within one atlas page; page is an index into skeleton::pages.
struct region {
  int page = 0, x = 0, y = 0, w = 0, h = 0;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct skeleton {
  nlohmann::json j;
  std::vector<std::string> pages;
  std::map<std::string, region> regions;
  double cx = 0, cy = 0;  // canvas centre
  std::string error;

  // Returns false with error set if the JSON does not parse or the .atlas file beside it does not
  // open. Pages and regions are appended to, not cleared, so use a fresh object for each load.
  bool load(const std::filesystem::path& json_file) {
    j = nlohmann::json::parse(slurp(json_file), nullptr, false);
    if (j.is_discarded()) return error = "bad json", false;
    cx = j["skeleton"].value("width", 0.0) / 2;
    cy = j["skeleton"].value("height", 0.0) / 2;
    auto atlas_file = json_file;
    atlas_file.replace_extension(".atlas");
    std::ifstream in(atlas_file);
    if (!in) return error = "no atlas", false;
    std::string line, current;
    // True between a page name and its first region; it keeps the page's own "size:" line from
    // being stored as a region's size.
    bool header = false;
    while (std::getline(in, line)) {
      if (line.empty()) { header = false; continue; }
      if (line.find(".png") != std::string::npos && line.find(':') == std::string::npos) {
        pages.push_back(line);
        header = true;
        continue;
      }
      auto colon = line.find(':');
      if (colon == std::string::npos) {
        header = false;
        current = line;
        regions[current].page = static_cast<int>(pages.size()) - 1;
        continue;
      }
      if (header) continue;
      // A line "  xy: 2, 130" gives key "xy", a = 2 and b = 130; a line with one number leaves b
      // at 0.
      std::string key = line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' '));
      int a = 0, b = 0;
      std::sscanf(line.c_str() + colon + 1, "%d, %d", &a, &b);
      if (key == "xy") { regions[current].x = a; regions[current].y = b; }
      if (key == "size") { regions[current].w = a; regions[current].h = b; }
    }
    return true;
  }

  std::vector<std::string> slots() const {
    std::vector<std::string> s;
    for (const auto& sl : j["slots"]) s.push_back(sl["name"]);
    return s;
  }
  // An unknown slot gives an empty name, which slot_box then poses with the identity transform.
  std::string slot_bone(const std::string& slot) const {
    for (const auto& sl : j["slots"]) if (sl["name"] == slot) return sl["bone"];
    return "";
  }
  const nlohmann::json* skin(const std::string& name) const {
    for (const auto& s : j["skins"]) if (s["name"] == name) return &s["attachments"];
    return nullptr;
  }
  // The slot's attachment in a skin (falling back to default), or null.
  const nlohmann::json* attachment(const std::string& slot, const std::string& skin_name) const {
    // The fallback is per slot: a skin that exists but lacks this slot still falls through to
    // default.
    for (const std::string& sk : {skin_name, std::string("default")}) {
      const auto* s = skin(sk);
      if (s && s->contains(slot) && (*s)[slot].contains(slot)) return &(*s)[slot][slot];
    }
    return nullptr;
  }
  // Takes the largest "time" at any depth of the animation, so every kind of timeline counts; 0 if
  // there is none. The animation must exist, because a const json lookup cannot add a missing key.
  double duration(const std::string& anim) const {
    double d = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& v) {
      if (v.is_object()) {
        if (v.contains("time") && v["time"].is_number()) d = std::max(d, v["time"].get<double>());
        for (const auto& x : v) walk(x);
      } else if (v.is_array()) {
        for (const auto& x : v) walk(x);
      }
    };
    walk(j["animations"][anim]);
    return d;
  }

  // World transform of every bone at time t of anim ("" = setup pose): a, b, c, d, x, y (y up).
  struct xf { double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0; };
  // Holds the first value before the first key and the last value after the last; between keys it
  // interpolates linearly unless the earlier key is stepped. Angles 0 at time 0 and 90 at time 1
  // give 45 at 0.5. Keys must be in time order.
  static double sample(const nlohmann::json& keys, double t, const char* field, double def) {
    if (!keys.is_array() || keys.empty()) return def;
    if (t <= keys[0].value("time", 0.0)) return keys[0].value(field, def);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      double t0 = keys[i].value("time", 0.0), t1 = keys[i + 1].value("time", 0.0);
      if (t >= t0 && t <= t1) {
        double v0 = keys[i].value(field, def), v1 = keys[i + 1].value(field, def);
        if (keys[i].contains("curve") && keys[i]["curve"] == "stepped") return v0;
        double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
        return v0 + (v1 - v0) * f;
      }
    }
    return keys.back().value(field, def);
  }
  // Timeline values are offsets on the setup pose: translation and rotation add, scale multiplies,
  // hence the defaults 0 and 1. Parents must be listed before their children, as a child reads its
  // parent's finished matrix from w.
  std::map<std::string, xf> pose(const std::string& anim, double t) const {
    std::map<std::string, xf> w;
    const nlohmann::json empty = nlohmann::json::object();
    const auto& tl = anim.empty() || !j["animations"].contains(anim) || !j["animations"][anim].contains("bones")
                         ? empty : j["animations"][anim]["bones"];
    for (const auto& b : j["bones"]) {
      std::string name = b["name"];
      double x = b.value("x", 0.0), y = b.value("y", 0.0), r = b.value("rotation", 0.0);
      double sx = b.value("scaleX", 1.0), sy = b.value("scaleY", 1.0);
      if (tl.contains(name)) {
        const auto& bt = tl[name];
        if (bt.contains("translate")) { x += sample(bt["translate"], t, "x", 0); y += sample(bt["translate"], t, "y", 0); }
        if (bt.contains("rotate")) r += sample(bt["rotate"], t, "angle", 0);
        if (bt.contains("scale")) { sx *= sample(bt["scale"], t, "x", 1); sy *= sample(bt["scale"], t, "y", 1); }
      }
      double rad = r * M_PI / 180;
      xf l{std::cos(rad) * sx, -std::sin(rad) * sy, std::sin(rad) * sx, std::cos(rad) * sy, x, y};
      if (b.contains("parent")) {
        const xf& p = w[b["parent"]];
        xf o;
        o.a = p.a * l.a + p.b * l.c; o.b = p.a * l.b + p.b * l.d;
        o.c = p.c * l.a + p.d * l.c; o.d = p.c * l.b + p.d * l.d;
        // The child's position is turned and scaled by the parent before the parent's own is
        // added: under a parent rotated 90 degrees, a child at x = 10 sits 10 above it.
        o.x = p.a * l.x + p.b * l.y + p.x; o.y = p.c * l.x + p.d * l.y + p.y;
        w[name] = o;
      } else {
        w[name] = l;
      }
    }
    return w;
  }
  // Where the slot's attachment lies on the canvas (y down) at time t of anim.
  box slot_box(const std::string& slot, const std::string& skin_name, const std::string& anim = "", double t = 0) const {
    box out;
    const auto* a = attachment(slot, skin_name);
    if (!a) return out;
    auto w = pose(anim, t);
    const xf& m = w[slot_bone(slot)];
    std::vector<std::pair<double, double>> pts;
    if (a->value("type", "region") == "boundingbox") {
      const auto& v = (*a)["vertices"];
      for (std::size_t i = 0; i + 1 < v.size(); i += 2) pts.emplace_back(v[i].get<double>(), v[i + 1].get<double>());
    } else {
      double x = a->value("x", 0.0), y = a->value("y", 0.0), hw = a->value("width", 0.0) / 2, hh = a->value("height", 0.0) / 2;
      pts = {{x - hw, y - hh}, {x + hw, y - hh}, {x + hw, y + hh}, {x - hw, y + hh}};
    }
    // Moves the origin to the canvas centre and flips y: on an 800 by 600 canvas, the skeleton
    // point (10, 20) lands at (410, 280).
    for (auto [u, v] : pts) out.add(cx + m.a * u + m.b * v + m.x, cy - (m.c * u + m.d * v + m.y));
    return out;
  }
};

// Region number of a slot name the way the game reads it, or -1 for other slots.
inline int region_number(std::string name) {
  if (name.rfind("slot", 0) != 0) return -1;
  if (name.size() > 4 && name[4] == '_') name.erase(4, 1);
  std::string rest = name.substr(4);
  auto us = rest.find('_');
  std::string part = us == std::string::npos ? rest : rest.substr(0, us);
  std::string digits;
  for (char c : part) if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::stoi(digits);
}

}  // namespace facts
