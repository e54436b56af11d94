// The automation script's parser and its dotted state paths.
#include <gtest/gtest.h>

#include "game/app/automation.hpp"
#include "game/core/script.hpp"

namespace px {
namespace {

// Checks that a script is fully validated while it is parsed, so that a runner gets only commands
// whose arguments are already known to be usable. parse_script returns the commands with their
// line numbers, or nothing, in which case script_error describes the first bad line. json_at_path,
// tested last, finds a value in a state document by a dotted path and returns null when a step
// does not exist.
TEST(script_parser, reads_every_command_with_its_arguments) {
  script_error err;
  auto s = parse_script(
      "# comment\n\nframes 10\ntap 100 200.5\ndown 1 5 6\nmove 1 7 8\nup 1\nkey back\n"
      "async {\"id\": \"assets_copy\"}\nuntil-screen menu 300\nscreenshot a.png\ndump s.json\n"
      "expect game_state.scene \"fox\"\nset settings.lang \"en\"\nopen-scene fox\nquit\n",
      "t.txt", err);
  ASSERT_TRUE(s) << err.message();
  ASSERT_EQ(s->commands.size(), 14u);
  // The comment and the blank line yield no command but still count as lines, and counting starts
  // at 1.
  EXPECT_EQ(s->commands[0].line, 3);
  EXPECT_EQ(s->commands[1].args, (std::vector<std::string>{"100", "200.5"}));
  // The rest of the line is one argument here, so the blank inside the JSON does not split it.
  EXPECT_EQ(s->commands[6].args[0], "{\"id\": \"assets_copy\"}");
  // Only the path is split off; the value keeps its quotes and so remains JSON text.
  EXPECT_EQ(s->commands[10].args, (std::vector<std::string>{"game_state.scene", "\"fox\""}));
}

TEST(script_parser, names_the_file_line_and_reason_of_the_first_bad_line) {
  struct row {
    const char* text;
    int line;
    const char* reason_part;
  };
  const row rows[] = {
      {"frames 1\njump 3\n", 2, "unknown command 'jump'"},
      {"tap 1\n", 1, "wrong number of arguments"},
      {"tap a b\n", 1, "'a' is no number"},
      {"frames -2\n", 1, "negative"},
      {"down 7 1 1\n", 1, "touch point"},
      {"key escape\n", 1, "unknown key"},
      {"expect onlypath\n", 1, "path and a value"},
      {"until-screen menu soon\n", 1, "no number"},
      {"async\n", 1, "expected an argument"},
  };
  for (const auto& r : rows) {
    script_error err;
    // One bad line rejects the whole script, even when the lines before it are good, as in the
    // first row.
    EXPECT_FALSE(parse_script(r.text, "bad.txt", err)) << r.text;
    EXPECT_EQ(err.line, r.line) << r.text;
    EXPECT_NE(err.message().find("bad.txt:" + std::to_string(r.line) + ": "), std::string::npos);
    EXPECT_NE(err.reason.find(r.reason_part), std::string::npos) << err.reason;
  }
}

// Counts and positions the runner could not convert (nan, huge, fractional) stop at parsing.
TEST(script_parser, numbers_out_of_range_are_errors_naming_their_line) {
  // Counts and window sizes must be whole, finite and in range. Positions may have fractions, as
  // 200.5 shows above, but not be nan, infinite or huge.
  const char* lines[] = {"frames nan",
                         "frames inf",
                         "frames 1e30",
                         "frames 123456789012345678901234567890123456789012345678901234567890",
                         "frames 2.5",
                         "until-screen menu 1e300",
                         "until-screen menu nan",
                         "until-screen menu -1",
                         "tap nan 5",
                         "tap 5 1e300",
                         "down 1 5 -inf",
                         "move 1 1e9 5",
                         "up 1e300",
                         "down nan 1 1",
                         "window 0 575",
                         "window 1024 20000",
                         "window 1024.5 575"};
  for (const char* line : lines) {
    script_error err;
    EXPECT_FALSE(parse_script(std::string("frames 1\n") + line + "\n", "n.txt", err)) << line;
    EXPECT_EQ(err.line, 2) << line;
  }
  script_error err;
  // Close neighbours of the refused values that still pass: counts of zero, a negative position,
  // and a window from 1 up to 16384.
  auto s = parse_script("frames 10000000\nuntil-screen menu 0\ntap -300 1e5\nframes 0\nwindow 1 16384\n",
                        "n.txt", err);
  EXPECT_TRUE(s) << err.message();
}

TEST(script_paths, dotted_paths_walk_maps_and_lists) {
  auto j = nlohmann::json::parse(R"({"a":{"b":[{"c":3}]},"s":"x"})");
  // A number in the path is an index when the value reached is a list. This is an ASSERT because
  // the next line dereferences the pointer.
  ASSERT_TRUE(json_at_path(j, "a.b.0.c"));
  EXPECT_EQ(*json_at_path(j, "a.b.0.c"), 3);
  EXPECT_EQ(*json_at_path(j, "s"), "x");
  // An index past the end, an unknown key and a step into a plain string all give null instead of
  // throwing.
  EXPECT_EQ(json_at_path(j, "a.b.1.c"), nullptr);
  EXPECT_EQ(json_at_path(j, "a.x"), nullptr);
  EXPECT_EQ(json_at_path(j, "s.t"), nullptr);
}

}  // namespace
}  // namespace px
