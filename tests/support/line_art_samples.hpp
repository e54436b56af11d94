#pragma once
// Line art as families have it, made on the spot so the repository holds only small texts: a
// clean SVG drawing, a 2000 x 2000 scan of a printed page (grey paper, grain, dust, broken
// lines) and a JPEG photo of a drawing (uneven light, warm paper).
#include <filesystem>
#include <string>

namespace px::test {

// A house with a sun and a tree, drawn clean: the SVG file's text.
std::string house_svg();
// A fish in the sea and a flower in a pot, the drawings behind the scan and the photo.
std::string fish_svg();
std::string flower_svg();

// The scan of fish_svg() as a PNG file at `side` x `side`.
void write_scanned_page(const std::filesystem::path& file, int side = 2000);
// A photo of flower_svg() as a JPEG file, 1200 x 900.
void write_photo_jpeg(const std::filesystem::path& file);

}  // namespace px::test
