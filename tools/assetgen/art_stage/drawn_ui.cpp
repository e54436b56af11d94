// Menu, colouring-screen, pixter and dialog pictures.
#include "drawn_ui.hpp"

#include <cmath>
#include <cstdio>

namespace assetgen::drawn {

namespace {
// Prints a coordinate or scale with one decimal, so values land on a grid of a tenth: 0.84 becomes
// "0.8" and 14.4 stays "14.4". SVG needs a point as the decimal sign, which snprintf writes under
// the default "C" numeric locale.
std::string n(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// A frame: a rounded border of width bw around a transparent window (even-odd hole).
std::string frame(int w, int h, int bw, int r_out, int r_in, const std::string& fill, const std::string& edge,
                  const std::string& accent) {
  // Builds one closed rounded rectangle as path data. It starts just right of the top left corner
  // and runs clockwise, a straight edge and then a quarter arc each time. The radius must be at
  // most half the shorter side, or the straight edges would run backwards.
  auto rr = [](double x, double y, double w, double h, double r) {
    // Appended piece by piece: GCC 12 misreads a "literal" + temporary chain as an overlapping copy.
    std::string d;
    d.append("M").append(n(x + r)).append(",").append(n(y));
    d.append(" H").append(n(x + w - r));
    d.append(" A").append(n(r)).append(",").append(n(r)).append(" 0 0 1 ").append(n(x + w)).append(",").append(n(y + r));
    d.append(" V").append(n(y + h - r));
    d.append(" A").append(n(r)).append(",").append(n(r)).append(" 0 0 1 ").append(n(x + w - r)).append(",").append(n(y + h));
    d.append(" H").append(n(x + r));
    d.append(" A").append(n(r)).append(",").append(n(r)).append(" 0 0 1 ").append(n(x)).append(",").append(n(y + h - r));
    d.append(" V").append(n(y + r));
    d.append(" A").append(n(r)).append(",").append(n(r)).append(" 0 0 1 ").append(n(x + r)).append(",").append(n(y));
    d.append(" Z ");
    return d;
  };
  // The 3 px stroke is centred on its path, so an inset of 1.5 keeps its outer half on the canvas.
  std::string outer = rr(1.5, 1.5, w - 3, h - 3, r_out);
  // The window starts bw in from each side: w = 582 with bw = 16 leaves 582 - 32 = 550. The edge
  // stroke follows this contour too and covers 1.5 px of the window.
  std::string inner = rr(bw, bw, w - 2 * bw, h - 2 * bw, r_in);
  // Both contours run clockwise, so the default nonzero rule would fill the window; evenodd leaves
  // it open. The second path runs along the middle of the border, with the mean of the two radii.
  // Its 2 px dashes with round caps look like dots, and both size and spacing follow bw: 16 gives
  // dots 3.2 wide with gaps of 14.4.
  return "<path fill-rule='evenodd' d='" + outer + inner + "' fill='" + fill + "' stroke='" + edge +
         "' stroke-width='3'/>"
         "<path fill='none' d='" + rr(bw / 2.0, bw / 2.0, w - bw, h - bw, (r_out + r_in) / 2.0) + "' stroke='" + accent +
         "' stroke-width='" + n(std::max(2.0, bw / 5.0)) + "' stroke-dasharray='2 " + n(bw * 0.9) +
         "' stroke-linecap='round'/>";
}
}  // namespace

// --- menu ---
std::string menu_frame(bool story, bool small) {
  // The small window comes out at 232 - 22 = 210 by 146 - 22 = 124. Size and border width belong
  // together: changing one alone changes the window that the picture has to cover.
  int w = small ? 232 : 582, h = small ? 146 : 342, bw = small ? 11 : 16;
  // The big frames' window is 550 x 310 so the 548 x 308 picture never shows an edge.
  return doc(w, h, frame(w, h, bw, small ? 16 : 26, small ? 8 : 12, story ? orange : "#ffffff",
                         story ? "#c86a00" : "#7fc8f8", story ? yellow : blue));
}
// The filter region is widened by 20% on each side because the blur spreads past the rectangles; a
// tighter region would cut the halo off in a straight line. The rectangles start about 20 px in to
// leave the blur room on the canvas.
std::string frame_glow() {
  // A soft halo that shows around the thumbnail frame drawn over it.
  return doc(292, 206,
             "<defs><filter id='b' x='-0.2' y='-0.2' width='1.4' height='1.4'><feGaussianBlur stdDeviation='7'/></filter></defs>"
             "<rect x='18' y='18' width='256' height='170' rx='26' fill='" + std::string(yellow) + "' filter='url(#b)'/>"
             "<rect x='22' y='22' width='248' height='162' rx='22' fill='none' stroke='#fff6c2' stroke-width='4' filter='url(#b)'/>");
}
// The radius 37 is half the height of 74, which makes both ends full half circles. The fill is
// slightly see-through, but the outline is solid.
std::string brush_bg() {
  return doc(570, 84, "<rect x='3' y='6' width='564' height='74' rx='37' fill='#ffffff' fill-opacity='0.85' stroke='" +
                          std::string(orange) + "' stroke-width='4'/>");
}
std::string arrow_button(bool next, const std::string& fill) { return round_button(120, fill, icon(next ? "next" : "prev")); }

// --- colouring screen ---
std::string deck() {
  // 738 x 468, picture window at (12, 51) sized 714 x 403; the header has a slot at (13, 7)
  // sized 692 x 40 through which the progress bar below the frame shows.
  return doc(738, 468,
             "<path fill-rule='evenodd' fill='#7fc8f8' stroke='#3b8fd0' stroke-width='3' d='M24,1.5 H714 A22.5,22.5 0 0 1 "
             "736.5,24 V444 A22.5,22.5 0 0 1 714,466.5 H24 A22.5,22.5 0 0 1 1.5,444 V24 A22.5,22.5 0 0 1 24,1.5 Z "
             "M20,51 H718 A8,8 0 0 1 726,59 V446 A8,8 0 0 1 718,454 H20 A8,8 0 0 1 12,446 V59 A8,8 0 0 1 20,51 Z "
             "M33,7 H685 A20,20 0 0 1 685,47 H33 A20,20 0 0 1 33,7 Z'/>"
             "<rect x='10' y='49' width='718' height='407' rx='10' fill='none' stroke='#ffffff' stroke-width='3'/>");
}
// The dashed line keeps 14 px from the top and the sides but 24 px from the bottom (468 - 14 -
// 430).
std::string col_frame() {
  return doc(232, 468, panel(232, 468, 26, cream, "#7fc8f8", 6) +
                           "<rect x='14' y='14' width='204' height='430' rx='18' fill='none' stroke='#ffe2a8' stroke-width='3' stroke-dasharray='6 8'/>");
}
// Only the top left corner is curved; the other three are square and reach the canvas edges, so
// the piece can sit flush against its neighbours. The white line repeats the curve about 4 px
// further in.
std::string corner() {
  return doc(60, 58, "<path d='M60,0 V58 H0 V40 C0,16 16,0 40,0 Z' fill='#7fc8f8'/>"
                     "<path d='M58,4 H42 C20,4 4,20 4,42 V56' fill='none' stroke='#ffffff' stroke-width='3'/>");
}
// The empty track and the rainbow fill share one 690 x 40 canvas, so they line up when drawn at
// the same position. The track's stroke ends at 3.5 px from the left and 4.5 from the top; the
// fill starts at 4 and 5, just inside it.
std::string bar(bool fill) {
  if (!fill)
    return doc(690, 40, "<rect x='2' y='3' width='686' height='34' rx='17' fill='#ffffff' stroke='#3b8fd0' stroke-width='3'/>"
                        "<rect x='8' y='9' width='674' height='10' rx='5' fill='#e6f4ff'/>");
  // Gradient positions are fractions of the filled rectangle, so the five colours sit at quarters
  // of its 682 px width, whatever that width is.
  return doc(690, 40,
             "<defs><linearGradient id='r' x1='0' x2='1'><stop offset='0' stop-color='#ff6fa8'/><stop offset='0.25' "
             "stop-color='#ff9f1c'/><stop offset='0.5' stop-color='#ffd23f'/><stop offset='0.75' stop-color='#5bc236'/>"
             "<stop offset='1' stop-color='#3fa9f5'/></linearGradient></defs>"
             "<rect x='4' y='5' width='682' height='30' rx='15' fill='url(#r)'/>"
             "<rect x='12' y='9' width='666' height='8' rx='4' fill='#ffffff' fill-opacity='0.45'/>");
}
// The disc's radius of 27 and its centre are repeated in color_shade, which is laid over it.
// Change them in both, or the shadow will no longer meet the disc's edge.
std::string color_base() { return doc(60, 60, "<circle cx='30' cy='30' r='27' fill='#ffffff'/>"); }
// The shadow's centre lies above the middle, at 0.35 of the disc's height. It stays clear up to
// 0.6 x 0.65 = 0.39 of the height, so the top edge, 0.35 away, gets no shadow, while the bottom
// edge, 0.65 away, gets the full 0.28.
std::string color_shade() {
  // Drawn over the tinted face: a paint-drop shine, a soft lower shadow and a rim.
  return doc(60, 60,
             "<defs><radialGradient id='s' cx='0.5' cy='0.35' r='0.65'><stop offset='0.6' stop-color='#000' stop-opacity='0'/>"
             "<stop offset='1' stop-color='#000' stop-opacity='0.28'/></radialGradient></defs>"
             "<circle cx='30' cy='30' r='27' fill='url(#s)'/>"
             "<circle cx='30' cy='30' r='26' fill='none' stroke='#000' stroke-opacity='0.25' stroke-width='2.5'/>"
             "<ellipse cx='22' cy='18' rx='9' ry='6' fill='#fff' fill-opacity='0.7' transform='rotate(-30 22 18)'/>"
             "<circle cx='36' cy='14' r='2.5' fill='#fff' fill-opacity='0.7'/>");
}
// Two strokes on the same circle: the white one, 3.5 wide, covers the middle of the dark one, 7
// wide, and leaves 1.75 px of dark on either side. The ring therefore stands out on light and dark
// backgrounds alike.
std::string color_ind() {
  return doc(74, 74, "<circle cx='37' cy='37' r='33' fill='none' stroke='" + std::string(ink) +
                         "' stroke-width='7'/><circle cx='37' cy='37' r='33' fill='none' stroke='#ffffff' stroke-width='3.5'/>");
}
// Both states have the same shape and differ only in fill, so switching between them does not
// shift a row of bullets.
std::string bullet(bool on) {
  return doc(20, 20, std::string("<circle cx='10' cy='10' r='7' fill='") + (on ? orange : "#c9d6e3") +
                         "' stroke='#ffffff' stroke-width='2.5'/>");
}

// --- pixters ---
std::string lock() {
  // The shackle comes first so that the body, which starts at y = 36, hides its ends at y = 38
  // with their round caps. The thinner light stroke on the same path makes the shackle look round.
  return doc(80, 84,
             "<path d='M22,38 V26 A18,18 0 0 1 58,26 V38' fill='none' stroke='#9aa4b1' stroke-width='9' stroke-linecap='round'/>"
             "<path d='M22,38 V26 A18,18 0 0 1 58,26 V38' fill='none' stroke='#d5dbe3' stroke-width='4' stroke-linecap='round'/>"
             "<rect x='10' y='36' width='60' height='44' rx='12' fill='#ffc93c' stroke='#c78a00' stroke-width='3'/>"
             "<rect x='16' y='41' width='48' height='8' rx='4' fill='#ffffff' fill-opacity='0.45'/>"
             "<circle cx='40' cy='56' r='6' fill='#7a5200'/><rect x='37' y='58' width='6' height='12' rx='3' fill='#7a5200'/>");
}
std::string question_mark() {
  // The outline is the same curve drawn twice, 16 wide in dark and then 9 wide in yellow, which
  // leaves 3.5 px of dark on each side. The dot matches it with radii 8 and 4.5. Edit both copies
  // of the curve together.
  return doc(60, 80,
             "<path d='M16,26 C16,8 44,6 44,24 C44,36 30,36 30,50' fill='none' stroke='" + std::string(ink) +
             "' stroke-width='16' stroke-linecap='round'/><circle cx='30' cy='68' r='8' fill='" + ink + "'/>"
             "<path d='M16,26 C16,8 44,6 44,24 C44,36 30,36 30,50' fill='none' stroke='#ffd23f' stroke-width='9' stroke-linecap='round'/>"
             "<circle cx='30' cy='68' r='4.5' fill='#ffd23f'/>");
}

// --- hand, dialogs, captcha, parents' area ---
std::string help_hand() {
  // Fingertip at (45, 15).
  return doc(100, 130,
             "<g stroke='" + std::string(ink) + "' stroke-width='4' stroke-linejoin='round' fill='#ffe0c2'>"
             "<path d='M36,24 C36,8 54,8 54,24 L54,62 C58,52 72,54 72,64 C76,56 88,58 88,70 C92,64 98,70 98,78 "
             "L98,96 C98,116 84,126 64,126 L52,126 C36,126 28,116 22,104 L8,78 C4,70 14,62 22,68 L36,82 Z'/></g>"
             "<path d='M40,20 C40,14 48,14 48,20' fill='none' stroke='#ffffff' stroke-width='3' stroke-linecap='round'/>"
             "<path d='M54,62 L54,84 M72,64 L72,86 M88,70 L88,88' fill='none' stroke='" + ink +
             "' stroke-opacity='0.4' stroke-width='3' stroke-linecap='round'/>");
}
std::string dlg(bool big) {
  int w = big ? 820 : 580, h = big ? 460 : 360;
  // The dashed line is inset 20 px, but 25 at the bottom: in the big dialog it ends at 20 + 415 =
  // 435 of 460.
  return doc(w, h, panel(w, h, 34, "#ffffff", "#7fc8f8", 8) +
                       "<rect x='20' y='20' width='" + std::to_string(w - 40) + "' height='" + std::to_string(h - 45) +
                       "' rx='24' fill='none' stroke='#ffe2a8' stroke-width='4' stroke-dasharray='8 10'/>");
}
// The order matters: the red badge lies over the right end of the inner arc, and its white ring
// separates it from the grey.
std::string no_connection() {
  return doc(160, 130,
             "<g fill='none' stroke-linecap='round' stroke='#9aa4b1' stroke-width='12'>"
             "<path d='M20,56 A84,84 0 0 1 140,56'/><path d='M42,80 A52,52 0 0 1 118,80'/></g>"
             "<circle cx='80' cy='104' r='12' fill='#9aa4b1'/>"
             "<circle cx='124' cy='96' r='24' fill='" + std::string(red) + "' stroke='#ffffff' stroke-width='4'/>"
             "<path d='M114,86 L134,106 M134,86 L114,106' stroke='#ffffff' stroke-width='6' stroke-linecap='round'/>");
}
// The arrow is drawn last because its tail starts at x = 96, on the door, and crosses the door's
// right edge at 100.
std::string exit_icon() {
  return doc(160, 130,
             "<rect x='30' y='10' width='70' height='110' rx='8' fill='#c98a4b' stroke='#8a5a2b' stroke-width='4'/>"
             "<rect x='40' y='20' width='50' height='90' rx='5' fill='#e0a866'/><circle cx='82' cy='66' r='5' fill='" +
             std::string(yellow) + "'/>"
             "<path d='M96,66 H140 M124,48 L142,66 L124,84' fill='none' stroke='" + green +
             "' stroke-width='12' stroke-linecap='round' stroke-linejoin='round'/>");
}
// The layers go from back to front: shadow, face, gloss, then the icon. Sizes use whole-number
// division, and h must be above 9 and w above 2 * (h / 3) for the rectangles to have a positive
// size.
std::string pill_button(int w, int h, const std::string& fill, const std::string& edge, const std::string& ic) {
  // With h = 84 the shadow runs from y = 6 to 82 and the face from 3 to 78, so a dark strip shows
  // below the face. The gloss starts at x = 28, is 16 high and stops 28 short of the right end,
  // clear of the round ends.
  std::string body = "<rect x='3' y='6' width='" + std::to_string(w - 6) + "' height='" + std::to_string(h - 8) + "' rx='" +
                     std::to_string((h - 8) / 2) + "' fill='#000' fill-opacity='0.2'/>"
                     "<rect x='3' y='3' width='" + std::to_string(w - 6) + "' height='" + std::to_string(h - 9) + "' rx='" +
                     std::to_string((h - 9) / 2) + "' fill='" + fill + "' stroke='" + edge + "' stroke-width='4'/>"
                     "<rect x='" + std::to_string(h / 3) + "' y='9' width='" + std::to_string(w - 2 * (h / 3)) +
                     "' height='" + std::to_string(h / 5) + "' rx='" + std::to_string(h / 10) +
                     "' fill='#fff' fill-opacity='0.35'/>";
  // The icon must be drawn around (0, 0), since it is only moved and scaled. With h = 84 it lands
  // at y = 39 with scale 0.84, which n() writes as 0.8. An empty string leaves a plain pill.
  if (!ic.empty())
    body += "<g transform='translate(" + std::to_string(w / 2) + "," + std::to_string((h - 6) / 2) + ") scale(" +
            n(h / 100.0) + ")'>" + ic + "</g>";
  return doc(w, h, body);
}
std::string icon_pill(int w, int h, const std::string& icon_fill, const std::string& ic) {
  // A light pill (the game writes its label on the right part) with a round icon at the left end.
  int r = h / 2 - 6;
  // The shadow has the face's exact size, moved 4 px down. For h = 84, r is 36 and the disc is
  // centred at (42, 39). The icon is scaled by 36 / 50, written as 0.7, so artwork reaching 50
  // units from its origin almost fills the disc. An empty icon leaves the bare disc; h must be at
  // least 14 for r to be positive.
  std::string body = "<rect x='3' y='7' width='" + std::to_string(w - 6) + "' height='" + std::to_string(h - 9) + "' rx='" +
                     std::to_string((h - 9) / 2) + "' fill='#000' fill-opacity='0.18'/>"
                     "<rect x='3' y='3' width='" + std::to_string(w - 6) + "' height='" + std::to_string(h - 9) + "' rx='" +
                     std::to_string((h - 9) / 2) + "' fill='#ffffff' stroke='#7fc8f8' stroke-width='4'/>"
                     "<circle cx='" + std::to_string(h / 2) + "' cy='" + std::to_string((h - 6) / 2) + "' r='" + std::to_string(r) +
                     "' fill='" + icon_fill + "' stroke='#ffffff' stroke-width='3'/>"
                     "<g transform='translate(" + std::to_string(h / 2) + "," + std::to_string((h - 6) / 2) + ") scale(" +
                     n(r / 50.0) + ")'>" + ic + "</g>";
  return doc(w, h, body);
}

// The boxes are 60 wide, so their centres are 26 + 30 = 56 and 139 + 30 = 169, which is 170 - 114
// and 170 - 1. The minus is centred at 98 + 16 = 114, or 170 - 56. The digits are not part of the
// picture, so moving a box means moving its digit place too.
std::string pole() {
  // Digit places at -114 and -1 from the centre (x 170), minus at -56, "= ?" after them.
  return doc(340, 104,
             panel(340, 104, 22, "#fff8e7", "#7fc8f8", 5) +
             "<rect x='26' y='16' width='60' height='66' rx='12' fill='#ffffff' stroke='#cfe8fb' stroke-width='3'/>"
             "<rect x='139' y='16' width='60' height='66' rx='12' fill='#ffffff' stroke='#cfe8fb' stroke-width='3'/>"
             "<rect x='98' y='45' width='32' height='9' rx='4.5' fill='" + std::string(ink) + "'/>"
             "<rect x='214' y='38' width='28' height='8' rx='4' fill='" + ink + "'/><rect x='214' y='53' width='28' height='8' rx='4' fill='" + ink + "'/>"
             "<path d='M266,36 C266,22 292,20 292,36 C292,46 280,46 280,56' fill='none' stroke='" + orange +
             "' stroke-width='9' stroke-linecap='round'/><circle cx='280' cy='70' r='5.5' fill='" + orange + "'/>");
}
// The see-through white pane repeats the frame's window by hand: 14 px in, 384 - 28 = 356 wide,
// 504 - 28 = 476 high, radius 22. A new border width or size must be carried over to these
// numbers.
std::string parental_ramka() {
  return doc(384, 504, frame(384, 504, 14, 34, 22, "#7fc8f8", "#3b8fd0", "#ffffff") +
                           "<rect x='14' y='14' width='356' height='476' rx='22' fill='#ffffff' fill-opacity='0.55'/>");
}
// Built like parental_ramka, with a pane of 664 - 28 = 636 by 472 - 28 = 444.
std::string gallery_panel() {
  return doc(664, 472, frame(664, 472, 14, 34, 22, "#7fc8f8", "#3b8fd0", "#ffffff") +
                           "<rect x='14' y='14' width='636' height='444' rx='22' fill='#ffffff' fill-opacity='0.55'/>");
}
std::string gallery_card(bool selected) {
  if (selected) {
    // The ring has no fill, so what lies below it stays visible. Its 8 px stroke on a 4 px inset
    // reaches exactly to the canvas edge (4 + 292 + 4 = 300).
    return doc(300, 212, "<rect x='4' y='4' width='292' height='204' rx='20' fill='none' stroke='" + std::string(orange) +
                             "' stroke-width='8'/>");
  }
  // The card has the ring's canvas size, so one can be laid over the other at the same position.
  return doc(300, 212, panel(300, 212, 18, "#ffffff", "#cfe8fb", 4));
}
// The figures are placed relative to (165, 150), the middle of the width and slightly above the
// middle of the height, so the whole group moves by changing the translate alone.
std::string parental_frame() {
  return doc(330, 324, panel(330, 324, 24, cream, "#ffd08a", 5) +
                           "<g transform='translate(165,150)'>"
                           "<circle cx='-34' cy='-40' r='22' fill='" + std::string(pink) + "'/><circle cx='38' cy='-26' r='18' fill='" + blue + "'/>"
                           "<path d='M-74,50 C-74,-6 6,-6 6,50 Z' fill='" + pink + "'/><path d='M4,50 C4,4 72,4 72,50 Z' fill='" + blue + "'/>"
                           "<path d='M-20,66 C-10,80 10,80 20,66' fill='none' stroke='" + orange + "' stroke-width='6' stroke-linecap='round'/>"
                           "</g>");
}

}  // namespace assetgen::drawn
