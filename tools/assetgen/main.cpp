/*
 * Turns the command line into one build_context and hands it, read-only, to the build stages in
 * turn, stopping with exit code 1 at the first that fails.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

#include "stage.hpp"

int main(int argc, char** argv) {
  assetgen::build_context ctx;
  std::string src, out, only;
  CLI::App app{"assetgen: builds the Pixters asset tree"};
  app.add_option("--src", src, "Repository root")->required();
  app.add_option("--out", out, "Asset tree to write")->required();
  app.add_option("--contact-sheet", ctx.contact_sheet, "Also draw a contact sheet of the scenes");
  app.add_option("--loudness-table", ctx.loudness_table,
                 "Also write the loudness of every sound as a Markdown table");
  app.add_option("--only", only, "Run one stage: config, art, icon or audio");
  app.add_option("-j,--jobs", ctx.jobs, "Parallel jobs");
  // On a parse error or --help this macro returns from main, so no stage runs without both
  // required paths.
  CLI11_PARSE(app, argc, argv);
  ctx.src = src;
  ctx.out = out;
  // Zero and negative counts both mean one per core; hardware_concurrency may return 0 when it
  // cannot tell, which max raises to 1.
  if (ctx.jobs < 1) ctx.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  struct stage {
    const char* name;
    bool (*run)(const assetgen::build_context&);
  };
  // Table order is run order, and --only must match a name here exactly.
  const stage stages[] = {{"config", assetgen::build_config},
                          {"art", assetgen::build_art},
                          {"icon", assetgen::build_icon},
                          {"audio", assetgen::build_audio}};
  for (const auto& s : stages) {
    if (!only.empty() && only != s.name) continue;
    if (!s.run(ctx)) {
      std::fprintf(stderr, "assetgen: stage %s failed\n", s.name);
      return 1;
    }
  }
  return 0;
}
