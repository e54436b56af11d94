/*
 * Reads atlas text line by line into pages and their regions. A small state machine expects a page
 * file name, then header fields, then regions, and a blank line sends it back to waiting for a
 * page. Fields go to the page or region pushed last, so a region can only be checked once it is
 * closed, by the next region's name or a blank line. The first error ends the parse and carries
 * the file and line number.
 */
#include "runtime/skeleton/atlas.hpp"

#include <charconv>
#include <cstdlib>

namespace px::skel {
namespace {

constexpr std::size_t max_entries = 100000;
constexpr int max_coordinate = 1 << 16;

// Returns a view into the same text. Dropping carriage returns lets files with CRLF line ends
// parse like those with LF.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Empty parts are kept: "1,,2" gives three and an empty string gives one, so a missing number
// shows up as a part that fails to parse.
std::vector<std::string_view> split_values(std::string_view s) {
  std::vector<std::string_view> out;
  while (true) {
    const auto comma = s.find(',');
    out.push_back(trim(s.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return out;
}

// Wants exactly n numbers. On failure `out` may be partly filled, so callers must drop it.
bool parse_ints(std::string_view value, int* out, std::size_t n) {
  const auto parts = split_values(value);
  if (parts.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto p = parts[i];
    int v = 0;
    const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    // The end check refuses trailing characters, as in "12px".
    if (ec != std::errc() || end != p.data() + p.size()) return false;
    // The limit of 65536 either way also keeps sums such as x + width far from int overflow.
    if (v < -max_coordinate || v > max_coordinate) return false;
    out[i] = v;
  }
  return true;
}

bool safe_page_file(std::string_view f) {
  if (f.empty() || f.front() == '/' || f.front() == '\\') return false;
  // Refused anywhere in the name, which rules out Windows separators and drive prefixes such as
  // "C:page.png".
  if (f.find('\\') != std::string_view::npos || f.find(':') != std::string_view::npos) return false;
  // No ".." component: the page must sit inside the atlas's folder tree.
  std::size_t start = 0;
  while (start <= f.size()) {
    const auto slash = f.find('/', start);
    const auto part = f.substr(start, slash == std::string_view::npos ? f.npos : slash - start);
    // Only a whole component counts, so "a..b.png" passes.
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

struct parser {
  std::string_view file;
  int line_no = 0;
  atlas_data atlas;
  // These describe the last region only and must be cleared whenever one is pushed, or a region
  // without a size would pass on the flags of the one before.
  bool region_has_xy = false, region_has_size = false, region_has_orig = false;

  load_error fail(const std::string& what) const {
    return {std::string(file), "line " + std::to_string(line_no) + ": " + what};
  }

  bool finish_region(std::string& err) {
    if (atlas.regions.empty()) return true;
    auto& r = atlas.regions.back();
    if (!region_has_xy || !region_has_size) {
      err = "region \"" + r.name + "\" lacks xy or size";
      return false;
    }
    // Checked here and not while parsing the numbers, because offsets and index may be negative.
    if (r.width < 0 || r.height < 0 || r.x < 0 || r.y < 0) {
      err = "region \"" + r.name + "\" has a negative position or size";
      return false;
    }
    // Without an original size the packed size stands in. The next check then refuses a packed
    // size of 0, which passes only when a positive original size is given.
    if (!region_has_orig) {
      r.orig_width = r.width;
      r.orig_height = r.height;
    }
    if (r.orig_width <= 0 || r.orig_height <= 0) {
      err = "region \"" + r.name + "\" has an empty original size";
      return false;
    }
    return true;
  }

  // Returns an empty reason on success.
  std::string page_field(std::string_view key, std::string_view value) {
    auto& p = atlas.pages.back();
    if (key == "size") {
      int v[2];
      if (!parse_ints(value, v, 2) || v[0] < 0 || v[1] < 0) return "bad page size";
      p.width = v[0];
      p.height = v[1];
    } else if (key == "format") {
      p.format = std::string(value);
    } else if (key == "filter") {
      const auto parts = split_values(value);
      if (parts.size() != 2) return "bad filter";
      // The second value is the magnification filter, so "Linear, Nearest" gives false. The first
      // one is not kept.
      p.linear = parts[1] == "Linear";
    } else if (key == "repeat") {
      if (value == "x") p.repeat_x = true;
      else if (value == "y") p.repeat_y = true;
      else if (value == "xy") p.repeat_x = p.repeat_y = true;
      else if (value != "none") return "bad repeat";
    }
    return {};
  }

  std::string region_field(std::string_view key, std::string_view value) {
    auto& r = atlas.regions.back();
    int v[4];
    if (key == "rotate") {
      // The turn is stored as a bool, so other angles such as 180 are an error.
      if (value == "true" || value == "90") r.rotate = true;
      else if (value == "false" || value == "0") r.rotate = false;
      else return "unsupported rotate \"" + std::string(value) + "\"";
    } else if (key == "xy") {
      if (!parse_ints(value, v, 2)) return "bad xy";
      r.x = v[0], r.y = v[1];
      region_has_xy = true;
    } else if (key == "size") {
      if (!parse_ints(value, v, 2)) return "bad size";
      r.width = v[0], r.height = v[1];
      region_has_size = true;
    } else if (key == "bounds") {
      // Gives position and size in one field, so it has to set both flags.
      if (!parse_ints(value, v, 4)) return "bad bounds";
      r.x = v[0], r.y = v[1], r.width = v[2], r.height = v[3];
      region_has_xy = region_has_size = true;
    } else if (key == "orig") {
      if (!parse_ints(value, v, 2)) return "bad orig";
      r.orig_width = v[0], r.orig_height = v[1];
      region_has_orig = true;
    } else if (key == "offset") {
      if (!parse_ints(value, v, 2)) return "bad offset";
      r.offset_x = v[0], r.offset_y = v[1];
    } else if (key == "offsets") {
      if (!parse_ints(value, v, 4)) return "bad offsets";
      r.offset_x = v[0], r.offset_y = v[1], r.orig_width = v[2], r.orig_height = v[3];
      region_has_orig = true;
    } else if (key == "index") {
      if (!parse_ints(value, v, 1)) return "bad index";
      r.index = v[0];
    }
    // Unknown keys are ignored, as in the page header, so extra fields do not stop a load.
    return {};
  }
};

}  // namespace

// Linear search; the first of several regions with the same name wins. The pointer goes into
// `regions` and is valid only while that vector is unchanged.
const atlas_region* atlas_data::find(std::string_view name) const {
  for (const auto& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

load_result<atlas_data> parse_atlas(std::string_view text, std::string_view file) {
  parser p;
  p.file = file;
  enum class state { want_page, page_header, region } st = state::want_page;
  std::string err;
  // The second condition grants one more round when the text runs out inside a page or region.
  // Without it the last region would go unchecked.
  while (!text.empty() || st != state::want_page) {
    std::string_view line;
    if (text.empty()) {
      line = {};  // a final blank line closes the last region
    } else {
      const auto nl = text.find('\n');
      line = text.substr(0, nl);
      text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    ++p.line_no;
    line = trim(line);
    if (line.find('\0') != std::string_view::npos) return p.fail("NUL byte");
    if (line.empty()) {
      if (st == state::region && !p.finish_region(err)) return p.fail(err);
      st = state::want_page;
      if (text.empty()) break;
      continue;
    }
    const auto colon = line.find(':');
    if (st == state::want_page) {
      // Before the first page a line with a colon goes on to the file name check, which refuses it
      // too.
      if (colon != std::string_view::npos && !p.atlas.pages.empty()) {
        return p.fail("field outside a page");
      }
      if (!safe_page_file(line)) return p.fail("unsafe page file name \"" + std::string(line) + "\"");
      if (p.atlas.pages.size() >= max_entries) return p.fail("too many pages");
      p.atlas.pages.push_back({std::string(line)});
      st = state::page_header;
      continue;
    }
    // A line without a colon names a new region, whether it follows the page header or another
    // region. In the second case it also closes that region.
    if (colon == std::string_view::npos) {
      if (st == state::region && !p.finish_region(err)) return p.fail(err);
      if (p.atlas.regions.size() >= max_entries) return p.fail("too many regions");
      atlas_region r;
      r.name = std::string(line);
      r.page = int(p.atlas.pages.size()) - 1;
      p.atlas.regions.push_back(std::move(r));
      p.region_has_xy = p.region_has_size = p.region_has_orig = false;
      st = state::region;
      continue;
    }
    const auto key = trim(line.substr(0, colon));
    const auto value = trim(line.substr(colon + 1));
    // Waiting for a page has been dealt with above, so there is a last page here, and in the
    // region state a last region.
    err = st == state::page_header ? p.page_field(key, value) : p.region_field(key, value);
    if (!err.empty()) return p.fail(err);
  }
  if (p.atlas.pages.empty()) return load_error{std::string(file), "no page"};
  return std::move(p.atlas);
}

}  // namespace px::skel
