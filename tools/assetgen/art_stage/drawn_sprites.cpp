// Built-in sprites and the two backgrounds.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawn_ui.hpp"

namespace assetgen::drawn {

namespace {
// Formats coordinates and opacities alike, so differences below 0.01 are lost in both.
std::string n(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}
constexpr double pi = 3.14159265358979;

}  // namespace

std::string placeholder() {
  return doc(64, 64, "<rect x='3' y='3' width='58' height='58' rx='14' fill='#e9eef5' stroke='#9aa4b1' stroke-width='4' stroke-dasharray='7 5'/>"
                     "<path d='M22,24 C22,12 42,12 42,24 C42,32 32,32 32,40' fill='none' stroke='#9aa4b1' stroke-width='6' stroke-linecap='round'/>"
                     "<circle cx='32' cy='50' r='4' fill='#9aa4b1'/>");
}

// Returns one frame for time t. Up to t = 0.55 the frame is empty but keeps its full size, and by
// 0.85 the title has reached its final scale.
std::string start_title(double t, int w, int h) {
  // The title pops up with a splash of colours once the pixters have landed.
  double title = std::clamp((t - 0.55) / 0.3, 0.0, 1.0);
  std::string body;
  if (title > 0) {
    // The title overshoots and settles: halfway up, at 0.35, the scale is 0.575, at 0.7 it peaks
    // at 1.15, and at 1 it is exactly 1. Both formulas give 1.15 at 0.7, so there is no jump.
    double s = title < 0.7 ? title / 0.7 * 1.15 : 1.15 - (title - 0.7) / 0.3 * 0.15;
    const char* letters = "PIXTERS";
    // One colour per letter; the array, the word and the loop below must keep the same length of
    // seven.
    const char* lc[7] = {red, orange, yellow, green, blue, purple, pink};
    std::string word;
    for (int k = 0; k < 7; ++k) {
      char ch[2] = {letters[k], 0};
      // Each letter is its own element so it can have its own colour and height. The x values run
      // from -165 to 165, centred on 0, and the sine moves each letter up to 4 units, still doing
      // so after the title has settled.
      word += "<text x='" + n(-165 + 55 * k) + "' y='" + n(std::sin(k + t * 9) * 4) + "' fill='" + lc[k] +
              "' stroke='" + ink + "' stroke-width='5' paint-order='stroke' font-family='Noto Sans' font-weight='900' "
              "font-size='66' text-anchor='middle'>" + ch + "</text>";
    }
    // The scale applies around the middle of the word, so it grows in place. Only w affects its
    // position; the height of 96 is fixed.
    body += "<g transform='translate(" + n(w / 2.0) + ",96) scale(" + n(s) + ")'>" + word + "</g>";
  }
  return doc(w, h, body);
}

std::string brush(const std::string& tip) {
  // An empty tip colour means a white brush.
  std::string t = tip.empty() ? "#ffffff" : tip;
  // The tilt turns around (32, 48), the middle of the canvas, so the brush stays centred.
  return doc(64, 96,
             "<g transform='rotate(20 32 48)'>"
             "<rect x='26' y='44' width='12' height='48' rx='6' fill='#c98a4b' stroke='" + std::string(ink) + "' stroke-width='3'/>"
             "<rect x='23' y='34' width='18' height='14' rx='3' fill='#c9d6e3' stroke='" + ink + "' stroke-width='3'/>"
             "<path d='M23,36 C18,22 26,8 32,4 C38,8 46,22 41,36 Z' fill='" + t + "' stroke='" + ink +
             "' stroke-width='3' stroke-linejoin='round'/>"
             "<path d='M29,12 C27,18 27,24 28,30' fill='none' stroke='#fff' stroke-opacity='0.6' stroke-width='3' stroke-linecap='round'/>"
             "</g>");
}

std::string new_badge() {
  std::string pts;
  for (int k = 0; k < 24; ++k) {
    // 24 points, 15 degrees apart, alternate between radius 32 and 24 and make 12 spikes. A tip
    // reaches 34 + 32 = 66, and half of the 4 wide stroke takes it to 68, the edge of the canvas.
    double a = k * pi / 12 - pi / 2, r = (k % 2) ? 24 : 32;
    pts += (k ? " L" : "M") + n(34 + r * std::cos(a)) + "," + n(34 + r * std::sin(a));
  }
  return doc(68, 68, "<path d='" + pts + " Z' fill='" + std::string(red) + "' stroke='#ffffff' stroke-width='4' stroke-linejoin='round'/>"
                     "<path d='M34,18 L38.5,29 L50,29.5 L41,37 L44,48 L34,41.5 L24,48 L27,37 L18,29.5 L29.5,29 Z' fill='" + yellow + "'/>");
}

// Icons reach about 40 from their centre, so the scale of 0.42 brings them to roughly 17, inside
// the circle of 21.
std::string small_badge(const std::string& fill, const std::string& ic) {
  return doc(48, 48, "<circle cx='24' cy='24' r='21' fill='" + fill + "' stroke='#ffffff' stroke-width='3'/>"
                     "<g transform='translate(24,24) scale(0.42)'>" + ic + "</g>");
}

// Gives one layer of the loading bar: 0 is the pale track, 1 the coloured filling, and any other
// value the frame. All three use the same canvas and bar rectangle, so they line up when stacked;
// change the measures together.
std::string loading(int part) {
  if (part == 0)
    return doc(520, 56, "<rect x='4' y='6' width='512' height='44' rx='22' fill='#e6f4ff'/>");
  if (part == 1)
    return doc(520, 56, "<defs><linearGradient id='f' x1='0' x2='1'><stop offset='0' stop-color='#5bc236'/>"
                        "<stop offset='1' stop-color='#3fa9f5'/></linearGradient></defs>"
                        "<rect x='4' y='6' width='512' height='44' rx='22' fill='url(#f)'/>"
                        "<rect x='16' y='12' width='488' height='10' rx='5' fill='#fff' fill-opacity='0.4'/>");
  return doc(520, 56, "<rect x='4' y='6' width='512' height='44' rx='22' fill='none' stroke='#3b8fd0' stroke-width='6'/>"
                      "<rect x='1' y='3' width='518' height='50' rx='25' fill='none' stroke='#ffffff' stroke-width='2'/>");
}

std::string age_select() {
  // Tall enough that the two lines the game draws above and below the year stay inside it.
  return doc(176, 124, "<rect x='4' y='4' width='168' height='116' rx='18' fill='none' stroke='#46b3f3' stroke-width='6'/>");
}
// The head band is two rectangles: a rounded one for the top corners and a square one from y = 70
// to 110 that covers its rounded lower corners. The border comes last so that it runs over the
// band too.
std::string age_window() {
  // A blue head band carries the white title; the rows and the blue OK and Cancel sit on white.
  return doc(380, 470, "<rect x='6' y='10' width='368' height='456' rx='28' fill='#000' fill-opacity='0.2'/>"
                       "<rect x='6' y='6' width='368' height='450' rx='28' fill='#ffffff'/>"
                       "<rect x='6' y='6' width='368' height='104' rx='28' fill='#46b3f3'/>"
                       "<rect x='6' y='70' width='368' height='40' fill='#46b3f3'/>"
                       "<rect x='6' y='6' width='368' height='450' rx='28' fill='none' stroke='#cfe8fb' stroke-width='4'/>");
}

std::string grid() {
  // Paper and crayon grain, tiling seamlessly every 128 pixels: fine specks and short slanted
  // strokes at random. No regular lines, which would read as squared paper under a colour.
  std::string body = "<rect width='128' height='128' fill='#ffffff'/>";
  unsigned s = 12345;
  // Returns 0 to range - 1 and advances the shared state. An extra or reordered call changes
  // everything drawn after it, so calls stay in separate declarations, where their order is fixed,
  // and not in one argument list.
  auto next = [&s](unsigned range) {
    s = s * 1103515245u + 12345u;
    return (s >> 8) % range;
  };
  // Drawn at (x, y) and, where it crosses an edge, again one tile over so the seams meet.
  auto tiled = [&body](double x, double y, const std::string& shape) {
    // Of nine shifted copies, those within 8 units of the tile are kept: a mark at (2, 64) is also
    // drawn at (130, 64). The margin must be no smaller than the largest mark, or the seams would
    // show.
    for (int dx : {-128, 0, 128})
      for (int dy : {-128, 0, 128})
        if (x + dx > -8 && x + dx < 136 && y + dy > -8 && y + dy < 136)
          body += "<g transform='translate(" + n(x + dx) + "," + n(y + dy) + ")'>" + shape + "</g>";
  };
  for (int k = 0; k < 260; ++k) {
    // Positions go from 0 to 127.9 in steps of a tenth.
    const double x = next(1280) / 10.0, y = next(1280) / 10.0;
    // The radius is 0.5 to 1.2 and the opacity 0.03 to 0.07, faint enough to leave the paper
    // nearly white.
    const double r = 0.5 + next(8) / 10.0, o = 0.03 + next(5) / 100.0;
    tiled(x, y, "<circle r='" + n(r) + "' fill='#000' fill-opacity='" + n(o) + "'/>");
  }
  for (int k = 0; k < 70; ++k) {
    const double x = next(1280) / 10.0, y = next(1280) / 10.0;
    // The length is 3 to 8, which just stays within the margin that tiled allows.
    const double len = 3 + next(6), o = 0.025 + next(3) / 100.0;
    tiled(x, y, "<path d='M0,0 l" + n(len) + "," + n(-len * 0.6) + "' stroke='#000' stroke-opacity='" + n(o) +
                    "' stroke-width='0.8' stroke-linecap='round'/>");
  }
  return doc(128, 128, body);
}

// Draws one of two scenes with the same layout: pink and yellow with stars for stories, otherwise
// blue and green with clouds.
std::string background(bool stories) {
  // 1440 x 800, centred on the layout's centre so every window shape is covered.
  std::string top = stories ? "#ffd9ec" : "#aee3ff", bottom = stories ? "#fff1c9" : "#e9f8ff";
  std::string hill1 = stories ? "#ffc1dd" : "#b8eaa0", hill2 = stories ? "#ffb0c8" : "#9fdc86";
  std::string body = "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" + top +
                     "'/><stop offset='1' stop-color='" + bottom + "'/></linearGradient></defs>"
                     "<rect width='1440' height='800' fill='url(#sky)'/>";
  // Clouds or stars.
  unsigned s = stories ? 777u : 4242u;
  for (int k = 0; k < 14; ++k) {
    s = s * 1103515245u + 12345u;
    // x is 40 to 1399 and y 30 to 329, above the hills, which start around y = 600.
    double x = 40 + (s >> 8) % 1360, y = 30 + (s >> 16) % 300;
    if (stories) {
      std::string pts;
      for (int j = 0; j < 10; ++j) {
        double a = j * pi / 5 - pi / 2, r = (j % 2) ? 7 : 16;
        pts += (j ? " L" : "M") + n(x + r * std::cos(a)) + "," + n(y + r * std::sin(a));
      }
      body += "<path d='" + pts + " Z' fill='#ffffff' fill-opacity='0.8'/>";
    } else {
      // The parts of a cloud are all fractions of w, which is 60 to 119, so clouds differ in size
      // but keep their shape.
      double w = 60 + (s >> 4) % 60;
      body += "<g fill='#ffffff' fill-opacity='0.85'><ellipse cx='" + n(x) + "' cy='" + n(y) + "' rx='" + n(w) + "' ry='" +
              n(w * 0.32) + "'/><circle cx='" + n(x - w * 0.3) + "' cy='" + n(y - w * 0.2) + "' r='" + n(w * 0.35) +
              "'/><circle cx='" + n(x + w * 0.2) + "' cy='" + n(y - w * 0.28) + "' r='" + n(w * 0.42) + "'/></g>";
    }
  }
  body += "<path d='M0,600 C240,520 420,560 640,600 C860,640 1100,520 1440,580 V800 H0 Z' fill='" + hill1 + "'/>"
          "<path d='M0,680 C300,620 520,700 760,680 C1000,660 1200,620 1440,660 V800 H0 Z' fill='" + hill2 + "'/>";
  // Dots of paint along the hills.
  const char* dots[6] = {red, orange, yellow, blue, purple, pink};
  for (int k = 0; k < 24; ++k) {
    // The generator carries on from the clouds or stars, so changing how many of those there are
    // moves these dots as well.
    s = s * 1103515245u + 12345u;
    // y is 700 to 789 and the radius 5 to 10, which places the dots low on the front hill.
    double x = 20 + (s >> 8) % 1400, y = 700 + (s >> 16) % 90;
    body += "<circle cx='" + n(x) + "' cy='" + n(y) + "' r='" + n(5 + (s >> 3) % 6) + "' fill='" + dots[k % 6] +
            "' fill-opacity='0.7'/>";
  }
  return doc(1440, 800, body);
}

// One pixel is enough because the colour is the same everywhere. The opacity is written with two
// decimals, so 0.304 becomes 0.30.
std::string mask(const std::string& colour, double opacity) {
  return doc(1, 1, "<rect width='1' height='1' fill='" + colour + "' fill-opacity='" + n(opacity) + "'/>");
}

}  // namespace assetgen::drawn
