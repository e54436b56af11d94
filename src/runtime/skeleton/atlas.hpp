#pragma once
// The libGDX text atlas: pages (PNG files) and the named regions packed into them.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace px::skel {

struct atlas_page {
  std::string file;           // relative to the atlas's folder
  int width = 0, height = 0;  // from the header; replaced by the PNG's own size on load
  std::string format = "RGBA8888";
  bool linear = true;  // magnification filter Linear, else Nearest
  bool repeat_x = false, repeat_y = false;
};

struct atlas_region {
  std::string name;
  int page = 0;
  int x = 0, y = 0;                 // top-left of the packed area, y down
  int width = 0, height = 0;        // packed image, unturned
  int orig_width = 0, orig_height = 0;
  int offset_x = 0, offset_y = 0;   // inside the original, y from its bottom
  bool rotate = false;              // stored turned 90 degrees counter-clockwise
  int index = -1;
};

struct atlas_data {
  std::vector<atlas_page> pages;
  std::vector<atlas_region> regions;
  const atlas_region* find(std::string_view name) const;
};

// An error of a loader: the file and what is wrong with it.
struct load_error {
  std::string file;
  std::string reason;
  std::string message() const { return file + ": " + reason; }
};

template <class T>
class load_result {
 public:
  load_result(T value) : v_(std::move(value)) {}
  load_result(load_error e) : v_(std::move(e)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const load_error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, load_error> v_;
};

// Parses atlas text; `file` only names the source in errors.
load_result<atlas_data> parse_atlas(std::string_view text, std::string_view file);

}  // namespace px::skel
