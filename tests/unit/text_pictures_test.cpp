// The localised text pictures as sprites: one per row, replaced whole on a language change.
#include "game/lang/text_pictures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/game_state.hpp"
#include "game/lang/loc_table.hpp"
#include "gfx_fixture.hpp"
#include "runtime/text/text_sprite.hpp"

using namespace px;

namespace {

// Joins a text renderer and the graphics of the base fixture into a sprite maker. The maker is
// built on both, so it is made after the base SetUp and dropped before the base TearDown.
class text_pictures : public test::gfx_test {
 protected:
  void SetUp() override {
    gfx_test::SetUp();
    maker = std::make_unique<text::text_sprites>(text, *gfx);
  }
  void TearDown() override {
    maker.reset();
    gfx_test::TearDown();
  }
  text::text_renderer text;
  std::unique_ptr<text::text_sprites> maker;
};

}  // namespace

TEST_F(text_pictures, a_text_sprite_is_the_centred_white_picture_and_takes_a_tint) {
  int spr = maker->_text_to_sprite("Download another language", 22, text::style_label, 200);
  ASSERT_TRUE(gfx->sprite_exists(spr));
  int w = gfx->sprite_width(spr), h = gfx->sprite_height(spr);
  EXPECT_LE(w, 200);
  EXPECT_DOUBLE_EQ(gfx->sprite_xorigin(spr), w / 2.0);
  EXPECT_DOUBLE_EQ(gfx->sprite_yorigin(spr), h / 2.0);
  // The same text, size, style and width are rendered a second time without a sprite, and the
  // sprite must hold those very bytes.
  text::text_image img = text.render("Download another language", 22, text::style_label, 200);
  gfx::rgba_image got = gfx->sprite_image(spr, 0);
  ASSERT_EQ(got.width, img.width);
  ASSERT_EQ(got.height, img.height);
  EXPECT_EQ(got.pixels, img.rgba);

  // Drawn tinted green at its centre on black: solid glyph pixels come out pure tint.
  int surf = gfx->surface_create(w, h);
  ASSERT_TRUE(gfx->push_target(surf));
  gfx->clear(gfx::c_black, 1);
  // The tint multiplies the picture's colour, so white glyphs take exactly the tint: 255 becomes
  // 0, 116, 0.
  gfx->draw_sprite_ext(spr, 0, w / 2.0, h / 2.0, 1, 1, 0, gfx::make_colour(0, 116, 0), 1);
  gfx->pop_target();
  gfx->flush();
  gfx::rgba_image drawn;
  ASSERT_TRUE(gfx->surface_read(surf, 0, 0, w, h, drawn));
  int solid = 0, wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Partly transparent edge pixels blend with the black behind them and come out darker than
      // the tint, so only full alpha is judged.
      if (img.alpha(x, y) != 255) continue;
      ++solid;
      const std::uint8_t* p = drawn.at(x, y);
      if (p[0] > 2 || std::abs(p[1] - 116) > 2 || p[2] > 2) ++wrong;
    }
  // Without enough solid pixels the check for wrong ones would pass on an empty picture.
  EXPECT_GT(solid, 100);
  EXPECT_EQ(wrong, 0);
  gfx->surface_free(surf);

  int fit = maker->ums_resize(26, "Download another language", text::style_label, 140, 40);
  EXPECT_LE(gfx->sprite_width(fit), 140);
  EXPECT_LE(gfx->sprite_height(fit), 40);

  // Moves the origin of the existing sprite: 0 puts it at the left edge and 2 at the bottom, so y
  // becomes the full height.
  maker->text_sprite_align(spr, 0, 2);
  EXPECT_DOUBLE_EQ(gfx->sprite_xorigin(spr), 0);
  EXPECT_DOUBLE_EQ(gfx->sprite_yorigin(spr), h);
  maker->text_sprite_align(12345, 1, 1);  // an unknown sprite: nothing happens
}

TEST_F(text_pictures, rebuild_replaces_every_picture_of_the_previous_language) {
  game_state gs;
  localisation loc;
  // Copies the pixels out, because the next rebuild deletes the sprites they came from.
  auto images = [&] {
    std::vector<std::vector<std::uint8_t>> out;
    for (int spr : gs.spr_text) out.push_back(gfx->sprite_image(spr, 0).pixels);
    return out;
  };
  auto check_rows = [&](const char* lang) {
    ASSERT_EQ(gs.spr_text.size(), text_picture_rows.size()) << lang;
    // A set drops duplicates, so it is smaller than the list if two rows share a sprite.
    std::set<int> ids(gs.spr_text.begin(), gs.spr_text.end());
    EXPECT_EQ(ids.size(), gs.spr_text.size()) << lang << ": one picture per row";
    for (std::size_t i = 0; i < gs.spr_text.size(); ++i) {
      const auto& row = text_picture_rows[i];
      int spr = gs.spr_text[i];
      ASSERT_TRUE(gfx->sprite_exists(spr)) << lang << " " << row.key;
      EXPECT_LE(gfx->sprite_width(spr), row.width) << lang << " " << row.key;
      // Only rows marked fit are held to a height as well; the others are held to the width alone.
      if (row.fit) {
        EXPECT_LE(gfx->sprite_height(spr), row.height) << lang << " " << row.key;
      }
      EXPECT_DOUBLE_EQ(gfx->sprite_xorigin(spr), gfx->sprite_width(spr) / 2.0);
      EXPECT_DOUBLE_EQ(gfx->sprite_yorigin(spr), gfx->sprite_height(spr) / 2.0);
    }
  };
  // A new picture may take over the id of a deleted one. An old id that still exists is therefore
  // a leftover only if the current list does not hold it.
  auto none_left = [&](const std::vector<int>& before) {
    std::set<int> now(gs.spr_text.begin(), gs.spr_text.end());
    for (int old : before)
      EXPECT_TRUE(!gfx->sprite_exists(old) || now.count(old)) << "picture " << old << " left";
  };

  gs.current_mod = "en";
  rebuild_text_pictures(gs, loc, *maker);
  check_rows("en");
  auto english = images();
  // A copy, since the next rebuild fills gs.spr_text with other ids.
  std::vector<int> english_ids = gs.spr_text;

  // "XX" (no language chosen yet) shows the English texts, picture for picture.
  gs.current_mod = "XX";
  rebuild_text_pictures(gs, loc, *maker);
  check_rows("XX");
  none_left(english_ids);
  // Compares pixels and not ids: the pictures were made anew but must look the same.
  EXPECT_EQ(images(), english);
  std::vector<int> xx_ids = gs.spr_text;

  gs.current_mod = "de";
  rebuild_text_pictures(gs, loc, *maker);
  check_rows("de");
  none_left(xx_ids);
  auto german = images();
  int same = 0;
  // Row i is the same key in both languages, so equal pixels mean that the two texts read alike.
  for (std::size_t i = 0; i < german.size(); ++i)
    if (german[i] == english[i]) ++same;
  EXPECT_EQ(same, 1) << "only OK reads alike in German";
  // The rebuild also switched loc to the language in gs.current_mod, so direct lookups now give
  // German.
  EXPECT_EQ(ums_get_loc_text(loc, "settings"), "Einstellungen");

  // Every picture is found by its key.
  EXPECT_EQ(text_picture(gs, "retry"), gs.spr_text.front());
  // The list keeps the order of the rows, so the last key finds the last picture; an unknown key
  // gives -1.
  EXPECT_EQ(text_picture(gs, "terms_of_use"), gs.spr_text.back());
  EXPECT_EQ(text_picture(gs, "nothing"), -1);
}
