/*
 * Loads a skeleton from disk in dependency order: atlas text, page images, region checks, then the
 * JSON, which is parsed against the finished atlas. Each step returns a load_result, and the first
 * failure ends the load with its error. Page sizes come from the decoded images, so the pages must
 * be read before the regions can be checked. The finished data is frozen behind a shared pointer
 * to const, so that many poses can use it.
 */
#include "runtime/skeleton/skeleton_loader.hpp"

#include <utility>

#include "runtime/platform/bounded_read.hpp"
#include "runtime/skeleton/skeleton_json.hpp"

namespace px::skel {
namespace {

constexpr int max_page_side = 8192;

// Reads through read_bounded with the skeleton cap, for the PNG pages as well as the text files.
// An absent file gives "missing", and other failures keep the reader's own reason.
load_result<std::string> read_text(const std::filesystem::path& file) {
  auto f = read_bounded(file, read_cap::skeleton);
  if (!f) return load_error{file.string(), f.missing() ? "missing" : f.why};
  return std::move(f.bytes);
}

}  // namespace

std::filesystem::path atlas_path_for(const std::filesystem::path& json_path) {
  auto p = json_path;
  p.replace_extension(".atlas");
  return p;
}

load_result<page_image> read_png_rgba(const std::filesystem::path& file) {
  auto bytes = read_text(file);
  if (!bytes) return bytes.error();
  const auto& data = bytes.value();
  // IHDR comes first in every PNG: an oversized page is refused before it is decoded.
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
  // The 8-byte signature and 4-byte chunk length put the chunk type at 12, width at 16 and height
  // at 20, so 24 bytes are needed. Data that fails this test goes on to the decoder, which reports
  // it.
  if (data.size() >= 24 && data.compare(12, 4, "IHDR") == 0) {
    // PNG stores sizes big-endian: bytes 00 00 20 00 give 8192, which still passes. Unsigned
    // values keep a size with its top bit set large instead of negative.
    const auto side = [&](std::size_t at) {
      return (std::uint32_t(p[at]) << 24) | (std::uint32_t(p[at + 1]) << 16) |
             (std::uint32_t(p[at + 2]) << 8) | std::uint32_t(p[at + 3]);
    };
    if (side(16) > std::uint32_t(max_page_side) || side(20) > std::uint32_t(max_page_side)) {
      return load_error{file.string(), "PNG size out of range"};
    }
  }
  page_image img;
  std::string error;
  if (!gfx::decode_png(p, data.size(), img, error)) {
    return load_error{file.string(), "not a readable PNG: " + error};
  }
  if (img.width > max_page_side || img.height > max_page_side) {
    return load_error{file.string(), "PNG size out of range"};
  }
  return img;
}

load_result<loaded_skeleton> load_skeleton(const std::filesystem::path& json_path) {
  const auto atlas_file = atlas_path_for(json_path);
  auto atlas_text = read_text(atlas_file);
  if (!atlas_text) return atlas_text.error();
  auto atlas = parse_atlas(atlas_text.value(), atlas_file.string());
  if (!atlas) return atlas.error();
  auto& at = atlas.value();

  loaded_skeleton out;
  const auto folder = atlas_file.parent_path();
  for (auto& page : at.pages) {
    auto img = read_png_rgba(folder / page.file);
    if (!img) return load_error{atlas_file.string(), "page " + img.error().message()};
    page.width = img.value().width;
    page.height = img.value().height;
    // Pushed in atlas order, so a region's page index also selects its image here.
    out.pages.push_back(std::move(img.value()));
  }
  for (const auto& r : at.regions) {
    const auto& page = at.pages[r.page];
    // A rotated region lies on its side in the page: one of 30 by 50 covers 50 by 30, so at x 10
    // it needs a page at least 60 wide.
    const int pw = r.rotate ? r.height : r.width, ph = r.rotate ? r.width : r.height;
    if (r.x + pw > page.width || r.y + ph > page.height) {
      return load_error{atlas_file.string(), "region \"" + r.name + "\" lies outside its page"};
    }
  }

  auto text = read_text(json_path);
  if (!text) return text.error();
  auto data = parse_skeleton_json(text.value(), &at, json_path.string());
  if (!data) return data.error();
  // Must run while the data can still be changed and the pixels are still here; the next line
  // makes the data const.
  cut_transparent_cells(data.value(), out.pages);
  out.data = std::make_shared<const skeleton_data>(std::move(data.value()));
  return out;
}

}  // namespace px::skel
