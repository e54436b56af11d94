/*
 * Compares a test's text with a stored file by position rather than by alignment, so one line
 * inserted near the top can make the lines after it count as changed too.
 */
#pragma once
// Golden files: a run's output compared line by line with a checked-in expectation, a changed
// line shown as a readable diff. PIXTERS_UPDATE_GOLDEN=1 writes the expectation instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace px::test {

// The newline ending a text adds no empty line: "a\nb\n" and "a\nb" both give two lines, so a
// golden file may end either way. An empty text gives none.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

inline void expect_golden(const std::string& actual, const std::string& name) {
  const auto file = std::filesystem::path(PIXTERS_FIXTURES_DIR) / "golden" / name;
  if (const char* update = std::getenv("PIXTERS_UPDATE_GOLDEN"); update && *update == '1') {
    std::filesystem::create_directories(file.parent_path());
    write_file(file, actual);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(file)) << file << " missing; run with PIXTERS_UPDATE_GOLDEN=1";
  const auto want = lines_of(read_file(file));
  const auto got = lines_of(actual);
  std::ostringstream diff;
  int shown = 0;
  // Runs to the longer of the two, so missing and surplus lines are reported as well; the limit of
  // 12 counts differing lines, not lines read.
  for (std::size_t i = 0; i < std::max(want.size(), got.size()) && shown < 12; ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    if (w == g) continue;
    diff << "line " << i + 1 << "\n  - " << w << "\n  + " << g << "\n";
    ++shown;
  }
  EXPECT_TRUE(diff.str().empty()) << name << " differs (- expected, + got):\n" << diff.str();
}

}  // namespace px::test
