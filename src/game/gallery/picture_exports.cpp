/*
 * Renders gallery pictures to PNG files or a one-page PDF and sends such a page to the printer
 * through lp. Both exports and failed prints end in save_new(), which makes the folder and writes
 * under a free name. A print job runs beside the game: start() spools the PDF and launches lp, and
 * finished() must then be polled until it returns true. Whenever lp does not do the job, end()
 * saves the page from memory instead. Failures come back as messages ready for the screen, in the
 * current language, while more detail goes to the log.
 */
#include "game/gallery/picture_exports.hpp"

#include <system_error>

#include "game/core/game_context.hpp"
#include "game/lang/loc_table.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/gfx/pdf_page.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "runtime/platform/user_folders.hpp"

namespace px {
namespace fs = std::filesystem;

namespace {
// The system's own words at the end of a write error ("No space left on device").
std::string cause(const std::string& error) {
  // The last ": " is taken, since the text before it may hold others; without one the whole error
  // is returned.
  const auto colon = error.rfind(": ");
  return colon == std::string::npos ? error : error.substr(colon + 2);
}

bool make_folder(std::string_view lang, const fs::path& folder, std::string& message) {
  if (folder.empty()) {
    message = loc_gallery_text(lang, "gallery_no_home");
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The second test catches something other than a folder standing at the path when no error was
  // reported; it has its own message, as ec then has no words to show.
  if (ec || !fs::is_directory(folder)) {
    message = ec ? loc_gallery_text(lang, "gallery_no_folder", {folder.string(), ec.message()})
                 : loc_gallery_text(lang, "gallery_folder_blocked", {folder.string()});
    return false;
  }
  return true;
}

// Saves bytes under the first free name and says so. `what` is the picture's name; empty for
// a print page.
file_outcome save_new(std::string_view lang, const fs::path& folder, const std::string& stem,
                      const std::string& ext, std::string_view bytes, const std::string& what) {
  file_outcome o;
  if (!make_folder(lang, folder, o.message)) return o;
  std::string error;
  if (!atomic_write_new(folder, stem, ext, bytes, o.file, error)) {
    // `file` names only what was really written, so a name that was tried and failed is cleared.
    o.file.clear();
    o.message = what.empty()
                    ? loc_gallery_text(lang, "gallery_page_not_saved", {folder.string(), cause(error)})
                    : loc_gallery_text(lang, "gallery_not_saved", {what, folder.string(), cause(error)});
    log_line("gallery: " + error);
    return o;
  }
  o.ok = true;
  o.message = loc_gallery_text(lang, "gallery_saved_as", {o.file.string()});
  return o;
}
}  // namespace

fs::path exports_folder() {
  const fs::path pictures = pictures_folder();
  // Joining to an empty path would give the relative folder "Pixters" in the working folder;
  // staying empty lets make_folder() report the missing home instead.
  return pictures.empty() ? fs::path() : pictures / "Pixters";
}

std::string export_stem(const gallery_picture& p) {
  return p.name + "-" + local_day(p.coloured_at > 0 ? p.coloured_at : now_seconds());
}

file_outcome export_picture(game_context& c, const gallery_picture& p, const fs::path& folder) {
  file_outcome o;
  gfx::rgba_image image;
  std::string error;
  // Rendering and encoding come before save_new(), so a picture that cannot be drawn leaves no
  // folder or file behind.
  if (!p.render || !p.render(c, false, 1, image, error)) {
    o.message = loc_gallery_text(c.gs.current_mod, "gallery_not_drawn", {p.name, error});
    return o;
  }
  std::vector<std::uint8_t> png;
  if (!gfx::encode_png(image, png, error)) {
    o.message = loc_gallery_text(c.gs.current_mod, "gallery_not_drawn", {p.name, error});
    return o;
  }
  o = save_new(c.gs.current_mod, folder, export_stem(p), ".png",
               {reinterpret_cast<const char*>(png.data()), png.size()}, p.name);
  if (o.ok) log_line("gallery: exported " + o.file.string());
  return o;
}

file_outcome export_all(game_context& c, const std::vector<gallery_picture>& pictures,
                        const fs::path& folder) {
  file_outcome last;
  int saved = 0;
  for (const auto& p : pictures) {
    last = export_picture(c, p, folder);
    if (!last.ok) {
      // The failure message of the picture is kept and the number already saved is added, so the
      // user knows that the earlier files exist.
      if (saved > 0)
        last.message +=
            " " + loc_gallery_text(c.gs.current_mod, "gallery_saved_before", {std::to_string(saved)});
      return last;
    }
    ++saved;
  }
  // An empty list never enters the loop and still counts as a success, with its own message.
  last.ok = true;
  last.message = saved == 0 ? loc_gallery_text(c.gs.current_mod, "gallery_no_pictures")
                            : loc_gallery_text(c.gs.current_mod, "gallery_saved_all",
                                               {std::to_string(saved), folder.string()});
  return last;
}

bool make_print_page(game_context& c, const gallery_picture& p, bool blank, std::string& pdf,
                     std::string& error) {
  gfx::rgba_image image;
  if (!p.render || !p.render(c, blank, 1, image, error)) return false;
  const paper_size paper = locale_paper();
  gfx::pdf_sheet sheet;
  sheet.width = paper.width;
  sheet.height = paper.height;
  sheet.title = "Pixters: " + p.name + (blank ? " (colouring page)" : "");
  return gfx::pdf_page(image, sheet, pdf, error);
}

print_job::~print_job() {
  // lp may still be reading the spooled file, so it is stopped before the file is removed.
  lp_.kill_now();
  remove_spool();
}

void print_job::remove_spool() {
  // Clearing the path afterwards lets end(), finished() and the destructor all call this without
  // removing twice.
  if (spool_.empty()) return;
  spool_area_.remove(spool_);
  spool_.clear();
}

bool print_job::start(game_context& c, std::string pdf, const std::string& stem,
                      const std::string& title, std::chrono::milliseconds limit) {
  // Nothing is touched before this check, so a refused second start leaves the running job and its
  // message as they were.
  if (running_) return false;
  // The page stays in memory for the whole job, because end() removes the spooled file before it
  // saves the page elsewhere.
  pdf_ = std::move(pdf);
  stem_ = stem;
  saved_.clear();
  printed_ = false;
  message_.clear();
  // finished() gets no game context, so the language and, below, the save area are kept in the
  // job.
  lang_ = c.gs.current_mod;
  // Without a save area nothing is spooled (nor written to the working folder): the page goes
  // beside the pictures at once.
  if (!c.saves().usable()) {
    running_ = true;
    end(loc_gallery_text(lang_, "gallery_no_save_area"));
    return true;
  }
  spool_area_ = c.saves().files_only();
  const fs::path spool = spool_area_.paths().print_spool(stem);
  std::string error;
  if (!spool_area_.write(spool, pdf_, error)) {
    message_ = loc_gallery_text(lang_, "gallery_page_failed", {cause(error)});
    log_line("gallery: print spool not written: " + error);
    return false;
  }
  spool_ = spool;
  running_ = true;
  message_ = loc_gallery_text(lang_, "gallery_printing");
  // "--" ends lp's options, so the path cannot be taken for one. If lp does not start, end() has
  // already saved the page and set the message, and start() still returns true.
  if (!lp_.start({"lp", "-t", title, "--", spool_.string()}, limit)) {
    end(lp_.result() == child_process::outcome::not_found
            ? loc_gallery_text(lang_, "gallery_no_lp")
            : loc_gallery_text(lang_, "gallery_print_failed", {lp_.describe()}));
  }
  return true;
}

bool print_job::finished() {
  if (!running_) return true;
  // While lp runs this returns at once, so polling it every step does not hold up the game.
  if (!lp_.finished()) return false;
  const auto result = lp_.result();
  if (result == child_process::outcome::exited && lp_.exit_code() == 0) {
    running_ = false;
    printed_ = true;
    remove_spool();
    // Only the first line of lp's answer is shown; without a line break find() gives npos and
    // substr() takes it all.
    std::string answer = lp_.output().substr(0, lp_.output().find('\n'));
    message_ = loc_gallery_text(lang_, "gallery_sent",
                                {answer.empty() ? std::string() : " (" + answer + ")"});
    log_line("gallery: printed " + stem_ + ": " + answer);
    return true;
  }
  if (result == child_process::outcome::timed_out) {
    end(loc_gallery_text(lang_, "gallery_timeout"));
  } else if (result == child_process::outcome::exited) {
    std::string why = lp_.errors().substr(0, lp_.errors().find('\n'));
    // A long complaint is cut to 160 bytes to leave room for where the page was saved.
    if (why.size() > 160) why.resize(160);
    end(loc_gallery_text(lang_, "gallery_refused", {why.empty() ? std::string() : " (" + why + ")"}));
  } else {
    end(loc_gallery_text(lang_, "gallery_print_failed", {lp_.describe()}));
  }
  return true;
}

void print_job::end(const std::string& why) {
  // printed_ stays false here, which is how callers tell a page saved as a file from a printed
  // one.
  running_ = false;
  remove_spool();
  log_line("gallery: print of " + stem_ + ": " + why);
  const auto saved = save_new(lang_, exports_folder(), stem_, ".pdf", pdf_, "");
  if (saved.ok) {
    saved_ = saved.file;
    message_ = why + " " + loc_gallery_text(lang_, "gallery_page_saved_as", {saved.file.string()});
  } else {
    // When saving fails too, the message gives both reasons, first for the print and then for the
    // file.
    message_ = why + " " + saved.message;
  }
}

}  // namespace px
