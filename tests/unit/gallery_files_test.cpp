// What the gallery's files rest on: new files that never replace one, programs run from an
// argument list with a time limit, the locale's paper, and one-page PDFs.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "game/gallery/own_gallery_pictures.hpp"
#include "game/own/own_pictures.hpp"
#include "runtime/gfx/pdf_page.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/child_process.hpp"
#include "runtime/platform/user_folders.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;

TEST(gallery_files, a_new_file_takes_the_next_free_name_and_never_replaces_one) {
  test::temp_dir d;
  test::write_file(d.path() / "fox-2027-01-02.png", "the first");
  fs::path written;
  std::string error;
  ASSERT_TRUE(atomic_write_new(d.path(), "fox-2027-01-02", ".png", "second", written, error)) << error;
  EXPECT_EQ(written, d.path() / "fox-2027-01-02-2.png");
  ASSERT_TRUE(atomic_write_new(d.path(), "fox-2027-01-02", ".png", "third", written, error)) << error;
  EXPECT_EQ(written, d.path() / "fox-2027-01-02-3.png");
  EXPECT_EQ(test::read_file(d.path() / "fox-2027-01-02.png"), "the first");
  EXPECT_EQ(test::read_file(d.path() / "fox-2027-01-02-2.png"), "second");
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(d.path())) ++n;
  EXPECT_EQ(n, 3u) << "no temporary file is left";
  // A folder that is not there is an error, not a reason to make one.
  EXPECT_FALSE(atomic_write_new(d.path() / "missing", "fox", ".png", "x", written, error));
  EXPECT_FALSE(fs::exists(d.path() / "missing"));
}

// A family's file name goes into export names and print titles: only what is safe there.
TEST(gallery_files, an_own_picture_is_exported_under_its_file_name_made_safe) {
  const std::pair<const char*, const char*> rows[] = {
      {"Rocket ship.png", "Rocket-ship"},
      {"katze_2.svg", "katze_2"},
      {"a;rm -rf x.png", "arm-rf-x"},
      {"$(id) .jpg", "id"},
      {"\u0414\u043e\u043c.png", "my-picture"},  // Cyrillic only: nothing of it is left
      {"  .png", "my-picture"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.png",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
  };
  for (const auto& [source, want] : rows) {
    own_picture p;
    p.source = source;
    EXPECT_EQ(own_export_name(p), want) << source;
  }
}

TEST(gallery_files, a_program_runs_from_its_arguments_alone_and_ends_at_its_time_limit) {
  // A shell's special characters reach the program untouched: no shell reads them.
  auto echo = run_program({"printf", "%s|", "a b", "$(id)", ";rm -rf x"}, std::chrono::seconds(5));
  EXPECT_EQ(echo.result, child_process::outcome::exited);
  EXPECT_EQ(echo.output, "a b|$(id)|;rm -rf x|");
  auto fails = run_program({"sh", "-c", "exit 3"}, std::chrono::seconds(5));
  EXPECT_EQ(fails.result, child_process::outcome::exited);
  EXPECT_EQ(fails.exit_code, 3);
  EXPECT_EQ(run_program({"pixters-no-such-program"}, std::chrono::seconds(1)).result,
            child_process::outcome::not_found);

  // A program that hangs, and what it started, are stopped at the limit.
  child_process p;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(p.start({"sh", "-c", "sleep 30 & echo $!; wait"}, std::chrono::milliseconds(300)));
  int frames = 0;
  while (!p.finished()) {
    ++frames;  // the caller's frames go on meanwhile
    ::usleep(5000);
  }
  EXPECT_EQ(p.result(), child_process::outcome::timed_out);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
  EXPECT_GT(frames, 10);
  const int sleeper = std::atoi(p.output().c_str());
  ASSERT_GT(sleeper, 0);
  EXPECT_FALSE(test::process_running(sleeper)) << "its child was stopped too";
}

TEST(gallery_files, the_paper_follows_the_locale) {
  struct row {
    const char* locale;
    const char* paper;
  };
  for (auto [locale, paper] : {row{"en_US.UTF-8", "Letter"}, row{"fr_CA.UTF-8", "Letter"},
                               row{"es_MX", "Letter"}, row{"de_DE.UTF-8", "A4"},
                               row{"en_GB.UTF-8", "A4"}, row{"C", "A4"}, row{"", "A4"}}) {
    EXPECT_EQ(paper_for_locale_name(locale).name, paper) << locale;
  }
  EXPECT_EQ(paper_for_millimetres(216, 279).name, "Letter");
  EXPECT_EQ(paper_for_millimetres(210, 297).name, "A4");

  // LC_PAPER decides over LANG, LC_ALL over both, whether the locale is installed or not.
  const char* old_lang = std::getenv("LANG");
  const std::string saved = old_lang ? old_lang : "";
  ::unsetenv("LC_ALL");
  ::setenv("LANG", "de_DE.UTF-8", 1);
  ::setenv("LC_PAPER", "en_US.UTF-8", 1);
  EXPECT_EQ(locale_paper().name, "Letter");
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(locale_paper().name, "A4");
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_PAPER");
  ::setenv("LANG", saved.c_str(), 1);
}

TEST(gallery_files, a_pdf_page_holds_one_picture_fitted_on_the_sheet_turned_to_it) {
  gfx::rgba_image wide = gfx::make_image(960, 544, 0x3366cc, 255);
  std::string pdf, error;
  gfx::pdf_sheet a4;
  a4.title = "Pixters - fox";
  ASSERT_TRUE(gfx::pdf_page(wide, a4, pdf, error)) << error;
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 841.889764 595.275591 ]"), std::string::npos);

  gfx::rgba_image tall = gfx::make_image(300, 600, 0, 255);
  gfx::pdf_sheet letter;
  letter.width = letter_paper().width;
  letter.height = letter_paper().height;
  ASSERT_TRUE(gfx::pdf_page(tall, letter, pdf, error)) << error;
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_FALSE(gfx::pdf_page(gfx::rgba_image{}, letter, pdf, error));
}

}  // namespace
}  // namespace px
