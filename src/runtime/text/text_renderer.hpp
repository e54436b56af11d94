#pragma once
// Text to picture: Pango shapes and lays out the text (every script the game ships, right to
// left included), Cairo rasterises it as white glyphs on a transparent ground.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace px::text {

// Style codes the game passes through unchanged.
inline constexpr int style_regular = 4;  // age gate: Cancel
inline constexpr int style_bold = 5;     // age gate: OK and the list title
inline constexpr int style_label = 6;    // button labels, headings, messages
inline constexpr int style_link = 22;    // underlined links

// Straight (not premultiplied) RGBA, top row first, width * 4 bytes a row.
struct text_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  double size = 0;         // the text size actually used (smaller when shrunk to fit)
  int lines = 0;           // lines after wrapping
  int unknown_glyphs = 0;  // characters no installed font could draw

  bool has_ink() const;
  std::uint8_t alpha(int x, int y) const { return rgba[(std::size_t(y) * width + x) * 4 + 3]; }
};

// The size a text takes without drawing it.
struct text_extent {
  int width = 0;
  int height = 0;
  int lines = 0;
  int unknown_glyphs = 0;
};

// Where each line of a laid-out text starts, in characters (for line-break checks).
struct text_breaks {
  std::vector<int> line_starts;      // character index of the first character of each line
  std::vector<bool> allowed_breaks;  // per character: a line may start here by the script's rules
};

// One font map and context for the whole run: fontconfig's font scan and the font caches are
// paid once, every text after that is only layout and rasterisation.
class text_renderer {
 public:
  text_renderer();
  ~text_renderer();
  text_renderer(const text_renderer&) = delete;
  text_renderer& operator=(const text_renderer&) = delete;

  // The language whose conventions win where scripts share characters (Han glyph forms in
  // Japanese, Korean and Chinese). A game language code such as "ja"; anything else is fine.
  void set_language(std::string_view code);
  const std::string& language() const { return language_; }

  // Size: text size in pixels. Width: wrap beyond this many pixels (0 or less: one line,
  // except at line feeds). The picture never grows wider than a positive width.
  text_image render(std::string_view text, double size, int style, int width) const;
  // As render, at the largest size up to `size` whose picture fits width x height.
  text_image render_fit(std::string_view text, double size, int style, int width, int height) const;

  text_extent measure(std::string_view text, double size, int style, int width) const;
  text_breaks breaks(std::string_view text, double size, int style, int width) const;
  // The x position (pixels from the layout's left) of the character at this index, to check
  // which way a line runs.
  double char_x(std::string_view text, double size, int style, int index) const;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
  std::string language_ = "en";
};

}  // namespace px::text
