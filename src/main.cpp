/*
 * Reads the options, sets up the game and returns its exit code, or 1 when init fails.
 */
#include "game/app/game.hpp"
#include "runtime/entity/log.hpp"

int main(int argc, char** argv) {
  px::options opts;
  // A negative code means carry on.
  if (int code = px::parse_options(argc, argv, opts); code >= 0) return code;
  px::set_log_verbose(opts.verbose);
  px::game g(std::move(opts));
  std::string error;
  if (!g.init(error)) {
    px::log_line("pixters: " + error);
    return 1;
  }
  return g.run();
}
