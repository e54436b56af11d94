#pragma once
// Line art (a drawing, a printed colouring page, a scan or a photo of one) turned into the
// regions a child colours: grey-scale, an Otsu threshold, line gaps of a few pixels closed,
// the enclosed areas labelled, areas too small for a finger merged into a neighbour, the
// outer background dropped and the count capped at the region table's limit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px::lineart {

// 0 black .. 255 white, top row first.
struct grey_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> px;
  bool empty() const { return width <= 0 || height <= 0; }
};

enum class source_kind { unknown, png, jpeg, svg };

// What the bytes are, by their first bytes (not by the file's name).
source_kind sniff(std::string_view bytes);
const char* kind_name(source_kind k);

// Pictures with a longer side are scaled down to it while they are read, never refused.
inline constexpr int max_source_side = 4096;

// Decodes PNG (libpng), JPEG (gdk-pixbuf, which librsvg already brings) or SVG (librsvg)
// into grey, transparent parts on white, the longer side at most max_source_side. False with
// a reason a parent can read.
bool decode(std::string_view bytes, grey_image& out, std::string& why);

inline constexpr int no_region = 255;
inline constexpr int max_regions = 200;  // the region table holds numbers 0..199

struct trace_options {
  int box_w = 920, box_h = 520;  // the picture is fitted into this box (canvas pixels)
  int close_radius = 2;          // line gaps up to about twice this are closed
  int min_area = 300;            // smaller areas are too small for a finger
  int speck_area = 12;           // ink blobs smaller than this are scanner dust
  int max_specks = 1500;         // more ink blobs than this is noise, not a drawing
  int regions = max_regions;
};

// Why a picture was refused, for a notice in the reader's language.
enum class refusal { none, blank, specks, no_area };

struct traced {
  int width = 0, height = 0;
  std::vector<std::uint8_t> label;  // region number per pixel, no_region outside
  std::vector<std::uint8_t> ink;    // the line layer's alpha per pixel
  int regions = 0;
  int merged = 0;                   // small areas given to a neighbour
  int dropped = 0;                  // areas beyond the cap given to a neighbour
  refusal refused = refusal::none;  // set when trace answers false
};

// Otsu's threshold of a grey picture: pixels darker than it are ink.
int otsu_threshold(const grey_image& g);

// False with a reason when the picture has no enclosed area or is noise.
bool trace(const grey_image& g, const trace_options& o, traced& out, std::string& why);

}  // namespace px::lineart
