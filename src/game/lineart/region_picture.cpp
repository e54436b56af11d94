/*
 * Writes a traced picture as a folder of game files: atlas pages, atlas text, a Spine skeleton, a
 * thumbnail and a description. write_picture first finds the box of each region and of the ink,
 * cuts them into layers, and adds one star image for the celebration. The packer places the
 * layers, and its places serve both the pixel copy and atlas_text, so all three must use the same
 * item order. Slot, attachment and bone names tie the skeleton to the atlas and to the animations.
 */
#include "game/lineart/region_picture.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

#include "game/lineart/atlas_packer.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/platform/atomic_file.hpp"

namespace px::lineart {
namespace fs = std::filesystem;
namespace {

using ojson = nlohmann::ordered_json;

struct layer {
  std::string slot, attachment, bone;
  gfx::rgba_image image;
  double cx = 0, cy = 0;  // centre relative to the bone, y up
  bool shown = true;
};

// Starts inside out, so the first add sets both corners and a box never added to counts as empty.
// Both ends are inclusive: the width is x1 - x0 + 1.
struct box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  void add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool empty() const { return x1 < x0; }
};

// A five-pointed star, gold with a light heart, for the celebration.
gfx::rgba_image sparkle_image() {
  constexpr int n = 44;
  gfx::rgba_image img = gfx::make_image(n, n);
  constexpr double pi = 3.14159265358979;
  const double c = n / 2.0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      // The quarter turn puts angle zero at the top, where the 10.5 below yields k = 0, a point.
      // It also keeps the fmod argument positive, since fmod of a negative number would be
      // negative.
      const double r = std::hypot(dx, dy), a = std::atan2(dy, dx) + pi / 2;
      // The star's edge: between the inner and outer radius, five times round.
      const double k = std::fabs(std::fmod(a * 5 / (2 * pi) + 10.5, 1.0) - 0.5) * 2;  // 0 at a point
      // The radius runs from 21 at a point to 9 in a notch; squaring makes the points slender.
      const double edge = 9 + (c - 1 - 9) * (1 - k) * (1 - k);
      // Opacity falls from 1 to 0 across one pixel, with 0.5 exactly on the edge, which smooths
      // the outline.
      const double alpha = std::clamp(edge - r + 0.5, 0.0, 1.0);
      if (alpha <= 0) continue;
      auto* p = img.at(x, y);
      const double heart = std::clamp(1 - r / 10, 0.0, 1.0);
      p[0] = 255;
      p[1] = static_cast<std::uint8_t>(200 + 55 * heart);
      p[2] = static_cast<std::uint8_t>(50 + 200 * heart);
      p[3] = static_cast<std::uint8_t>(alpha * 255);
    }
  return img;
}

ojson key(double t, double x, double y) { return ojson{{"time", t}, {"x", x}, {"y", y}}; }

// The bounce of the whole picture, with sparkles popping round it; then a gentle sway.
ojson animations(int sparkles) {
  ojson start = ojson::object();
  // Pairs of time and height. The zeros at 0.7, 1.3 and 1.8 are landings, and squash has its wide,
  // flat keys at the same times, so a change to one table needs the other. The body bone sits on
  // the picture's bottom edge, so squashing leaves that edge in place.
  const double hop[][2] = {{0, 0}, {0.35, 46}, {0.7, 0}, {1.0, 26}, {1.3, 0}, {1.55, 10}, {1.8, 0}, {3.2, 0}};
  const double squash[][3] = {{0, 1, 1}, {0.7, 1.08, 0.92}, {0.82, 1, 1}, {1.3, 1.05, 0.95},
                              {1.42, 1, 1}, {1.8, 1.03, 0.97}, {1.9, 1, 1}, {3.2, 1, 1}};
  ojson tr = ojson::array(), sc = ojson::array();
  for (const auto& h : hop) tr.push_back(key(h[0], 0, h[1]));
  for (const auto& s : squash) sc.push_back(key(s[0], s[1], s[2]));
  start["bones"]["body"] = {{"translate", tr}, {"scale", sc}};
  ojson slots = ojson::object();
  for (int i = 0; i < sparkles; ++i) {
    const std::string b = "sparkle_" + std::to_string(i);
    // Each star starts 0.22 after the one before and lasts 1.1. The sixth runs from 1.35 to 2.45.
    // A tenth would end at 3.33, past the closing key at 3.2, and put the keys out of time order.
    const double t0 = 0.25 + 0.22 * i;
    ojson s = ojson::array({key(0, 0.2, 0.2), key(t0, 0.2, 0.2), key(t0 + 0.25, 1.3, 1.3),
                            key(t0 + 0.5, 0.8, 0.8), key(t0 + 0.75, 1.15, 1.15),
                            key(t0 + 1.1, 0.3, 0.3), key(3.2, 0.3, 0.3)});
    ojson rot = ojson::array({{{"time", 0}, {"angle", 0}}, {{"time", t0 + 1.1}, {"angle", i % 2 ? 160 : -160}}});
    start["bones"][b] = {{"scale", s}, {"rotate", rot}};
    // The empty name hides the star before its turn and again after it.
    slots[b]["attachment"] = ojson::array({{{"time", 0}, {"name", nullptr}},
                                           {{"time", t0}, {"name", "sparkle"}},
                                           {{"time", t0 + 1.1}, {"name", nullptr}}});
  }
  start["slots"] = slots;
  ojson idle = ojson::object();
  // The first and last keys are equal, so the sway can repeat without a jump.
  idle["bones"]["body"] = {
      {"scale", ojson::array({key(0, 1, 1), key(1.5, 1.015, 0.985), key(3.0, 1, 1)})}};
  return ojson{{"idle", idle}, {"start", start}};
}

std::string atlas_text(const std::vector<layer>& layers, const pack_result& pr,
                       const std::vector<std::size_t>& item_of) {
  std::ostringstream out;
  for (std::size_t p = 0; p < pr.pages.size(); ++p) {
    // The first page has no number and the second is picture2.png; write_picture must save its
    // files under the same names.
    out << (p == 0 ? "" : "\n") << "picture" << (p == 0 ? std::string() : std::to_string(p + 1))
        << ".png\nsize: " << pr.pages[p].first << ", " << pr.pages[p].second
        << "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
    for (std::size_t i = 0; i < item_of.size(); ++i) {
      const auto& place = pr.places[i];
      // Each image is listed below its own page's header, since the atlas format assigns it to the
      // page above it.
      if (place.page != static_cast<int>(p)) continue;
      const auto& l = layers[item_of[i]];
      out << l.attachment << "\n  rotate: false\n  xy: " << place.x << ", " << place.y
          << "\n  size: " << l.image.width << ", " << l.image.height << "\n  orig: " << l.image.width
          << ", " << l.image.height << "\n  offset: 0, 0\n  index: -1\n";
    }
  }
  return out.str();
}

}  // namespace

bool write_picture(const traced& t, const std::string& source, const fs::path& dir,
                   std::string& why) {
  if (t.width <= 0 || t.height <= 0 || t.regions <= 0) {
    why = "nothing to write";
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    why = "cannot make " + dir.string() + ": " + ec.message();
    return false;
  }
  const int W = t.width, H = t.height;
  // The picture is centred on the canvas; these are its margins in canvas pixels, y down.
  const double left = (canvas_w - W) / 2.0, top = (canvas_h - H) / 2.0;
  const double body_y = -H / 2.0;  // the picture's bottom edge, where it lands from a hop

  // Where each region and the ink lie.
  std::vector<box> boxes(static_cast<std::size_t>(t.regions));
  box ink_box;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * W + x;
      // no_region is above any region count, so this test also drops the outside pixels and keeps
      // the index in range.
      if (t.label[i] < t.regions) boxes[t.label[i]].add(x, y);
      if (t.ink[i]) ink_box.add(x, y);
    }
  std::vector<layer> layers;
  // An image with a transparent pixel round it, so filtering fades its edge.
  auto place = [&](layer& l, const box& b) {
    // The 1 accounts for the transparent rim. The y axis flips from down to up and is then
    // measured from the body bone. A region filling a 100 x 80 picture has an image of 102 x 82
    // and lands at (0, 40), half the height above the bottom edge.
    l.cx = left + b.x0 - 1 + l.image.width / 2.0 - canvas_w / 2.0;
    l.cy = canvas_h / 2.0 - (top + b.y0 - 1 + l.image.height / 2.0) - body_y;
  };
  for (int n = 0; n < t.regions; ++n) {
    const box& b = boxes[static_cast<std::size_t>(n)];
    // A region without pixels gets no layer, but its number is not reused, so slot names still
    // match the region numbers.
    if (b.empty()) continue;
    layer l;
    l.slot = l.attachment = "slot" + std::to_string(n);
    l.bone = "body";
    // One more for the inclusive end and two for the rim: columns 10 to 19 need 12 pixels.
    l.image = gfx::make_image(b.x1 - b.x0 + 3, b.y1 - b.y0 + 3);
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) {
        // Boxes of neighbouring regions may overlap, so only pixels with this region's own number
        // are filled.
        if (t.label[static_cast<std::size_t>(y) * W + x] != n) continue;
        auto* p = l.image.at(x - b.x0 + 1, y - b.y0 + 1);
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    place(l, b);
    layers.push_back(std::move(l));
  }
  // Added after the regions because slot order is drawing order: the lines lie on top.
  if (!ink_box.empty()) {
    layer l;
    l.slot = l.attachment = "lines";
    l.bone = "body";
    l.image = gfx::make_image(ink_box.x1 - ink_box.x0 + 3, ink_box.y1 - ink_box.y0 + 3);
    for (int y = ink_box.y0; y <= ink_box.y1; ++y)
      for (int x = ink_box.x0; x <= ink_box.x1; ++x) {
        auto* p = l.image.at(x - ink_box.x0 + 1, y - ink_box.y0 + 1);
        p[0] = p[1] = p[2] = 26;
        p[3] = t.ink[static_cast<std::size_t>(y) * W + x];
      }
    place(l, ink_box);
    layers.push_back(std::move(l));
  }
  // Sparkles round the picture's top half and sides.
  constexpr int sparkles = 6;
  // Shares of the picture's width and height from its centre, y up, so the stars follow its size;
  // 0.50 is the top edge.
  const double spots[sparkles][2] = {{-0.42, 0.38}, {0.40, 0.42}, {-0.05, 0.50},
                                     {0.47, 0.05}, {-0.48, 0.0}, {0.22, 0.30}};
  {
    // One image serves all six stars, so it is packed only once; the six slots are made with the
    // skeleton.
    layer l;
    l.slot = "sparkle_0";
    l.attachment = "sparkle";
    l.bone = "sparkle_0";
    l.image = sparkle_image();
    l.shown = false;
    layers.push_back(std::move(l));
  }

  // The atlas.
  std::vector<pack_item> items;
  std::vector<std::size_t> item_of;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    items.push_back({layers[i].attachment, layers[i].image.width, layers[i].image.height});
    item_of.push_back(i);
  }
  const pack_result pr = pack(items);
  if (!pr.error.empty()) {
    why = "atlas: " + pr.error;
    return false;
  }
  std::vector<gfx::rgba_image> pages;
  for (const auto& [pw, ph] : pr.pages) pages.push_back(gfx::make_image(pw, ph));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& img = layers[item_of[i]].image;
    auto& page = pages[static_cast<std::size_t>(pr.places[i].page)];
    for (int y = 0; y < img.height; ++y)
      std::copy_n(img.at(0, y), static_cast<std::size_t>(img.width) * 4,
                  page.at(pr.places[i].x, pr.places[i].y + y));
  }

  // The skeleton.
  ojson j;
  j["skeleton"] = {{"hash", ""}, {"spine", "3.8.99"}, {"x", -canvas_w / 2.0}, {"y", -canvas_h / 2.0},
                   {"width", canvas_w}, {"height", canvas_h}, {"images", ""}};
  // Parents must come before their children, so root leads, then body and the star bones. The
  // stars hang on root and do not hop with the picture.
  j["bones"] = ojson::array({{{"name", "root"}, {"x", 0.0}, {"y", 0.0}},
                             {{"name", "body"}, {"parent", "root"}, {"x", 0.0}, {"y", body_y}}});
  for (int i = 0; i < sparkles; ++i)
    j["bones"].push_back({{"name", "sparkle_" + std::to_string(i)}, {"parent", "root"},
                          {"x", spots[i][0] * W}, {"y", spots[i][1] * H}});
  ojson slots = ojson::array(), atts = ojson::object();
  for (const auto& l : layers) {
    if (l.attachment == "sparkle") continue;
    slots.push_back({{"name", l.slot}, {"bone", l.bone}, {"attachment", l.attachment}});
    atts[l.slot][l.attachment] = {{"x", l.cx}, {"y", l.cy}, {"width", l.image.width},
                                  {"height", l.image.height}};
  }
  for (int i = 0; i < sparkles; ++i) {
    const std::string s = "sparkle_" + std::to_string(i);
    // With no attachment here, the star stays hidden until the start animation names one.
    slots.push_back({{"name", s}, {"bone", s}});
    // 44 is the side of sparkle_image and must change with it.
    atts[s]["sparkle"] = {{"x", 0.0}, {"y", 0.0}, {"width", 44}, {"height", 44}};
  }
  j["slots"] = slots;
  j["skins"] = ojson::array({{{"name", "default"}, {"attachments", atts}}});
  j["animations"] = animations(sparkles);

  // The thumbnail: lines on white, as the menu shows a picture not yet coloured.
  gfx::rgba_image thumb = gfx::make_image(thumb_w, thumb_h, 0xffffff, 255);
  for (int y = 0; y < thumb_h; ++y)
    for (int x = 0; x < thumb_w; ++x) {
      // Thumbnail pixel -> canvas -> traced picture.
      const double cxp = (x + 0.5 - thumb_w / 2.0) / thumb_scale + canvas_w / 2.0;
      const double cyp = (y + 0.5 - thumb_h / 2.0) / thumb_scale + canvas_h / 2.0;
      // floor, not a plain cast: a cast would turn -0.4 into 0 and draw the first column outside
      // the picture.
      const int px = static_cast<int>(std::floor(cxp - left)), py = static_cast<int>(std::floor(cyp - top));
      if (px < 0 || py < 0 || px >= W || py >= H) continue;
      const int a = t.ink[static_cast<std::size_t>(py) * W + px];
      auto* p = thumb.at(x, y);
      // Alpha 0 stays 255, alpha 255 gives 26, the grey of the line layer, and alpha 102 gives
      // 164.
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 - a * (255 - 26) / 255);
    }

  // The description is written last and any failure stops the sequence, so in a new folder its
  // presence means the other files were written.
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const auto file = dir / ("picture" + (p == 0 ? std::string() : std::to_string(p + 1)) + ".png");
    if (!gfx::save_png(file.string(), pages[p], why)) return false;
  }
  if (!gfx::save_png((dir / thumbnail_file).string(), thumb, why)) return false;
  if (!atomic_write(dir / "picture.atlas", atlas_text(layers, pr, item_of), why)) return false;
  if (!atomic_write(dir / skeleton_file, j.dump(1), why)) return false;
  const ojson info = {{"version", 1}, {"source", source}, {"regions", t.regions},
                      {"width", W}, {"height", H}};
  return atomic_write(dir / description_file, info.dump(1), why);
}

}  // namespace px::lineart
