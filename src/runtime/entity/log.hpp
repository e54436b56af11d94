#pragma once
// The debug log: every line goes to stderr and to any attached sink (tests read it back).
#include <functional>
#include <string>
#include <string_view>

namespace px {

void log_line(std::string_view line);
// Writes the line only the first time this key is seen (misuses inside the frame loop).
void log_once(std::string_view key, std::string_view line);

using log_sink = std::function<void(std::string_view)>;
// Returns an id for remove_log_sink.
int add_log_sink(log_sink sink);
void remove_log_sink(int id);
// Silences stderr (benchmarks, noisy tests); sinks still receive every line.
void set_log_quiet(bool quiet);
// A line for whoever looks into the game's insides: the sinks (tests, the automation) always
// receive it, stderr only while verbose (--verbose).
void log_debug(std::string_view line);
void set_log_verbose(bool verbose);

}  // namespace px
