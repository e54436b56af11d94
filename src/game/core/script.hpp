#pragma once
// Automation scripts: one command a line, '#' starts a comment.
#include <optional>
#include <string>
#include <vector>

namespace px {

struct script_command {
  int line = 0;
  std::string name;               // "tap", "frames", ...
  std::vector<std::string> args;  // split on blanks; for async/expect/set the rest is one text
};

struct script_error {
  std::string file;
  int line = 0;
  std::string reason;
  std::string message() const;  // "FILE:LINE: reason"
};

struct script {
  std::string file;
  std::vector<script_command> commands;
};

// A number argument as the parser checked it (never throws; 0 for anything else).
double script_number(const std::string& text);

// Parses and checks every line (command names, argument counts, numbers); the first bad line
// is the error.
std::optional<script> parse_script(const std::string& text, const std::string& file,
                                   script_error& error);
std::optional<script> load_script(const std::string& path, script_error& error);

}  // namespace px
