// The resting screen's night and the palette's colour symbols.
#include <cmath>
#include <cstdio>
#include <string>

#include "drawn_ui.hpp"

namespace assetgen::drawn {
namespace {
constexpr double pi = 3.14159265358979323846;

// One decimal is fine enough here, for the 40 unit symbols as well as for the large night scene.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// A closed polygon of k corners on radius r (the first one up), alternating with radius r2
// when r2 > 0 (a star).
std::string polygon(int k, double r, double r2 = 0, double turn = 0) {
  std::string d;
  // A star needs an inner corner between each two tips: polygon(5, 15, 6.5) has 10 points,
  // polygon(3, 15) just 3.
  const int points = r2 > 0 ? 2 * k : k;
  for (int j = 0; j < points; ++j) {
    // SVG's y axis points down, so -pi / 2 puts the first corner at the top: radius 15 starts at
    // (20, 5).
    const double a = -pi / 2 + turn + j * 2 * pi / points;
    // Even points are the tips and odd ones the notches, which is why a star's point count must be
    // even.
    const double rr = (r2 > 0 && j % 2) ? r2 : r;
    // The offset of 20 is the centre of the 40 x 40 box that the symbols share.
    d += (j ? " L" : "M") + num(20 + rr * std::cos(a)) + "," + num(20 + rr * std::sin(a));
  }
  return "<path d='" + d + " Z'/>";
}

// The shape holds geometry without colours, because colour_symbol draws it twice with different
// paint. The flag tells it which of its two ways to use.
struct symbol {
  std::string shape;
  bool lines;  // drawn as strokes, not filled
};

// The number wraps at 36, so 36 gives the same mark as 0. The value 35 and any negative remainder
// fall through to the default. The order ties each mark to its number, so moving a case changes
// the mark shown for that number.
symbol symbol_of(int i) {
  const std::string heart = "<path d='M20,32 C8,24 6,16 10,11 C14,7 19,9 20,13 C21,9 26,7 30,11 C34,16 32,24 20,32 Z'/>";
  const std::string drop = "<path d='M20,6 C26,15 31,20 31,25 A11,11 0 0 1 9,25 C9,20 14,15 20,6 Z'/>";
  // Two arcs join the same two points: one of radius 14 for the outer curve and one of radius 11
  // back for the hollow.
  const std::string moon = "<path d='M25,7 A14,14 0 1 0 33,27 A11,11 0 1 1 25,7 Z'/>";
  const std::string cloud = "<path d='M11,29 A6,6 0 0 1 11,17 A8,8 0 0 1 26,13 A7,7 0 0 1 30,29 Z'/>";
  const std::string bolt = "<path d='M23,5 L11,22 L19,22 L16,35 L29,17 L21,17 Z'/>";
  const std::string half = "<path d='M6,24 A14,14 0 0 1 34,24 Z'/>";
  const std::string flower =
      "<circle cx='20' cy='11' r='6'/><circle cx='29' cy='20' r='6'/><circle cx='20' cy='29' r='6'/>"
      "<circle cx='11' cy='20' r='6'/><circle cx='20' cy='20' r='5'/>";
  switch (i % 36) {
    case 0: return {"<circle cx='20' cy='20' r='12'/>", false};
    case 1: return {"<rect x='9' y='9' width='22' height='22' rx='2'/>", false};
    case 2: return {polygon(3, 15), false};
    // With the first corner at the top, four corners make a diamond, which stays distinct from the
    // upright square of case 1.
    case 3: return {polygon(4, 15), false};
    case 4: return {polygon(5, 15, 6.5), false};
    case 5: return {heart, false};
    case 6: return {"<path d='M20,8 V32 M8,20 H32'/>", true};
    case 7: return {"<path d='M11,11 L29,29 M29,11 L11,29'/>", true};
    case 8: return {moon, false};
    case 9: return {drop, false};
    case 10: return {polygon(6, 14), false};
    case 11: return {polygon(5, 14), false};
    case 12: return {"<circle cx='20' cy='20' r='11'/>", true};
    case 13: return {"<rect x='10' y='10' width='20' height='20' rx='2'/>", true};
    case 14: return {"<path d='M20,7 L33,30 L7,30 Z'/>", true};
    case 15: return {"<path d='M20,6 L34,20 L20,34 L6,20 Z'/>", true};
    case 16: return {"<path d='M20,32 V9 M11,18 L20,9 L29,18'/>", true};
    case 17: return {"<path d='M20,8 V31 M11,22 L20,31 L29,22'/>", true};
    case 18: return {"<path d='M32,20 H9 M18,11 L9,20 L18,29'/>", true};
    case 19: return {"<path d='M8,20 H31 M22,11 L31,20 L22,29'/>", true};
    case 20: return {"<circle cx='13' cy='20' r='5'/><circle cx='27' cy='20' r='5'/>", false};
    case 21: return {"<circle cx='20' cy='11' r='5'/><circle cx='11' cy='27' r='5'/><circle cx='29' cy='27' r='5'/>", false};
    case 22: return {"<circle cx='13' cy='13' r='4.5'/><circle cx='27' cy='13' r='4.5'/><circle cx='13' cy='27' r='4.5'/><circle cx='27' cy='27' r='4.5'/>", false};
    case 23: return {"<path d='M8,20 H32'/>", true};
    case 24: return {"<path d='M20,8 V32'/>", true};
    case 25: return {"<path d='M9,15 H31 M9,25 H31'/>", true};
    case 26: return {"<path d='M9,11 H31 M9,20 H31 M9,29 H31'/>", true};
    case 27: return {bolt, false};
    case 28: return {cloud, false};
    case 29: return {flower, false};
    // The sun mixes both kinds: a filled disc with rays that are only lines. The rays' own
    // fill='none' overrides the group's fill, so just the group's stroke shows on them.
    case 30: {
      std::string rays = "<circle cx='20' cy='20' r='7'/><path fill='none' d='";
      for (int j = 0; j < 8; ++j) {
        const double a = j * pi / 4;
        // Eight rays, 45 degrees apart, run from radius 11 to 16, clear of the disc of radius 7.
        // The first goes from (31, 20) to (36, 20).
        rays += "M" + num(20 + 11 * std::cos(a)) + "," + num(20 + 11 * std::sin(a)) + " L" +
                num(20 + 16 * std::cos(a)) + "," + num(20 + 16 * std::sin(a)) + " ";
      }
      return {rays + "'/>", false};
    }
    case 31: return {half, false};
    case 32: return {"<path d='M9,14 L20,26 L31,14'/>", true};
    case 33: return {"<path d='M9,26 L20,14 L31,26'/>", true};
    // T mirrors the last control point: (14, 14) reflected about (20, 24) is (26, 34), so the
    // second half dips and forms a wave.
    case 34: return {"<path d='M8,24 Q14,14 20,24 T32,24'/>", true};
    default: return {"<path d='M11,10 L29,10 L11,30 L29,30'/>", true};  // a Z
  }
}
}  // namespace

std::string colour_symbol(int i) {
  const symbol s = symbol_of(i);
  // A dark edge under a white mark reads on light and dark colours alike.
  if (s.lines) {
    // The 8 wide dark line under the 4 wide white one leaves a rim of 2 on each side.
    return doc(40, 40,
               "<g fill='none' stroke-linecap='round' stroke-linejoin='round'>"
               "<g stroke='" + std::string(ink) + "' stroke-width='8'>" + s.shape + "</g>"
               "<g stroke='#ffffff' stroke-width='4'>" + s.shape + "</g></g>");
  }
  // The rim is 2 here as well: the dark stroke reaches 2.5 beyond the shape and the white one 0.5.
  // The dark copy must come first or it would hide the mark.
  return doc(40, 40,
             "<g stroke-linecap='round' stroke-linejoin='round'>"
             "<g fill='" + std::string(ink) + "' stroke='" + ink + "' stroke-width='5'>" + s.shape + "</g>"
             "<g fill='#ffffff' stroke='#ffffff' stroke-width='1'>" + s.shape + "</g></g>");
}

// Builds the scene as one string in which later pieces cover earlier ones: sky, stars, moon,
// letters, hills, then the house. Moving a block therefore changes what hides what.
std::string rest_night() {
  // 1440 x 800 like the backgrounds, so every window shape is covered.
  std::string body =
      "<defs><linearGradient id='night' x1='0' y1='0' x2='0' y2='1'>"
      "<stop offset='0' stop-color='#1b2150'/><stop offset='0.7' stop-color='#3b3f8f'/>"
      "<stop offset='1' stop-color='#6a5fb0'/></linearGradient>"
      "<radialGradient id='glow' cx='0.5' cy='0.5' r='0.5'><stop offset='0' stop-color='#fff6c8' stop-opacity='0.45'/>"
      "<stop offset='1' stop-color='#fff6c8' stop-opacity='0'/></radialGradient></defs>"
      "<rect width='1440' height='800' fill='url(#night)'/>";
  // A constant start value gives the same sky on each run.
  unsigned s = 9173u;
  for (int k = 0; k < 70; ++k) {
    // Unsigned overflow wraps by definition, which this generator relies on. Its low bits repeat
    // quickly, so the values below are taken after a shift.
    s = s * 1103515245u + 12345u;
    // x falls in 20 to 1419 and y in 20 to 499, which keeps the stars in the upper part of the
    // picture.
    const double x = 20 + (s >> 8) % 1400, y = 20 + (s >> 16) % 480;
    const double r = 1.5 + (s >> 4) % 3;
    // A skipped star has already used its step of the generator, so changing this distance adds or
    // removes stars without moving the others. Fewer than 70 can therefore be drawn.
    if (std::hypot(x - 860, y - 250) < 150) continue;  // not over the moon
    // Each seventh step draws a five-pointed star, at most ten in all; the rest are plain dots.
    if (k % 7 == 0) {
      std::string d;
      for (int j = 0; j < 10; ++j) {
        // Tips lie at four times r and notches at 1.6 times: r = 2.5 gives 10 and 4.
        const double a = j * pi / 5 - pi / 2, rr = (j % 2) ? r * 1.6 : r * 4;
        d += (j ? " L" : "M") + num(x + rr * std::cos(a)) + "," + num(y + rr * std::sin(a));
      }
      body += "<path d='" + d + " Z' fill='" + std::string(yellow) + "' stroke='#fff3b0' stroke-width='1.5' stroke-linejoin='round'/>";
    } else {
      body += "<circle cx='" + num(x) + "' cy='" + num(y) + "' r='" + num(r) + "' fill='#fffbe6' fill-opacity='0.85'/>";
    }
  }
  // The moon asleep: a crescent with a closed eye, a smile and a night cap.
  body += "<circle cx='860' cy='250' r='190' fill='url(#glow)'/>"
          "<path d='M900,130 A125,125 0 1 0 980,320 A100,100 0 1 1 900,130 Z' fill='#ffe27a' stroke='#f5c542' stroke-width='6'/>"
          "<path d='M800,232 Q815,246 830,232' fill='none' stroke='" + std::string(ink) + "' stroke-width='6' stroke-linecap='round'/>"
          "<path d='M808,290 Q826,304 846,288' fill='none' stroke='" + std::string(ink) + "' stroke-width='5' stroke-linecap='round'/>"
          "<circle cx='800' cy='268' r='11' fill='" + std::string(pink) + "' fill-opacity='0.55'/>"
          "<path d='M830,138 Q880,60 960,96 Q912,112 902,150 Z' fill='" + std::string(blue) + "' stroke='#2a7fc0' stroke-width='5' stroke-linejoin='round'/>"
          "<circle cx='966' cy='96' r='16' fill='#ffffff' stroke='#d8e6f5' stroke-width='3'/>";
  // Zz z floating up from the moon.
  body += "<g fill='none' stroke='#ffffff' stroke-linecap='round' stroke-linejoin='round' stroke-opacity='0.9'>"
          "<path d='M1010,200 H1040 L1010,232 H1040' stroke-width='7'/>"
          "<path d='M1062,150 H1084 L1062,174 H1084' stroke-width='6'/>"
          "<path d='M1100,110 H1116 L1100,128 H1116' stroke-width='5'/></g>";
  // Quiet hills with a sleeping house.
  body += "<path d='M0,610 Q260,520 560,600 T1100,580 T1440,600 V800 H0 Z' fill='#2c3a78'/>"
          "<path d='M0,680 Q360,600 760,690 T1440,660 V800 H0 Z' fill='#223064'/>"
          "<g transform='translate(430,560)'><rect x='0' y='40' width='120' height='90' rx='8' fill='#f2b880' stroke='#b57a48' stroke-width='5'/>"
          "<path d='M-14,48 L60,-12 L134,48 Z' fill='" + std::string(red) + "' stroke='#b53a40' stroke-width='5' stroke-linejoin='round'/>"
          "<rect x='20' y='62' width='30' height='28' rx='4' fill='#ffe27a' stroke='#b57a48' stroke-width='4'/>"
          "<rect x='72' y='78' width='30' height='52' rx='4' fill='#a8683a'/></g>";
  // The gradient ids night and glow are looked up within this document, so the definitions at the
  // start of body must stay with it.
  return doc(1440, 800, body);
}

}  // namespace assetgen::drawn
