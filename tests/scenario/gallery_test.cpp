// The gallery of the parents' area: the child's pictures saved as files, printed through a
// stand-in lp on PATH (never a real printer), and what a parent reads when the disk is full, the
// pictures folder cannot be written, or the printer fails or hangs.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "game/coloring/paint_color.hpp"
#include "game/coloring/paint_frame.hpp"
#include "game/coloring/paint_scene.hpp"
#include "game/core/game_context.hpp"
#include "game/core/swap_room.hpp"
#include "game/gallery/btn_gallery_back.hpp"
#include "game/gallery/gallery_btn.hpp"
#include "game/gallery/gallery_control.hpp"
#include "game/own/own_pictures.hpp"
#include "game/parental/btn_gallery.hpp"
#include "game/parental/capBtn.hpp"
#include "game/parental/captcha.hpp"
#include "game_harness.hpp"
#include "line_art_samples.hpp"
#include "parents_gate.hpp"
#include "region_points.hpp"
#include "runtime/gfx/image.hpp"
#include "runtime/platform/user_folders.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// HOME, PATH and the stand-in programs of one test, put back as they were afterwards.
class desktop {
 public:
  explicit desktop(const fs::path& root) : root_(root) {
    for (const char* v : {"HOME", "PATH", "XDG_CONFIG_HOME", "LC_ALL", "LC_PAPER", "LANG"}) {
      const char* old = std::getenv(v);
      saved_.push_back({v, old ? std::optional<std::string>(old) : std::nullopt});
    }
    home = root / "home";
    bin = root / "bin";
    fs::create_directories(home);
    fs::create_directories(bin);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_PAPER");
    ::setenv("LANG", "C.UTF-8", 1);
    // Only the stand-ins and the shell's own tools: no real lp can ever be reached.
    ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    // The desktop's answer when no pictures folder is set: the home folder itself.
    program("xdg-user-dir", "echo \"$HOME\"\n");
  }
  ~desktop() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void program(const std::string& name, const std::string& body) {
    const fs::path p = bin / name;
    test::write_file(p, "#!/bin/sh\n" + body);
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
  // An lp that records its arguments, keeps a copy of the page and answers as CUPS does.
  void working_lp() {
    program("lp", "for a in \"$@\"; do echo \"$a\" >> \"" + (root_ / "lp_args").string() +
                      "\"; done\n"
                      "for a in \"$@\"; do last=\"$a\"; done\n"
                      "cp \"$last\" \"" + (root_ / "printed.pdf").string() + "\"\n"
                      "echo \"request id is Stand_In-7 (1 file(s))\"\n");
  }
  std::vector<std::string> lp_args() const {
    std::vector<std::string> out;
    std::ifstream in(root_ / "lp_args");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  fs::path exports() const { return home / "Pictures" / "Pixters"; }
  fs::path root() const { return root_; }

  fs::path home, bin;

 private:
  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool settled(test::game_harness& run, const std::string& screen) {
  return run.run_until_screen(screen, 60 * 10) >= 0 &&
         run.run_until([&] { return run.count<swap_room>() == 0; }, 60 * 5) >= 0;
}

// A config.json with a short print time limit, so a hanging lp ends within the test.
fs::path short_print_limit(const fs::path& dir) {
  auto config = json::parse(test::read_file(fs::path(PIXTERS_BUILD_DIR) / "assets" / "config.json"));
  config["print_time_limit_seconds"] = 1;
  const fs::path file = dir / "config.json";
  test::write_file(file, config.dump());
  return file;
}

// From the menu through the parents' gate and the parents' area to the gallery.
void open_gallery(test::game_harness& run) {
  test::answer_parents_gate(run);
  ASSERT_TRUE(settled(run, "parental"));
  auto* button = run.first<btn_gallery>();
  ASSERT_NE(button, nullptr);
  run.tap(button->x, button->y);
  ASSERT_TRUE(settled(run, "gallery"));
  // Thumbnails are made one a frame.
  run.frames(90);
}

void press(test::game_harness& run, const std::string& label) {
  for (auto* b : run.w().all<gallery_btn>()) {
    if (b->label() == label) {
      run.tap(b->x, b->y);
      run.frames(12);  // the squeeze, then the action
      return;
    }
  }
  ADD_FAILURE() << "no gallery button " << label;
}

// The wheel and the keys go in where the window puts them.
void wheel(test::game_harness& run, double notches) {
  run.c().input().push({input_event::kind::wheel, 0, 0, notches});
}
void key_press(test::game_harness& run, key k) {
  run.c().input().push({input_event::kind::key_down, static_cast<int>(k), 0, 0});
  run.c().input().push({input_event::kind::key_up, static_cast<int>(k), 0, 0});
}

std::string message(test::game_harness& run) {
  return run.state_at("entities.gallery_control.0.message").get<std::string>();
}

int wait_for_print(test::game_harness& run, int max_frames) {
  return run.run_until([&] { return run.state_at("entities.gallery_control.0.printing") == false; },
                       max_frames);
}

// The fox with its regions coloured in turn from a few palette colours, as a save map.
json fox_colours() {
  const std::uint32_t palette[] = {0x1c9fff, 0x36c25b, 0xf5a93f, 0xa86fff, 0x3fd2ff};
  json map = json::object();
  for (int n = 0; n < 200; ++n) map[std::to_string(n)] = palette[n % 5];
  return map;
}

test::game_setup gallery_setup(const fs::path& data, bool coloured_fox = true) {
  // Every palette colour open, so the child can colour at once.
  auto setup = test::menu_setup(data, {{"colors", json(std::vector<std::string>(36, "0"))}});
  if (coloured_fox) {
    std::string error;
    fs::create_directories(data / "saves");
    EXPECT_TRUE(test::game_store().save(data / "saves" / "fox.map", fox_colours(), error)) << error;
    // Coloured a while ago: the gallery orders by the second a picture was last coloured, and a
    // picture the test colours must not land in the same second.
    fs::last_write_time(data / "saves" / "fox.map", fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }
  return setup;
}

struct pdf_facts {
  int pages = 0;
  std::string media_box;
};
pdf_facts read_pdf(const fs::path& file) {
  const std::string pdf = test::read_file(file);
  pdf_facts f;
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u) << file;
  const std::regex count(R"(/Type\s*/Page[^s])");
  f.pages = static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), count),
                                           std::sregex_iterator()));
  std::smatch m;
  if (std::regex_search(pdf, m, std::regex(R"(/MediaBox\s*\[\s*([^\]]*?)\s*\])"))) f.media_box = m[1];
  return f;
}

// How many pixels are clearly coloured rather than white or grey.
int saturated_pixels(const gfx::rgba_image& img) {
  int n = 0;
  for (int y = 0; y < img.height; y += 2)
    for (int x = 0; x < img.width; x += 2) {
      const auto* p = img.at(x, y);
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      if (hi - lo > 60) ++n;
    }
  return n;
}

// The child colours every region of the open picture by taps, the open colours of the palette's
// page on show in turn (the page of the colour chosen last time).
void colour_every_region(test::game_harness& run) {
  auto* picture = run.first<paint_scene>();
  ASSERT_NE(picture, nullptr);
  auto* frame = run.first<paint_frame>();
  ASSERT_NE(frame, nullptr);
  const int shown = frame->offset < paint_frame::page_1_offset / 2 ? 1 : 0;
  const auto at = test::region_points(run.gfx(), *picture, {27, 154, 732, 552});
  ASSERT_EQ(int(at.size()), picture->regions().scene_col_cnt);
  std::vector<paint_color*> open;
  for (auto* b : run.w().all<paint_color>())
    if (b->unlock && b->page == shown) open.push_back(b);
  ASSERT_FALSE(open.empty());
  std::size_t k = 0;
  for (auto [n, p] : at) {
    run.tap(open[k % open.size()]->x, open[k % open.size()]->y);
    ++k;
    run.tap(p.x, p.y);
  }
  run.frames(70);
}

TEST(gallery, fox_coloured_by_the_child_is_saved_and_printed_as_it_looks_in_the_game) {
  test::temp_dir d;
  desktop desk(d.path());
  desk.working_lp();
  auto setup = gallery_setup(d.path() / "data", false);
  setup.window = test::full_window;
  setup.seed = 3;
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));

  // The child colours the fox.
  std::string error;
  ASSERT_TRUE(run.open_scene("fox", error)) << error;
  ASSERT_TRUE(settled(run, "coloring"));
  run.frames(30);
  auto* picture = run.first<paint_scene>();
  ASSERT_NE(picture, nullptr);
  ASSERT_NO_FATAL_FAILURE(colour_every_region(run));
  ASSERT_EQ(run.state_at("settings.completed.fox"), 1);
  EXPECT_EQ(files_in(desk.exports()), std::vector<std::string>{})
      << "nothing is saved as a file unless a grown-up asks";
  // The picture on the screen, standing on the first frame of its start animation.
  const auto screen = run.window_image();
  const double sx = picture->x, sy = picture->y, scale = picture->image_xscale;
  run.back_key();
  ASSERT_TRUE(settled(run, "menu"));
  run.frames(40);

  ASSERT_NO_FATAL_FAILURE(open_gallery(run));
  EXPECT_EQ(run.state_at("entities.gallery_control.0.coloured"), json::array({"fox"}));
  EXPECT_EQ(run.state_at("entities.gallery_control.0.selected"), 0);

  // Saved twice: the second file takes the next free name, the first stays as it was.
  press(run, "Save picture");
  const std::string day = local_day(file_written_at(d.path() / "data" / "saves" / "fox.map"));
  const fs::path first = desk.exports() / ("fox-" + day + ".png");
  EXPECT_EQ(message(run), "Saved as " + first.string());
  press(run, "Save picture");
  EXPECT_EQ(files_in(desk.exports()),
            (std::vector<std::string>{"fox-" + day + "-2.png", "fox-" + day + ".png"}));

  gfx::rgba_image png;
  ASSERT_TRUE(gfx::load_png(first.string(), png, error)) << error;
  EXPECT_EQ(png.width, 960);
  EXPECT_EQ(png.height, 544);
  // Pixel by pixel against the screen, inside the frame's window: the export is the picture at
  // full resolution, so each screen pixel is the export's pixel under the same point.
  int compared = 0, alike = 0;
  for (int y = 175; y < 540; y += 3) {
    for (int x = 45; x < 715; x += 3) {
      const int u = static_cast<int>(std::lround(png.width / 2.0 + (x - sx) / scale));
      const int v = static_cast<int>(std::lround(png.height / 2.0 + (y - sy) / scale));
      if (u < 0 || v < 0 || u >= png.width || v >= png.height) continue;
      const auto* a = png.at(u, v);
      const auto* b = screen.at(x, y);
      ++compared;
      if (std::abs(a[0] - b[0]) < 40 && std::abs(a[1] - b[1]) < 40 && std::abs(a[2] - b[2]) < 40)
        ++alike;
    }
  }
  ASSERT_GT(compared, 20000);
  EXPECT_GT(alike, compared * 9 / 10) << alike << " of " << compared << " pixels alike";
  EXPECT_GT(saturated_pixels(png), 2000) << "the colours are in the file";

  // Printed: lp gets the page as an argument list, and the spooled copy is gone afterwards.
  press(run, "Print");
  ASSERT_GE(wait_for_print(run, 600), 0);
  EXPECT_EQ(message(run), "Sent to the printer. (request id is Stand_In-7 (1 file(s)))");
  const auto args = desk.lp_args();
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "-t");
  EXPECT_EQ(args[1], "Pixters - fox");
  EXPECT_EQ(args[2], "--");
  EXPECT_EQ(args[3], (d.path() / "data" / "print" / ("fox-" + day + ".pdf")).string());
  EXPECT_FALSE(fs::exists(args[3]));
  const auto page = read_pdf(d.path() / "printed.pdf");
  EXPECT_EQ(page.pages, 1);
  EXPECT_EQ(page.media_box, "0 0 841.889764 595.275591") << "A4, turned to the picture";

  // The colouring page: the fox's line art without its colours.
  fs::remove(d.path() / "printed.pdf");
  press(run, "Colouring page");
  ASSERT_GE(wait_for_print(run, 600), 0);
  EXPECT_EQ(read_pdf(d.path() / "printed.pdf").pages, 1);
  EXPECT_EQ(desk.lp_args().at(5), "Pixters - fox (colouring page)");
  auto* gallery = run.first<gallery_control>();
  ASSERT_NE(gallery, nullptr);
  gfx::rgba_image blank;
  ASSERT_TRUE(gallery->pictures.at(0).render(run.c(), true, 1, blank, error)) << error;
  EXPECT_LT(saturated_pixels(blank), 50);
  EXPECT_EQ(files_in(d.path() / "data" / "print"), std::vector<std::string>{});

  // Back to the parents' area with the back key.
  run.back_key();
  EXPECT_TRUE(settled(run, "parental"));
}

// export_on_complete in pixters.conf: the finished picture is in the pictures folder at once,
// in colour, without a visit to the gallery.
TEST(gallery, with_export_on_complete_every_finished_picture_becomes_a_file_at_once) {
  test::temp_dir d;
  desktop desk(d.path());
  auto setup = gallery_setup(d.path() / "data", false);
  setup.window = test::full_window;
  setup.conf_set = {"export_on_complete=true"};
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  std::string error;
  ASSERT_TRUE(run.open_scene("fox", error)) << error;
  ASSERT_TRUE(settled(run, "coloring"));
  run.frames(30);
  ASSERT_NO_FATAL_FAILURE(colour_every_region(run));
  ASSERT_EQ(run.state_at("settings.completed.fox"), 1);
  const fs::path file = desk.exports() / ("fox-" + local_day(now_seconds()) + ".png");
  EXPECT_EQ(files_in(desk.exports()), std::vector<std::string>{file.filename().string()});
  EXPECT_EQ(run.logged("export on complete: " + file.string()), 1);
  gfx::rgba_image png;
  ASSERT_TRUE(gfx::load_png(file.string(), png, error)) << error;
  EXPECT_EQ(png.width, 960);
  EXPECT_EQ(png.height, 544);
  EXPECT_GT(saturated_pixels(png), 2000) << "the child's colours are in the file";
}

// A family's own drawing, coloured by the child: exported as it is finished (export_on_complete),
// listed first in the gallery, saved and printed from there under its file's name.
TEST(gallery, an_own_picture_is_exported_listed_saved_and_printed) {
  test::temp_dir d;
  desktop desk(d.path());
  desk.working_lp();
  const fs::path data = d.path() / "data";
  fs::create_directories(data / "pictures");
  const fs::path drawing = data / "pictures" / "My house!.svg";
  test::write_file(drawing, test::house_svg());
  fs::last_write_time(drawing, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  auto setup = gallery_setup(data, true);
  setup.window = test::full_window;
  setup.conf_set = {"export_on_complete=true"};
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  // The drawing is made colourable on a worker thread.
  ASSERT_GE(run.run_until([&] {
    return run.c().find<own_pictures>().importing() == 0 &&
           run.state_at("entities.own_shelf.0.pictures").size() == 1;
  }, 60 * 20), 0);
  const std::string own = run.state_at("entities.own_shelf.0.pictures.0.name").get<std::string>();
  std::string error;
  ASSERT_TRUE(run.open_scene(own, error)) << error;
  ASSERT_TRUE(settled(run, "coloring"));
  run.frames(30);
  ASSERT_NO_FATAL_FAILURE(colour_every_region(run));
  ASSERT_EQ(run.state_at("settings.completed." + own), 1);
  const std::string stem = "My-house-" + local_day(now_seconds());
  EXPECT_EQ(files_in(desk.exports()), std::vector<std::string>{stem + ".png"});
  run.back_key();
  ASSERT_TRUE(settled(run, "menu"));
  run.frames(40);

  ASSERT_NO_FATAL_FAILURE(open_gallery(run));
  // The drawing was coloured last; the catalogue's fox (coloured before) follows.
  EXPECT_EQ(run.state_at("entities.gallery_control.0.coloured"), json::array({own, "fox"}));
  EXPECT_EQ(run.state_at("entities.gallery_control.0.selected"), 0);
  press(run, "Save picture");
  EXPECT_EQ(message(run), "Saved as " + (desk.exports() / (stem + "-2.png")).string());
  gfx::rgba_image png;
  ASSERT_TRUE(gfx::load_png((desk.exports() / (stem + "-2.png")).string(), png, error)) << error;
  EXPECT_GT(png.width, 100);
  EXPECT_GT(saturated_pixels(png), 500) << "the child's colours are in the file";
  press(run, "Print");
  ASSERT_GE(wait_for_print(run, 600), 0);
  const auto args = desk.lp_args();
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[1], "Pixters - My-house");
  EXPECT_EQ(read_pdf(d.path() / "printed.pdf").pages, 1);
}

TEST(gallery, lists_every_picture_colours_first_and_scrolls_by_finger_wheel_and_keys) {
  test::temp_dir d;
  desktop desk(d.path());
  auto setup = gallery_setup(d.path() / "data");
  setup.window = test::full_window;
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  ASSERT_NO_FATAL_FAILURE(open_gallery(run));
  const auto pictures = run.state_at("entities.gallery_control.0.pictures");
  EXPECT_EQ(pictures.at(0), "fox");
  EXPECT_EQ(run.state_at("entities.gallery_control.0.coloured"), json::array({"fox"}));
  // Story pages are pictures of their own; stories are not.
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "sc_dogs_0"), pictures.end());
  EXPECT_EQ(std::find(pictures.begin(), pictures.end(), "sc_dogs"), pictures.end());
  const double most = run.state_at("entities.gallery_control.0.max_scroll").get<double>();
  ASSERT_GT(most, 1000);

  auto scroll = [&] { return run.state_at("entities.gallery_control.0.scroll").get<double>(); };
  wheel(run, -2);
  run.frames(2);
  EXPECT_EQ(scroll(), 140);
  wheel(run, 5);
  run.frames(2);
  EXPECT_EQ(scroll(), 0) << "never above the first row";
  // A finger drags the list up, and it glides on a little after letting go.
  run.press_down(300, 450);
  run.frames(2);
  for (int y = 440; y >= 250; y -= 10) {
    run.move_to(300, y);
    run.frames(1);
  }
  run.release();
  run.frames(1);
  const double dragged = scroll();
  EXPECT_GE(dragged, 190);
  run.frames(60);
  EXPECT_GT(scroll(), dragged);
  EXPECT_EQ(run.state_at("entities.gallery_control.0.selected"), 0) << "a drag selects nothing";
  // Keys: down moves the selection a row and brings it into view; page down a window further.
  for (int i = 0; i < 6; ++i) {
    key_press(run, key::down);
    run.frames(1);
  }
  EXPECT_EQ(run.state_at("entities.gallery_control.0.selected"), 12);
  key_press(run, key::page_down);
  run.frames(1);
  key_press(run, key::page_down);
  run.frames(1);
  EXPECT_LE(scroll(), most);
  // A tap selects the card under the finger.
  wheel(run, 100);
  run.frames(2);
  run.tap(500, 200);
  run.frames(2);
  EXPECT_EQ(run.state_at("entities.gallery_control.0.selected"), 1);
}

TEST(gallery, no_print_system_or_a_refusing_printer_saves_the_page_beside_the_pictures) {
  test::temp_dir d;
  desktop desk(d.path());
  ::setenv("PATH", desk.bin.c_str(), 1);  // no lp anywhere
  auto setup = gallery_setup(d.path() / "data");
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  ASSERT_NO_FATAL_FAILURE(open_gallery(run));
  const std::string day = local_day(file_written_at(d.path() / "data" / "saves" / "fox.map"));

  press(run, "Print");
  const fs::path saved = desk.exports() / ("fox-" + day + ".pdf");
  EXPECT_EQ(message(run), "No printing system found (CUPS' lp is not installed). The page is saved as " +
                              saved.string());
  EXPECT_EQ(read_pdf(saved).pages, 1);

  desk.program("lp", "echo 'lp: Error - No default destination.' >&2\nexit 1\n");
  press(run, "Print");
  ASSERT_GE(wait_for_print(run, 600), 0);
  const fs::path second = desk.exports() / ("fox-" + day + "-2.pdf");
  EXPECT_EQ(message(run), "The printer did not take the page (lp: Error - No default destination.). "
                          "The page is saved as " + second.string());
  EXPECT_TRUE(run.state_at("entities.gallery_control.0.message_is_error").get<bool>());
  EXPECT_EQ(files_in(desk.exports()), (std::vector<std::string>{"fox-" + day + "-2.pdf",
                                                                "fox-" + day + ".pdf"}));
  EXPECT_EQ(files_in(d.path() / "data" / "print"), std::vector<std::string>{});
}

TEST(gallery, a_hanging_printer_is_stopped_at_its_time_limit_and_the_game_runs_on) {
  test::temp_dir d;
  desktop desk(d.path());
  const fs::path pid_file = d.path() / "lp.pid";
  desk.program("lp", "echo $$ > \"" + pid_file.string() + "\"\nsleep 60\n");
  auto setup = gallery_setup(d.path() / "data");
  setup.config_file = short_print_limit(d.path());
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  ASSERT_NO_FATAL_FAILURE(open_gallery(run));

  const auto started = std::chrono::steady_clock::now();
  press(run, "Print");
  EXPECT_EQ(message(run), "Printing...");
  int frames = 0;
  while (run.state_at("entities.gallery_control.0.printing") == true &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
    run.frames(1);  // the frames go on while lp hangs
    ++frames;
  }
  EXPECT_GT(frames, 5);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  const std::string day = local_day(file_written_at(d.path() / "data" / "saves" / "fox.map"));
  EXPECT_EQ(message(run), "The printer did not answer in time. The page is saved as " +
                              (desk.exports() / ("fox-" + day + ".pdf")).string());
  const int pid = std::stoi(test::read_file(pid_file));
  EXPECT_FALSE(test::process_running(pid)) << "lp and its children are gone";
  EXPECT_EQ(files_in(d.path() / "data" / "print"), std::vector<std::string>{});
  EXPECT_EQ(run.screen(), "gallery");
}

// Mounts a small tmpfs on `dir` when this process may (root in a container that allows it).
class small_disk {
 public:
  small_disk(const fs::path& dir, const char* options) : dir_(dir) {
    fs::create_directories(dir);
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
  }
  ~small_disk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

TEST(gallery, a_full_disk_leaves_no_half_written_picture_and_says_so) {
  test::temp_dir d;
  desktop desk(d.path());
  auto setup = gallery_setup(d.path() / "data");
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  ASSERT_NO_FATAL_FAILURE(open_gallery(run));

  // A pictures folder with room for a few kilobytes; without the right to mount one, files of
  // this process may not grow past that size instead (the same failing write).
  small_disk disk(desk.home / "Pictures", "size=48k");
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  if (!disk.mounted()) {
    rlimit small = old;
    small.rlim_cur = 48 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  press(run, "Save picture");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  const std::string why = disk.mounted() ? "No space left on device" : "File too large";
  EXPECT_EQ(message(run), "Could not save fox in " + desk.exports().string() + ": " + why + ".");
  EXPECT_TRUE(run.state_at("entities.gallery_control.0.message_is_error").get<bool>());
  EXPECT_EQ(files_in(desk.exports()), std::vector<std::string>{}) << "no temporary file left";
  EXPECT_EQ(run.screen(), "gallery");
}

TEST(gallery, a_pictures_folder_that_cannot_be_written_is_named_on_the_screen) {
  test::temp_dir d;
  desktop desk(d.path());
  // The desktop names its own pictures folder; a file stands where "Pixters" would go.
  desk.program("xdg-user-dir", "echo \"$HOME/Bilder\"\n");
  fs::create_directories(desk.home / "Bilder");
  test::write_file(desk.home / "Bilder" / "Pixters", "not a folder");
  auto setup = gallery_setup(d.path() / "data");
  test::game_harness run(setup);
  ASSERT_TRUE(test::reach_menu(run));
  ASSERT_NO_FATAL_FAILURE(open_gallery(run));

  press(run, "Save all");
  const fs::path folder = desk.home / "Bilder" / "Pixters";
  EXPECT_EQ(message(run).rfind("Could not make the folder " + folder.string() + ": ", 0), 0u)
      << message(run);
  EXPECT_EQ(test::read_file(folder), "not a folder");
  EXPECT_EQ(files_in(desk.home / "Bilder"), std::vector<std::string>{"Pixters"});
  // In German the game's words change; the path stays as the system spells it.
  run.c().gs.current_mod = "de";
  press(run, "Save all");  // the labels were made in English
  EXPECT_EQ(message(run), "Der Ordner " + folder.string() + " konnte nicht angelegt werden: " +
                              std::make_error_code(std::errc::not_a_directory).message() + ".");
  run.c().gs.current_mod = "en";

  // A read-only pictures folder (a read-only disk, or a folder without write rights).
  fs::remove(folder);
  small_disk disk(desk.home / "Bilder", "size=1m");
  if (disk.mounted()) {
    ASSERT_EQ(::mount("tmpfs", (desk.home / "Bilder").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                      "size=1m"),
              0);
  } else {
    fs::permissions(desk.home / "Bilder", fs::perms::owner_read | fs::perms::owner_exec);
  }
  press(run, "Save all");
  if (::geteuid() == 0 && !disk.mounted()) GTEST_SKIP() << "root writes anywhere without a read-only disk";
  EXPECT_EQ(message(run).rfind("Could not make the folder " + folder.string() + ": ", 0), 0u)
      << message(run);
  EXPECT_EQ(files_in(desk.home / "Bilder"), std::vector<std::string>{});
  EXPECT_EQ(run.screen(), "gallery");
}

}  // namespace
}  // namespace px
