// The language screen against the real pack service and a pack server on 127.0.0.1: the first
// run's automatic choice, downloads with their bar, the failure paths and the button grid.
#include "game/langsel/lang_control.hpp"
#include "game/langsel/btn_lang.hpp"
#include "game/langsel/btn_loc_back.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/swap_room.hpp"
#include "game/langsel/get_lang.hpp"
#include "game/ui/dlg.hpp"
#include "game_harness.hpp"
#include "pack_fixture.hpp"
#include "pack_server.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using test::pack_server;

// Two layout units a pixel: taps land where they are aimed.
constexpr test::window_size half_window{512, 288};

// Incompressible, so a trickling server needs many chunks and the bar many steps.
std::string pack_of(const std::string& code, std::size_t bytes = 60000) {
  // The seed is fixed, so the bytes are the same in every run. Random bytes don't shrink under
  // gzip, which keeps the archive close to the requested size, by default about 60000 bytes.
  std::mt19937 rng(7);
  std::string noise(bytes, '\0');
  for (auto& ch : noise) ch = static_cast<char>(rng());
  return test::make_tar_gz({{code + "/", "", AE_IFDIR}, {code + "/coloring_hello_1.ogg", noise}});
}

// A pack server offering these codes, and a save area whose config points at it.
struct lang_fixture {
  explicit lang_fixture(const std::vector<std::string>& codes) {
    // The vector keeps the order the test gave, which the index is built from, while the map is
    // sorted by code. Button order is checked against that given order: with {"fr", "de"} and a
    // Japanese device, fr stands before de. Index and served files come from the same bytes, so
    // they describe the same archives.
    std::vector<std::pair<std::string, std::string>> archives;
    std::map<std::string, std::string> files;
    for (const auto& code : codes) {
      archives.emplace_back(code, pack_of(code));
      files[code] = archives.back().second;
    }
    index = test::index_of(archives);
    server.serve(index, files);
    std::ifstream in(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json");
    // The built game's own configuration is kept, with only the pack address replaced, so the
    // other settings are the ones the game ships with.
    json config = json::parse(in);
    config["pack_base_url"] = server.base();
    test::write_file(d.path() / "config.json", config.dump());
    fs::create_directories(data());
  }

  fs::path data() const { return d.path() / "data"; }

  // A fresh save area unless settings are given (then a returning player's, intro seen).
  test::game_setup setup(const std::string& device, const std::string& network,
                         const json* settings = nullptr) {
    test::game_setup s = settings ? test::menu_setup(data(), *settings) : test::game_setup{};
    // These assignments come after the choice above, so they hold for both kinds of setup and
    // replace whatever menu_setup filled in for the same fields.
    s.data_dir = data();
    s.window = half_window;
    s.seed = 3;
    s.device_lang = device;
    s.network = network;
    s.config_file = d.path() / "config.json";
    return s;
  }

  // A pack already installed, as a finished download leaves it.
  void install(const std::string& code) {
    test::write_file(data() / "packs" / code / "coloring_hello_1.ogg", "x");
    // The marker comes after the content, so the pack is not marked complete before its file
    // exists.
    test::write_file(data() / "packs" / code / ".complete", "");
  }
  // The list the service saves after reaching the server once.
  void save_list() { test::write_file(data() / "packs" / "index.json", index); }

  // Members are destroyed in reverse order, so the server goes before the directory. The tests
  // declare the fixture ahead of the game harness for the same reason: the game ends while its
  // server and save area still exist.
  test::temp_dir d;
  pack_server server;
  std::string index;
};

bool settled(test::game_harness& run, const char* screen) {
  // A negative result means the frame limit ran out. The screen's name can change while a
  // swap_room still exists, so the second wait, up to 120 frames, lets the transition finish
  // before a test taps or counts anything.
  return run.run_until_screen(screen, 900) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 120) >= 0;
}

// From the menu to the language screen, as the parents' language button goes.
bool open_from_menu(test::game_harness& run) {
  if (!test::reach_menu(run)) return false;
  // The room change is requested directly, so the tests that start here don't depend on the layout
  // of the parents' screen.
  room_goto_ext(run.c(), rm_langSel, 0, 1);
  return settled(run, "langSel");
}

std::vector<std::string> button_codes(test::game_harness& run) {
  std::vector<std::string> out;
  // Codes come out in the order the world lists its buttons. Tests compare whole vectors, so a
  // change in creation order shows up as a failure.
  for (auto* b : run.w().all<btn_lang>()) out.push_back(b->locale);
  return out;
}

btn_lang* button(test::game_harness& run, const std::string& code) {
  for (auto* b : run.w().all<btn_lang>())
    if (b->locale == code) return b;
  // Null when no button has the code, which is also the case while the bar stands in for the grid.
  // The world owns the buttons, so look one up again after frames that may remove it.
  return nullptr;
}

const dlg* dialog(test::game_harness& run) {
  return run.first<dlg>();
}

int downloads_logged(test::game_harness& run) {
  // The prefix has to match what the game logs. Each caller expects 0, so a reworded log line
  // would not make any of them fail; change both together.
  return run.logged_starting("lang: download");
}

TEST(lang_screen, get_lang_maps_device_locales_to_game_codes) {
  // The part before the first separator decides, whatever its case: "zh_Hans_CN" gives zh and "FR"
  // gives fr. The old code iw becomes he, and anything that is not a game language, such as nb, xx
  // or the path-like "../de", falls back to en.
  const std::pair<const char*, const char*> rows[] = {
      {"de_DE.UTF-8", "de"}, {"pt-BR", "pt"}, {"zh_Hans_CN", "zh"}, {"nb_NO", "en"},
      {"FR", "fr"},          {"iw_IL", "he"}, {"C", "en"},          {"", "en"},
      {"en_GB", "en"},       {"../de", "en"}, {"ru@latin", "ru"},   {"xx-YY", "en"},
  };
  for (const auto& [locale, code] : rows) EXPECT_EQ(get_lang(locale), code) << locale;
}

TEST(lang_screen, a_first_run_in_english_leaves_at_once_without_a_download) {
  lang_fixture f({"de"});
  test::game_harness run(f.setup("en_US.UTF-8", "on"));
  ASSERT_TRUE(run.ok()) << run.error();
  // Only the name is awaited here, not the end of the transition, because this screen leaves by
  // itself and could be gone by then.
  ASSERT_GE(run.run_until_screen("langSel", 300), 0);
  ASSERT_TRUE(settled(run, "pixters")) << "a fresh save goes on to the introduction";
  EXPECT_EQ(run.state_at("settings.lang"), "en");
  EXPECT_EQ(downloads_logged(run), 0);
  EXPECT_FALSE(fs::exists(f.data() / "packs" / "de"));
}

TEST(lang_screen, german_online_downloads_with_a_filling_bar_and_goes_on_to_the_introduction) {
  lang_fixture f({"fr", "de"});
  // The mode is set before the game starts, since the first run begins its download without a tap.
  f.server.set_mode(pack_server::mode::slow);
  test::game_harness run(f.setup("de_DE.UTF-8", "on"));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_GE(run.run_until_screen("langSel", 300), 0);
  run.frames(1);
  const auto* control = run.first<lang_control>();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->load, 1);
  EXPECT_EQ(control->pending_loc, "de");
  EXPECT_EQ(run.count<btn_lang>(), 0u) << "only the bar shows";

  // The bar moves with the bytes received.
  ASSERT_GE(run.run_until([&] { return control->dl > 0 && control->dl < control->dl_size; }, 20000),
            0);
  // The sample is taken strictly between empty and full, so a bar that jumped straight to the end
  // could not satisfy the two waits.
  const double early = control->dl;
  ASSERT_GE(run.run_until([&] { return control->dl > early; }, 20000), 0);
  EXPECT_EQ(run.state_at("settings.lang"), "XX") << "nothing chosen before the pack is in";
  // Full speed comes only after both progress checks; earlier, the download might finish before a
  // second, larger value was seen.
  f.server.speed_up();

  // The rest still trickles in small chunks.
  ASSERT_GE(run.run_until_screen("pixters", 60000), 0);
  // The choice has to arrive in three places: the running game's state, the saved settings and the
  // pack service, which must report the pack as ready.
  EXPECT_EQ(run.c().gs.current_mod, "de");
  EXPECT_EQ(run.state_at("settings.lang"), "de");
  EXPECT_EQ(run.c().svc().packs->remote_assets_check("de"), R"({"r":"ready"})");
  EXPECT_EQ(run.c().gs.update_lang, 0);
}

TEST(lang_screen, german_offline_opens_start_lang_over_the_pulsing_button) {
  lang_fixture f({"fr", "de"});
  // With no network the grid can only come from a stored list. This one names fr and de, hence
  // exactly three buttons with English; the device's language leads although its pack is missing.
  f.save_list();
  test::game_harness run(f.setup("de_DE.UTF-8", "off"));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(settled(run, "langSel"));
  run.frames(2);
  ASSERT_NE(dialog(run), nullptr);
  EXPECT_EQ(dialog(run)->name, "start_lang");
  EXPECT_EQ(downloads_logged(run), 0);
  EXPECT_EQ(button_codes(run), (std::vector<std::string>{"de", "en", "fr"}));
  const btn_lang* de = button(run, "de");
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->blink, 1);
  EXPECT_EQ(de->online, 0);
  EXPECT_EQ(de->download, 1);
  EXPECT_GT(de->hl_alpha, 0) << "the highlight pulses";
  EXPECT_EQ(button(run, "en")->blink, 0);

  // Retry while still offline: one toast, not one per tap.
  const double bx = run.c().gs.view_x + run.c().gs.game_width / 2, by = dialog(run)->y + 140;
  // Positions follow the view and the dialog: Retry lies 250 units left of the centre and the
  // English choice on the centre, both 140 below the dialog's y.
  run.tap(bx - 250, by);
  run.frames(12);
  run.tap(bx - 250, by);
  run.frames(12);
  const json toasts = run.state_at("services.toasts");
  ASSERT_TRUE(toasts.is_array());
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Check your network connection"), 1);
  EXPECT_NE(dialog(run), nullptr) << "Retry offline leaves the dialog open";

  // Play in English.
  run.tap(bx, by);
  ASSERT_TRUE(settled(run, "pixters"));
  EXPECT_EQ(run.state_at("settings.lang"), "en");
}

// A fresh machine without a network: the list shipped with the game names German, so the first
// run asks as it would after a failed download, and nothing at all is asked of the server. The
// next run, with the network, downloads German.
TEST(lang_screen, a_first_run_offline_knows_the_shipped_list_and_a_later_run_downloads) {
  lang_fixture f({"fr", "de"});
  {
    // This run has its own scope, so the first game is closed before the second opens the same
    // save area.
    test::game_harness run(f.setup("de_DE.UTF-8", "off"));
    ASSERT_TRUE(run.ok()) << run.error();
    ASSERT_TRUE(settled(run, "langSel"));
    run.frames(2);
    ASSERT_NE(dialog(run), nullptr);
    EXPECT_EQ(dialog(run)->name, "start_lang");
    // No list was saved beforehand, so the 22 entries are 21 packs plus English, not the two packs
    // this server offers.
    const auto list = run.state_at("entities.lang_control.0.lang_list");
    EXPECT_EQ(list.size(), 22u) << list.dump() << ": every pack the game ships a list of, and en";
    ASSERT_NE(button(run, "de"), nullptr);
    EXPECT_EQ(button(run, "de")->blink, 1);
    EXPECT_EQ(button(run, "de")->download, 1);
    EXPECT_EQ(downloads_logged(run), 0);
    // The language stays unchosen, which is what makes the next start behave as a first run again
    // and download by itself.
    EXPECT_EQ(run.state_at("settings.lang"), "XX");
  }
  EXPECT_EQ(f.server.requests(), 0) << "--network off asks nothing of the server";

  f.server.set_mode(pack_server::mode::normal);
  test::game_harness run(f.setup("de_DE.UTF-8", "on"));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_GE(run.run_until_screen("langSel", 300), 0);
  ASSERT_GE(run.run_until_screen("pixters", 6000), 0);
  EXPECT_EQ(run.state_at("settings.lang"), "de");
  EXPECT_EQ(run.c().svc().packs->remote_assets_check("de"), R"({"r":"ready"})");
  EXPECT_GT(f.server.requests(), 0);
}

TEST(lang_screen, a_device_language_without_a_pack_puts_english_first_and_downloads_nothing) {
  lang_fixture f({"fr", "de"});
  // A game language the server does not offer (an unknown one is English and leaves at once).
  test::game_harness run(f.setup("ja_JP.UTF-8", "on"));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(settled(run, "langSel"));
  // The extra frames give a late download or dialog time to appear, so the checks for their
  // absence mean something.
  run.frames(30);
  EXPECT_EQ(button_codes(run), (std::vector<std::string>{"en", "fr", "de"}));
  for (auto* b : run.w().all<btn_lang>()) EXPECT_EQ(b->blink, 0) << b->locale;
  EXPECT_EQ(downloads_logged(run), 0);
  EXPECT_EQ(dialog(run), nullptr);
  EXPECT_EQ(run.screen(), "langSel");
  EXPECT_EQ(run.count<btn_loc_back>(), 0u) << "no way back before a language is chosen";
}

TEST(lang_screen, present_packs_then_english_then_missing_ones_in_the_grid) {
  lang_fixture f({"fr", "es", "de", "it", "ru"});
  // The server lists fr, es, de, it, ru. Installing three of them splits the grid: de, the current
  // language, leads fr and it, English follows, and es and ru close it.
  for (const char* code : {"de", "fr", "it"}) f.install(code);
  const json settings{{"lang", "de"}};
  test::game_harness run(f.setup("de_DE.UTF-8", "on", &settings));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(open_from_menu(run));
  const std::vector<std::string> order{"de", "fr", "it", "en", "es", "ru"};
  ASSERT_EQ(button_codes(run), order);
  // Columns are 221 apart and rows 88. Six buttons make a short first row of two and a full second
  // row of four, both centred on x 511.5: (401 + 622) / 2 and (180 + 843) / 2.
  const double cells[][2] = {{401, 82}, {622, 82}, {180, 170}, {401, 170}, {622, 170}, {843, 170}};
  for (std::size_t k = 0; k < order.size(); ++k) {
    const btn_lang* b = button(run, order[k]);
    EXPECT_DOUBLE_EQ(b->x, cells[k][0]) << order[k];
    EXPECT_DOUBLE_EQ(b->y, cells[k][1]) << order[k];
    EXPECT_EQ(b->sel, order[k] == "de" ? 1 : 0) << order[k];
    // Indices 4 and 5 are es and ru. English at index 3 has no installed pack either, yet needs no
    // download.
    EXPECT_EQ(b->download, k >= 4 ? 1 : 0) << order[k];
    EXPECT_EQ(b->blink, 0) << "no pulse once a language is chosen";
  }

  // A present pack is chosen at once, and the menu greets in it.
  run.tap(622, 82);
  ASSERT_TRUE(settled(run, "menu"));
  EXPECT_EQ(run.state_at("settings.lang"), "fr");
}

TEST(lang_screen, the_back_button_is_inert_while_the_current_pack_is_missing) {
  lang_fixture f({"de"});
  f.server.set_mode(pack_server::mode::error_500);
  const json settings{{"lang", "de"}};
  // A device language the server does not offer: the failed update opens nothing.
  test::game_harness run(f.setup("ja_JP", "on", &settings));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(settled(run, "langSel")) << "the missing pack sends start-up here";
  // The saved language has no pack on disk, so the game starts fetching it unasked; the server's
  // error 500 then brings the buttons back.
  EXPECT_EQ(run.c().gs.update_lang, 1);
  ASSERT_GE(run.run_until([&] { return run.count<btn_lang>() > 0; }, 3000), 0)
      << "the failed download shows the buttons again";
  EXPECT_EQ(dialog(run), nullptr);
  EXPECT_EQ(run.c().gs.current_mod, "de");

  // Both ways out are tried, first the button on the screen, then the back key. Thirty frames
  // after each would be enough for a transition to show.
  for (int i = 0; i < 2; ++i) {
    if (i == 0)
      run.tap(62, 50);
    else
      run.back_key();
    run.frames(30);
    EXPECT_EQ(run.screen(), "langSel");
    EXPECT_EQ(run.count<swap_room>(), 0u);
  }
  // Once the pack is there the way back opens.
  f.install("de");
  // The pack's files were written while the screen was open, so its presence has to be looked up
  // again after the screen starts, not remembered from then.
  run.back_key();
  EXPECT_TRUE(settled(run, "parental"));
}

TEST(lang_screen, a_failed_download_started_by_a_button_opens_no_inet_and_shows_the_buttons) {
  lang_fixture f({"de", "fr"});
  f.server.set_mode(pack_server::mode::error_500);
  // English is already chosen, so nothing downloads on its own and the failure below can only come
  // from the tap. That is also why the dialog is no_inet and not start_lang.
  const json settings{{"lang", "en"}};
  test::game_harness run(f.setup("en_US", "on", &settings));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(open_from_menu(run));
  ASSERT_EQ(button_codes(run), (std::vector<std::string>{"en", "de", "fr"}));
  run.tap(622, 82);  // de
  ASSERT_GE(run.run_until([&] { return dialog(run) != nullptr; }, 3000), 0);
  EXPECT_EQ(dialog(run)->name, "no_inet");
  EXPECT_EQ(button_codes(run), (std::vector<std::string>{"en", "de", "fr"}));
  EXPECT_EQ(run.first<lang_control>()->load, 0);
  // A failed download must leave the language as it was, both in the running game and in the
  // settings.
  EXPECT_EQ(run.c().gs.current_mod, "en");
  EXPECT_EQ(run.state_at("settings.lang"), "en");
}

TEST(lang_screen, a_server_that_stalls_mid_body_keeps_the_bar_and_the_back_button_cancels) {
  lang_fixture f({"de"});
  f.server.set_mode(pack_server::mode::stall);
  const json settings{{"lang", "en"}};
  test::game_harness run(f.setup("en_US", "on", &settings));
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(open_from_menu(run));
  run.tap(622, 82);  // de
  const auto* control = run.first<lang_control>();
  // Waiting for the first bytes proves the body had begun, so the stall is met in the middle of
  // the transfer and not while connecting.
  ASSERT_GE(run.run_until([&] { return control->dl > 0; }, 5000), 0);
  run.frames(60);
  EXPECT_EQ(control->load, 1);
  EXPECT_LT(control->dl, control->dl_size);
  EXPECT_EQ(control->curr_download, "de");
  EXPECT_EQ(run.count<btn_lang>(), 0u);

  run.back_key();
  ASSERT_TRUE(settled(run, "parental"));
  // Leaving the screen has to end the transfer, and the bytes already received must not count as
  // an installed pack.
  EXPECT_FALSE(run.c().svc().packs->busy());
  EXPECT_EQ(run.c().svc().packs->remote_assets_check("de"), R"({"r":"not_ready"})");
  EXPECT_EQ(run.state_at("settings.lang"), "en");
}

}  // namespace
}  // namespace px
