// Text pictures: wrapping, shrinking, colour and the shaping of the scripts the game ships.
#include "runtime/text/text_renderer.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace px::text;

namespace {

text_renderer& shared_renderer() {
  static text_renderer r;  // the font scan is slow; every test shares one, as the game does
  return r;
}

struct lang_scope {
  explicit lang_scope(std::string_view code) { shared_renderer().set_language(code); }
  ~lang_scope() { shared_renderer().set_language("en"); }
};

// Columns holding any ink, a measure of how wide the drawn text is.
int ink_columns(const text_image& img) {
  int n = 0;
  for (int x = 0; x < img.width; ++x)
    for (int y = 0; y < img.height; ++y)
      if (img.alpha(x, y) > 64) {
        ++n;
        break;
      }
  return n;
}

long ink_sum(const text_image& img) {
  long s = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) s += img.alpha(x, y);
  return s;
}

}  // namespace

TEST(text_renderer, glyphs_are_white_with_straight_alpha_and_soft_edges) {
  text_image img = shared_renderer().render("Sound", 26, style_label, 140);
  ASSERT_GT(img.width, 10);
  ASSERT_EQ(img.rgba.size(), std::size_t(img.width) * img.height * 4);
  int partial = 0;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    // Premultiplied bytes would leave edge pixels grey (colour = alpha).
    EXPECT_EQ(img.rgba[i], 255);
    EXPECT_EQ(img.rgba[i + 1], 255);
    EXPECT_EQ(img.rgba[i + 2], 255);
    if (img.rgba[i + 3] > 0 && img.rgba[i + 3] < 255) ++partial;
  }
  EXPECT_GT(partial, 10) << "edges are antialiased";
  EXPECT_TRUE(img.has_ink());
  EXPECT_EQ(img.lines, 1);
  EXPECT_EQ(img.unknown_glyphs, 0);
}

TEST(text_renderer, wraps_within_the_width) {
  struct wrap_case {
    const char* text;
    double size;
    int width;
  };
  const wrap_case cases[] = {
      {"Download another language", 22, 200},
      {"Télécharger une autre langue", 22, 200},
      {"Donaudampfschifffahrtsgesellschaftskapitän", 22, 120},  // one word, longer than a line
      {"インターネットに接続されていません", 32, 200},          // no spaces at all
      // The age gate's prompt, its longest text.
      {"Bevor Ihre Kinder anfangen zu spielen, benötigen wir einen Erwachsenen, um die "
       "entsprechenden Einstellungen vorzunehmen. Bitte wählen Sie Ihr Geburtsjahr aus, um "
       "Ihren Status als Erwachsener zu bestätigen.",
       30, 800},
  };
  for (const auto& c : cases) {
    text_image img = shared_renderer().render(c.text, c.size, style_label, c.width);
    EXPECT_LE(img.width, c.width) << c.text;
    EXPECT_GE(img.lines, 2) << c.text;
    EXPECT_GE(ink_columns(img), c.width * 6 / 10)
        << c.text << ": lines are filled, not one word each";
    EXPECT_TRUE(img.has_ink()) << c.text;
  }
  // Without a width a text stays on one line.
  EXPECT_EQ(shared_renderer().render("Download another language", 22, style_label, 0).lines, 1);
}

TEST(text_renderer, shrinks_only_as_far_as_needed_to_fit) {
  auto& r = shared_renderer();
  // Fits already: drawn at the asked size, exactly as without fitting.
  text_image small = r.render_fit("Sound", 26, style_label, 140, 55);
  EXPECT_DOUBLE_EQ(small.size, 26);
  EXPECT_EQ(small.width, r.render("Sound", 26, style_label, 140).width);

  struct fit_case {
    const char* text;
    int width, height;
  };
  const fit_case cases[] = {
      {"Weitere Spiele", 140, 40},
      {"Download another language", 140, 40},
      {"Politique de confidentialité et conditions", 140, 55},
  };
  for (const auto& c : cases) {
    text_image img = r.render_fit(c.text, 26, style_label, c.width, c.height);
    EXPECT_LT(img.size, 26) << c.text;
    EXPECT_LE(img.width, c.width) << c.text;
    EXPECT_LE(img.height, c.height) << c.text;
    EXPECT_TRUE(img.has_ink()) << c.text;
    // A little larger would no longer fit: the text is not shrunk more than needed.
    text_extent bigger = r.measure(c.text, img.size + 0.25, style_label, c.width);
    EXPECT_TRUE(bigger.height > c.height || bigger.width > c.width) << c.text;
  }
}

TEST(text_renderer, styles_choose_weight_and_underline) {
  auto& r = shared_renderer();
  text_image regular = r.render("Privacy policy", 30, style_regular, 0);
  text_image bold = r.render("Privacy policy", 30, style_bold, 0);
  text_image label = r.render("Privacy policy", 30, style_label, 0);
  text_image link = r.render("Privacy policy", 30, style_link, 0);
  EXPECT_GT(ink_sum(bold), ink_sum(regular) * 12 / 10);
  EXPECT_EQ(ink_sum(label), ink_sum(bold));
  // The underline: some row below the glyphs is inked across most of the text.
  auto longest_inked_row = [](const text_image& img) {
    int best = 0;
    for (int y = 0; y < img.height; ++y) {
      int run = 0;
      for (int x = 0; x < img.width; ++x) {
        run = img.alpha(x, y) > 128 ? run + 1 : 0;
        best = std::max(best, run);
      }
    }
    return best;
  };
  EXPECT_GT(longest_inked_row(link), link.width * 8 / 10);
  EXPECT_LT(longest_inked_row(regular), regular.width / 2);
}

TEST(text_renderer, right_to_left_scripts_run_from_the_right) {
  struct dir_case {
    const char* lang;
    const char* text;
    bool rtl;
  };
  const dir_case cases[] = {{"ar", "الإعدادات", true},
                            {"fa", "تنظیمات", true},
                            {"he", "הגדרות", true},
                            {"en", "Settings", false}};
  for (const auto& c : cases) {
    lang_scope lang(c.lang);
    double first = shared_renderer().char_x(c.text, 30, style_label, 0);
    double last = shared_renderer().char_x(c.text, 30, style_label, 1000);
    EXPECT_EQ(first > last, c.rtl) << c.lang;
  }
}

TEST(text_renderer, joining_scripts_shape_their_clusters) {
  // The same letters with joining or conjuncts forbidden (zero-width non-joiner) take more
  // room: a shaper that ignores the script would draw both alike.
  struct shape_case {
    const char* lang;
    const char* joined;
    const char* apart;
  };
  const shape_case cases[] = {
      {"ar", "ببببب", "ب\u200cب\u200cب\u200cب\u200cب"},
      {"fa", "پیپیپ", "پ\u200cی\u200cپ\u200cی\u200cپ"},
      {"hi", "क्षक्ष", "क्\u200cषक्\u200cष"},
  };
  for (const auto& c : cases) {
    lang_scope lang(c.lang);
    text_image joined = shared_renderer().render(c.joined, 40, style_label, 0);
    text_image apart = shared_renderer().render(c.apart, 40, style_label, 0);
    EXPECT_EQ(joined.unknown_glyphs, 0) << c.lang;
    EXPECT_LT(ink_columns(joined), ink_columns(apart)) << c.lang;
  }
}

TEST(text_renderer, thai_breaks_lines_between_words_without_spaces) {
  lang_scope lang("th");
  const char* text = "ไม่มีการเชื่อมต่ออินเทอร์เน็ตเล่นเป็นภาษาอังกฤษดาวน์โหลดภาษาอื่น";
  text_breaks b = shared_renderer().breaks(text, 22, style_label, 160);
  ASSERT_GE(b.line_starts.size(), 3u);
  for (std::size_t i = 1; i < b.line_starts.size(); ++i) {
    int at = b.line_starts[i];
    ASSERT_LT(std::size_t(at), b.allowed_breaks.size());
    EXPECT_TRUE(b.allowed_breaks[at]) << "line " << i << " starts inside a word at " << at;
  }
  EXPECT_LE(shared_renderer().render(text, 22, style_label, 160).width, 160);
}

TEST(text_renderer, odd_input_gives_a_picture_without_crashing) {
  auto& r = shared_renderer();
  text_image empty = r.render("", 22, style_label, 200);
  EXPECT_GE(empty.width, 1);
  EXPECT_FALSE(empty.has_ink());
  text_image broken = r.render(std::string("OK\xff\xfe\xc3", 5), 22, style_label, 200);
  EXPECT_TRUE(broken.has_ink());
  text_image unknown_style = r.render("OK", 22, 99, 200);
  EXPECT_TRUE(unknown_style.has_ink());
  // Far too long for its box: drawn at the smallest size rather than overflowing forever.
  std::string lots(400, 'W');
  text_image squeezed = r.render_fit(lots, 26, style_label, 140, 20);
  EXPECT_TRUE(squeezed.has_ink());
  EXPECT_LE(squeezed.width, 140);
  // Fitting never makes a text larger than asked, even below the smallest size.
  EXPECT_LE(r.render_fit("Download another language", 3, style_label, 140, 2).size, 3);
}

TEST(text_renderer, han_characters_take_the_languages_own_forms) {
  // 直 and 骨 are drawn differently in Japan and in mainland China.
  auto draw = [](const char* lang) {
    lang_scope scope(lang);
    return shared_renderer().render("直骨", 48, style_label, 0);
  };
  text_image ja = draw("ja"), zh = draw("zh");
  EXPECT_EQ(ja.unknown_glyphs, 0);
  EXPECT_EQ(zh.unknown_glyphs, 0);
  EXPECT_NE(ja.rgba, zh.rgba);
}
