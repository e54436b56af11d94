// The art stage: every row of the output table, built in parallel, skipped when its sources
// and the tool itself are unchanged since the last run.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "catalogue.hpp"
#include "contact_sheet.hpp"
#include "outputs.hpp"
#include "pictures.hpp"
#include "stage.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

// Brings the files of the output table up to date, redoing only the rows whose inputs changed.
// build_art hashes this stage's code once, then worker threads take rows, hash each row's path and
// sources on top of that, and compare the result with a stamp left by an earlier run. A row that
// differs, or lacks an output file, goes through build_row and gets a new stamp if that succeeds.
// The sprite index and the optional contact sheet come after the threads have joined, because they
// need the finished pictures.
std::string hex(std::uint64_t v) {
  // Sixteen digits and the terminator. Leading zeros are kept, so 255 gives "00000000000000ff".
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

// What the pictures are made with: this stage's own code. A change to it rebuilds everything;
// a rebuild of unrelated parts of the tool does not.
std::uint64_t tool_hash(const build_context& ctx) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& f : fs::directory_iterator(ctx.src / "tools" / "assetgen" / "art_stage", ec))
    if (f.is_regular_file()) files.push_back(f.path());
  // Directory order is unspecified and the hash is chained, so without sorting the same files
  // could give another hash and rebuild everything.
  std::sort(files.begin(), files.end());
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& f : files) {
    std::string bytes = read_whole(f);
    h = hash_bytes(bytes.data(), bytes.size(), hash_bytes(f.filename().c_str(), f.filename().string().size(), h));
  }
  return h;
}

// Source files a row depends on (missing ones hash as absent).
std::vector<fs::path> sources_of(const build_context& ctx, const output_entry& e) {
  std::vector<fs::path> s;
  switch (e.kind) {
    case output_kind::scene:
    case output_kind::story_page:
    case output_kind::scene_preview:
      // The drawing comes first: build_art looks only at the front entry to decide whether a row's
      // art exists, so a missing rig file does not hold the row back.
      s = {ctx.src / e.source, rig_path(ctx.src / e.source)};
      break;
    case output_kind::story_preview: {
      std::string story = fs::path(e.source).filename();
      for (const auto& st : stories())
        if (story == st.name)
          for (int p = 0; p < st.pages; ++p) s.push_back(ctx.src / e.source / (story + "_" + std::to_string(p) + ".svg"));
      break;
    }
    case output_kind::pixter:
      s = {ctx.src / e.source};
      break;
    case output_kind::picture:
      if (!e.source.empty())
        s = {ctx.src / e.source};
      else
        s = {ctx.src / "art" / "ui" / (e.path.substr(0, e.path.size() - 4) + ".svg")};
      break;
  }
  return s;
}

// The defaults describe a row that needed no work; a failed row has ok false and a message.
struct row_result {
  bool ok = true;
  bool built = false;
  bool waiting = false;  // its art is not drawn yet
  std::string message;
};

// Returns an empty string on success, otherwise the error text that build_art prints after the
// row's path.
std::string build_row(const build_context& ctx, const output_entry& e, const std::uint64_t inputs) {
  const fs::path out = ctx.out / e.path;
  switch (e.kind) {
    case output_kind::scene:
    case output_kind::story_page:
    case output_kind::story_preview: {
      skeleton_model m;
      std::string err;
      if (e.kind == output_kind::story_preview) {
        std::string story = fs::path(e.source).filename();
        int pages = 0;
        for (const auto& st : stories())
          if (story == st.name) pages = st.pages;
        err = model_for_story_preview(ctx.src / e.source, story, pages, m);
      } else {
        err = model_from_svg(ctx.src / e.source, m);
      }
      if (!err.empty()) return err;
      // The skeleton carries the hash of its inputs, the same value that goes into the row's
      // stamp.
      m.hash = hex(inputs);
      return write_skeleton(m, out.parent_path(), out.stem().string());
    }
    case output_kind::scene_preview: {
      rgba_image img;
      if (auto err = scene_preview(ctx.src / e.source, img); !err.empty()) return err;
      return write_png(out, img) ? "" : "cannot write " + out.string();
    }
    case output_kind::pixter: {
      rgba_image img;
      bool col = e.path.size() > 8 && e.path.compare(e.path.size() - 8, 8, "_col.png") == 0;
      if (auto err = pixter_layer(ctx.src / e.source, col ? "col" : "line", img); !err.empty()) return err;
      return write_png(out, img) ? "" : "cannot write " + out.string();
    }
    case output_kind::picture: {
      fs::path over = sources_of(ctx, e).front();
      if (e.frames == 1 && fs::exists(over)) {  // an artist's own drawing wins
        svg_picture pic;
        bool ok = false;
        std::string text = read_whole(over, &ok);
        rgba_image img = render_svg_text(text);
        if (img.width == 0) return over.string() + ": does not render";
        return write_png(out, img) ? "" : "cannot write " + out.string();
      }
      // Cuts "sprites/" (8 characters) from the front and ".png" (4), or a six-character frame
      // ending, from the back: sprites/box.png has 15 characters, and 15 - 8 - 4 leaves "box".
      std::string name = e.path.substr(8, e.path.size() - 8 - (e.frames > 1 ? 6 : 4));
      std::vector<rgba_image> drawn;
      if (e.draw_from) {
        if (auto err = e.draw_from(ctx.src / e.source, drawn); !err.empty()) return err;
        // The loop below indexes drawn by frame number, so a short list has to stop here.
        if (static_cast<int>(drawn.size()) != e.frames) return "drawing " + e.path + " gave the wrong frame count";
      }
      for (int i = 0; i < e.frames; ++i) {
        rgba_image img = e.draw_from ? std::move(drawn[static_cast<std::size_t>(i)]) : e.draw(i);
        if (img.width == 0) return "drawing " + e.path + " failed";
        fs::path p = e.frames > 1 ? ctx.out / frame_path(name, e.frames, i) : out;
        if (!write_png(p, img)) return "cannot write " + p.string();
      }
      return "";
    }
  }
  return "unknown row";
}

// sprites/index.json: frames and origin of every built-in sprite, for the game's loader.
bool write_sprite_index(const build_context& ctx) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& e : output_table()) {
    if (e.kind != output_kind::picture || e.path.rfind("sprites/", 0) != 0 || (!e.draw && !e.draw_from)) continue;
    std::string name = e.path.substr(8, e.path.size() - 8 - (e.frames > 1 ? 6 : 4));
    nlohmann::ordered_json s;
    s["frames"] = e.frames;
    if (e.frames > 1) s["file"] = "sprites/" + name + "_<i>.png";
    else s["file"] = e.path;
    rgba_image first;
    // The size is read from the file on disk, since a row skipped as unchanged has no image in
    // memory. This is why the index must be written after the workers are done.
    read_png(ctx.out / frame_path(name, e.frames, 0), first);
    s["width"] = first.width;
    s["height"] = first.height;
    // A negative origin means the middle of the first frame, rounded down: a width of 41 gives 20.
    s["xorigin"] = e.origin_x >= 0 ? e.origin_x : first.width / 2;
    s["yorigin"] = e.origin_y >= 0 ? e.origin_y : first.height / 2;
    if (name == "fnt_age") s["glyphs"] = "0123456789-";
    j[name] = std::move(s);
  }
  return write_text_file(ctx.out / "sprites" / "index.json", j.dump(1, '\t') + "\n");
}

}  // namespace

bool build_art(const build_context& ctx) {
  const auto& table = output_table();
  std::vector<row_result> results(table.size());
  std::atomic<std::size_t> next{0};
  const std::uint64_t tool = tool_hash(ctx);
  auto worker = [&] {
    for (;;) {
      // Each index is handed out once, so a worker writes only to its own results entry and no
      // lock is needed.
      std::size_t i = next.fetch_add(1);
      if (i >= table.size()) return;
      const auto& e = table[i];
      auto& r = results[i];
      // Written by write_sprite_index after the join, not as a row.
      if (e.path == "sprites/index.json") continue;
      auto srcs = sources_of(ctx, e);
      // Pictures are exempt because they can be drawn by code when the source file is absent.
      if (e.kind != output_kind::picture && !fs::exists(srcs.front())) {
        r.waiting = true;
        continue;
      }
      std::uint64_t h = hash_bytes(e.path.data(), e.path.size(), tool);
      for (const auto& s : srcs) {
        std::string bytes = read_whole(s);
        h = hash_bytes(bytes.data(), bytes.size(), hash_bytes(s.filename().c_str(), s.filename().string().size(), h));
      }
      // Flattens the path into a single file name, so stamps need no subfolders: sprites/box.png
      // becomes sprites%box.png.
      std::string key = e.path;
      for (auto& c : key)
        if (c == '/') c = '%';
      fs::path stamp = ctx.out / ".stamps" / key;
      std::string want = hex(h) + "\n";
      bool present = true;
      // Checks each file the row expands to, so deleting a single frame is enough to rebuild the
      // row.
      for (const auto& p : expanded_paths(e)) present = present && fs::exists(ctx.out / p);
      if (present && read_whole(stamp) == want) continue;
      std::string err = build_row(ctx, e, h);
      if (!err.empty()) {
        r.ok = false;
        r.message = e.path + ": " + err;
        continue;
      }
      r.built = true;
      // Stamped only after success; a failed row returns to build_row on the next run.
      write_text_file(stamp, want);
    }
  };
  std::vector<std::thread> pool;
  // A job count of zero or less still gives one worker.
  for (int k = 0; k < std::max(1, ctx.jobs); ++k) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  bool ok = true;
  int built = 0;
  std::vector<std::string> waiting;
  // Reported after the join and in table order, so messages neither mix nor depend on thread
  // timing.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!results[i].ok) {
      std::fprintf(stderr, "assetgen: %s\n", results[i].message.c_str());
      ok = false;
    }
    built += results[i].built ? 1 : 0;
    // Undrawn art is reported but leaves ok alone, so it does not fail the build.
    if (results[i].waiting) waiting.push_back(table[i].path);
  }
  if (!write_sprite_index(ctx)) ok = false;
  if (!waiting.empty())
    std::fprintf(stderr, "assetgen: %zu pictures have no art yet (first: %s)\n", waiting.size(), waiting.front().c_str());
  if (built) std::fprintf(stderr, "assetgen: art: %d rebuilt\n", built);
  if (ok && !ctx.contact_sheet.empty()) ok = make_contact_sheet(ctx, ctx.contact_sheet);
  return ok;
}

}  // namespace assetgen
