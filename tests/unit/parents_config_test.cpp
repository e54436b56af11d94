// The parents' pixters.conf: values of every kind, the order of the files and the command line,
// and what a bad line leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/parents_config.hpp"
#include "runtime/entity/log.hpp"
#include "test_support.hpp"

namespace px {
namespace {

// Checks how settings are read, refused and layered: text is normalised by the kind of its key,
// and a later usable value replaces an earlier one, whether it comes from a file or the command
// line. A refused value leaves what was in force and produces a log line. log_capture collects
// those lines for as long as it lives, so it is created before the config reads anything.
struct log_capture {
  log_capture() {
    // The sink keeps a pointer to this object, so the destructor has to remove it before lines
    // goes away.
    id = add_log_sink([this](std::string_view l) { lines.emplace_back(l); });
    set_log_quiet(true);
  }
  ~log_capture() { remove_log_sink(id); }
  int id;
  std::vector<std::string> lines;
};

// Accepted text comes back in one spelling: " Yes " becomes true and 1280X720 becomes 1280x720.
// Numbers must be whole and in range, so 1440 passes while 1441 and 10m are refused.
TEST(parents_config, values_of_each_kind_are_normalised_or_refused) {
  struct row {
    conf_kind kind;
    const char* text;
    const char* want;  // "" = refused
  } rows[] = {
      {conf_kind::flag, "true", "true"},      {conf_kind::flag, " Yes ", "true"},
      {conf_kind::flag, "0", "false"},        {conf_kind::flag, "OFF", "false"},
      {conf_kind::flag, "maybe", ""},         {conf_kind::flag, "", ""},
      {conf_kind::minutes, "30", "30"},       {conf_kind::minutes, "0", "0"},
      {conf_kind::minutes, "1440", "1440"},   {conf_kind::minutes, "1441", ""},
      {conf_kind::minutes, "-5", ""},         {conf_kind::minutes, "ten", ""},
      {conf_kind::minutes, "10m", ""},        {conf_kind::size, "1280x720", "1280x720"},
      {conf_kind::size, "1280X720", "1280x720"}, {conf_kind::size, "0x720", ""},
      {conf_kind::size, "1280", ""},          {conf_kind::size, "99999x1", ""},
      {conf_kind::age_gate, "Never", "never"}, {conf_kind::age_gate, "sometimes", ""},
      {conf_kind::language, "de", "de"},      {conf_kind::language, "DE", "de"},
      {conf_kind::language, "xx", ""},        {conf_kind::language, "../en", ""},
  };
  for (const row& r : rows) {
    std::string why;
    const std::string got = normalise_conf_value(r.kind, r.text, why);
    EXPECT_EQ(got, r.want) << "\"" << r.text << "\"";
    // Exactly one of the two is filled: a value when the text is accepted, a reason when it is
    // refused.
    EXPECT_EQ(why.empty(), got.size() > 0) << r.text;
  }
}

TEST(parents_config, the_account_file_wins_over_the_system_one_and_the_command_line_over_both) {
  test::temp_dir d;
  test::write_file(d.path() / "system.conf",
                   "# for every account\nplay_minutes = 30\nmusic = false\nage_gate = always\n"
                   "colour_symbols = true\n");
  test::write_file(d.path() / "user.conf",
                   "[pixters]\nplay_minutes = 20\nage_gate = whenever\nlanguage = fr\nvolume = 11\n");
  log_capture log;
  parents_config p;
  // The order of the calls is the precedence. play_minutes goes from 30 to 20 to 15 as the system
  // file, the account file and the command line are applied in turn.
  p.read_file(d.path() / "system.conf");
  p.read_file(d.path() / "user.conf");
  p.read_file(d.path() / "missing.conf");  // no file: no line
  p.set_pair("play_minutes=15", "command line");
  p.set_pair("allow_quit = no", "command line");

  EXPECT_EQ(p.number("play_minutes"), 15);
  EXPECT_FALSE(p.flag("music"));
  EXPECT_EQ(p.text("language"), "fr");
  EXPECT_FALSE(p.flag("allow_quit"));
  EXPECT_TRUE(p.flag("colour_symbols"));
  // The account's bad value leaves the system's in force.
  EXPECT_EQ(p.text("age_gate"), "always");
  // The source reported is that of the value in force, so it stays the system file although the
  // account file named the same key later.
  EXPECT_EQ(p.describe()["age_gate"]["from"], (d.path() / "system.conf").string());
  EXPECT_EQ(p.describe()["play_minutes"]["from"], "command line");
  // Untouched keys give their defaults.
  EXPECT_FALSE(p.given("fullscreen"));
  EXPECT_TRUE(p.flag("sound"));
  EXPECT_EQ(p.size("window"), (std::pair<int, int>{1024, 575}));
  // The missing file is not counted as read.
  EXPECT_EQ(p.files_read().size(), 2u);

  // One line is for the bad age_gate and one for the unknown key; the [pixters] heading and the
  // missing file add none.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "pixters.conf: " + (d.path() / "user.conf").string() +
                              ": age_gate = \"whenever\" is not usable (expected auto, never or "
                              "always); using \"always\"");
  EXPECT_NE(log.lines[1].find("unknown key \"volume\""), std::string::npos) << log.lines[1];
}

TEST(parents_config, a_bad_value_without_a_preset_below_it_gives_the_default) {
  log_capture log;
  parents_config p;
  p.set("play_minutes", "lots", "command line");
  EXPECT_EQ(p.number("play_minutes"), 0);
  // A refused value does not count as given, so the key still reads as untouched.
  EXPECT_FALSE(p.given("play_minutes"));
  ASSERT_EQ(log.lines.size(), 1u);
  // No earlier source set this key, so the message names the default as the value used, where the
  // test above names the system file's value.
  EXPECT_EQ(log.lines[0],
            "pixters.conf: command line: play_minutes = \"lots\" is not usable (expected a whole "
            "number of minutes from 0 to 1440); using \"0\" (the default)");
}

TEST(parents_config, files_that_are_no_parents_file_are_ignored_whole) {
  test::temp_dir d;
  std::filesystem::create_directories(d.path() / "dir.conf");
  // The text is nothing but # signs, which would read as a comment, so only the size can be the
  // reason for a refusal.
  test::write_file(d.path() / "huge.conf", std::string(100 * 1024, '#'));
  log_capture log;
  parents_config p;
  p.read_file(d.path() / "dir.conf");
  p.read_file(d.path() / "huge.conf");
  EXPECT_TRUE(p.files_read().empty());
  // Each of the two paths logs one line, unlike a file that does not exist.
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(p.number("play_minutes"), 0);
}

}  // namespace
}  // namespace px
