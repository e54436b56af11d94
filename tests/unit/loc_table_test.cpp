// The localisation table: fallbacks, placeholders, and every language in its own script.
#include "game/lang/loc_table.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/lang/text_pictures.hpp"
#include "runtime/text/text_renderer.hpp"

using namespace px;

TEST(loc_table, unknown_codes_give_english) {
  for (std::string_view code : {"XX", "", "xx", "EN", "de_DE", "zz"}) {
    localisation loc;
    ums_scr_loc_text(loc, code);
    ASSERT_EQ(loc.loc_key.size(), loc_all_key_count) << code;
    ASSERT_EQ(loc.loc_val.size(), loc_all_key_count) << code;
    EXPECT_EQ(ums_get_loc_text(loc, "ok"), "OK") << code;
    EXPECT_EQ(ums_get_loc_text(loc, "download_another"), "Download another language") << code;
    EXPECT_EQ(loc_language(code), "en") << code;
  }
}

TEST(loc_table, change_replaces_the_values_and_keeps_the_keys) {
  localisation loc;
  ums_scr_loc_text(loc, "en");
  ums_scr_change_loc(loc, "de");
  EXPECT_EQ(loc.loc_key.size(), loc_all_key_count);
  EXPECT_EQ(loc.loc_val.size(), loc_all_key_count);
  EXPECT_EQ(ums_get_loc_text(loc, "settings"), "Einstellungen");
  EXPECT_EQ(ums_get_loc_text(loc, "own_more", "4"), "und 4 weitere");
  EXPECT_EQ(ums_get_loc_text(loc, "privacy_policy"), "Datenschutzerklärung");
  EXPECT_EQ(ums_get_loc_text(loc, "gallery_save"), "Bild speichern");
}

TEST(loc_table, placeholder_and_unknown_key) {
  localisation loc;
  loc.loc_key = {"level", "plain"};
  loc.loc_val = {"Level $_ of $_", "No value"};
  EXPECT_EQ(ums_get_loc_text(loc, "level", "3"), "Level 3 of 3");
  EXPECT_EQ(ums_get_loc_text(loc, "level", "$_"), "Level $_ of $_");  // value is not rescanned
  EXPECT_EQ(ums_get_loc_text(loc, "level"), "Level  of ");
  EXPECT_EQ(ums_get_loc_text(loc, "plain", "3"), "No value");
  EXPECT_EQ(ums_get_loc_text(loc, "nothing"), "nothing");
}

// Each language is written in its own script: a row pasted into the wrong language shows.
TEST(loc_table, every_language_has_all_texts_in_its_script) {
  struct script_range {
    std::string_view lang;
    gunichar lo, hi;
  };
  const script_range scripts[] = {
      {"ru", 0x0400, 0x04FF}, {"uk", 0x0400, 0x04FF}, {"ar", 0x0600, 0x06FF},
      {"fa", 0x0600, 0x06FF}, {"he", 0x0590, 0x05FF}, {"hi", 0x0900, 0x097F},
      {"th", 0x0E00, 0x0E7F}, {"ja", 0x3040, 0x30FF}, {"ko", 0xAC00, 0xD7AF},
      {"zh", 0x4E00, 0x9FFF}, {"vi", 0x1EA0, 0x1EFF}, {"ro", 0x0218, 0x021B},
      {"pl", 0x0100, 0x017F}, {"tr", 0x0100, 0x017F}, {"de", 0x00C0, 0x00FF},
  };
  std::set<std::string_view> settings_texts;
  for (std::string_view code : loc_languages) {
    const auto& texts = loc_texts(code);
    settings_texts.insert(texts[10]);
    bool in_script = false;
    const script_range* want = nullptr;
    for (const auto& s : scripts)
      if (s.lang == code) want = &s;
    for (std::string_view t : texts) {
      ASSERT_FALSE(t.empty()) << code;
      ASSERT_TRUE(g_utf8_validate(t.data(), gssize(t.size()), nullptr)) << code;
      if (!want) continue;
      for (const char* p = t.data(); p < t.data() + t.size(); p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        if (c >= want->lo && c <= want->hi) in_script = true;
      }
    }
    if (want) {
      EXPECT_TRUE(in_script) << code;
    }
  }
  // The heading "Settings" differs in every language (no row left untranslated).
  EXPECT_EQ(settings_texts.size(), loc_language_count);
}

// Every text of every language, drawn as the game draws it: no missing-glyph boxes, ink
// present, and never wider (or for shrunk rows taller) than its row allows.
TEST(loc_table, every_language_draws_every_text) {
  text::text_renderer r;
  for (std::string_view code : loc_languages) {
    r.set_language(code);
    localisation loc;
    ums_scr_loc_text(loc, code);
    for (const auto& row : text_picture_rows) {
      std::string t = ums_get_loc_text(loc, row.key);
      text::text_image img = row.fit ? r.render_fit(t, row.size, row.style, row.width, row.height)
                                     : r.render(t, row.size, row.style, row.width);
      EXPECT_EQ(img.unknown_glyphs, 0) << code << " " << row.key;
      EXPECT_TRUE(img.has_ink()) << code << " " << row.key;
      EXPECT_LE(img.width, row.width) << code << " " << row.key;
      if (row.fit) {
        EXPECT_LE(img.height, row.height) << code << " " << row.key;
      }
    }
  }
}

// The notice of unusable pictures: every language translated (no English left in a row), the
// "$_" of the size and of the count kept, and every text drawn without missing glyphs.
TEST(loc_table, notice_texts_are_translated_keep_their_placeholder_and_draw) {
  const auto& english = loc_notice_texts("en");
  text::text_renderer r;
  for (std::string_view code : loc_languages) {
    r.set_language(code);
    const auto& texts = loc_notice_texts(code);
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const std::string_view t = texts[k];
      ASSERT_TRUE(g_utf8_validate(t.data(), gssize(t.size()), nullptr)) << code << " " << loc_notice_keys[k];
      EXPECT_EQ(t.find("$_") != std::string_view::npos, english[k].find("$_") != std::string_view::npos)
          << code << " " << loc_notice_keys[k];
      if (code != "en") {
        EXPECT_NE(t, english[k]) << code << " " << loc_notice_keys[k];
      }
      const auto img = r.render(std::string(t), 14, text::style_regular, 300);
      EXPECT_EQ(img.unknown_glyphs, 0) << code << " " << loc_notice_keys[k];
      EXPECT_TRUE(img.has_ink()) << code << " " << loc_notice_keys[k];
    }
  }
}

// The gallery's texts: every language translated (a row in its own script where it has one),
// and every text drawn without missing glyphs at the size the gallery draws it.
TEST(loc_table, gallery_texts_are_translated_and_draw) {
  const auto& english = loc_gallery_texts("en");
  struct script_range {
    std::string_view lang;
    gunichar lo, hi;
  };
  const script_range scripts[] = {
      {"ru", 0x0400, 0x04FF}, {"uk", 0x0400, 0x04FF}, {"ar", 0x0600, 0x06FF},
      {"fa", 0x0600, 0x06FF}, {"he", 0x0590, 0x05FF}, {"hi", 0x0900, 0x097F},
      {"th", 0x0E00, 0x0E7F}, {"ja", 0x3040, 0x30FF}, {"ko", 0xAC00, 0xD7AF},
      {"zh", 0x4E00, 0x9FFF}};
  text::text_renderer r;
  for (std::string_view code : loc_languages) {
    r.set_language(code);
    const auto& texts = loc_gallery_texts(code);
    const script_range* want = nullptr;
    for (const auto& sr : scripts)
      if (sr.lang == code) want = &sr;
    bool in_script = want == nullptr;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const std::string_view t = texts[k];
      const std::string_view key = loc_gallery_keys[k];
      ASSERT_TRUE(g_utf8_validate(t.data(), gssize(t.size()), nullptr)) << code << " " << key;
      if (code != "en") {
        EXPECT_NE(t, english[k]) << code << " " << key;
      }
      for (const char* p = t.data(); want && p < t.data() + t.size(); p = g_utf8_next_char(p)) {
        const gunichar ch = g_utf8_get_char(p);
        if (ch >= want->lo && ch <= want->hi) in_script = true;
      }
      // A message keeps English's slots, each once, so no path or system text is lost.
      for (const char* slot : {"$1", "$2", "$3"}) {
        const auto count = [slot](std::string_view s) {
          int n = 0;
          for (auto at = s.find(slot); at != std::string_view::npos; at = s.find(slot, at + 2)) ++n;
          return n;
        };
        EXPECT_EQ(count(t), count(english[k])) << code << " " << key << " " << slot;
      }
      const auto img = r.render_fit(std::string(t), 24, text::style_label, 480, 60);
      EXPECT_EQ(img.unknown_glyphs, 0) << code << " " << key;
      EXPECT_TRUE(img.has_ink()) << code << " " << key;
    }
    EXPECT_TRUE(in_script) << code;
  }
}

TEST(loc_table, gallery_messages_put_paths_and_system_words_in_as_they_are) {
  struct row {
    std::string_view lang, key;
    std::vector<std::string_view> values;
    std::string want;
  };
  const row rows[] = {
      {"en", "gallery_saved_as", {"/home/a/Pictures/Pixters/fox-2027-01-02.png"},
       "Saved as /home/a/Pictures/Pixters/fox-2027-01-02.png"},
      // A path that itself looks like a slot stays as it is.
      {"de", "gallery_not_saved", {"fox", "/tmp/$2 $1", "No space left on device"},
       "fox konnte nicht in /tmp/$2 $1 gespeichert werden: No space left on device."},
      {"ru", "gallery_sent", {" (request id is P-7)"}, "Отправлено на принтер. (request id is P-7)"},
      {"ru", "gallery_refused", {""}, "Принтер не принял страницу."},
      // An unknown language is English; an unknown key shows itself.
      {"XX", "gallery_timeout", {}, "The printer did not answer in time."},
      {"fr", "gallery_nothing", {"x"}, "gallery_nothing"},
  };
  for (const auto& r : rows) {
    std::string got;
    switch (r.values.size()) {
      case 0: got = loc_gallery_text(r.lang, r.key); break;
      case 1: got = loc_gallery_text(r.lang, r.key, {r.values[0]}); break;
      default: got = loc_gallery_text(r.lang, r.key, {r.values[0], r.values[1], r.values[2]});
    }
    EXPECT_EQ(got, r.want) << r.lang << " " << r.key;
  }
}
