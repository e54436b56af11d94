#pragma once
// The gallery's files outside the game: pictures saved as PNG into the desktop's pictures
// folder under "Pixters/", one-page PDFs, and printing them with CUPS' lp. Nothing is ever
// replaced, and a failure leaves no half-written file.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/save_area.hpp"
#include "game/gallery/gallery_source.hpp"
#include "runtime/platform/child_process.hpp"

namespace px {

// "<pictures folder>/Pixters"; empty when there is no pictures folder.
std::filesystem::path exports_folder();

// "fox-2027-01-02": the picture's name and the day it was coloured (today when unknown).
std::string export_stem(const gallery_picture& p);

struct file_outcome {
  bool ok = false;
  std::filesystem::path file;  // the file written
  std::string message;         // for the screen: what was done, or what went wrong
};

// The picture at full resolution as "<stem>.png" (or "<stem>-2.png" ...) in `folder`, which is
// made when missing.
file_outcome export_picture(game_context& c, const gallery_picture& p,
                            const std::filesystem::path& folder);
// Every picture; stops at the first failure (the files already written stay, each whole).
file_outcome export_all(game_context& c, const std::vector<gallery_picture>& pictures,
                        const std::filesystem::path& folder);

// The one-page PDF of a picture (blank: its colouring page) on the locale's paper.
bool make_print_page(game_context& c, const gallery_picture& p, bool blank, std::string& pdf,
                     std::string& error);

// One page on its way to the default printer: the PDF is written to the save area's "print/"
// folder and handed to `lp` (an argument list, no shell). When there is no lp, no printer, or
// lp fails or takes longer than its time limit, the PDF is saved beside the exports instead and
// the message says where. The spooled copy is always removed.
class print_job {
 public:
  print_job() = default;
  ~print_job();
  print_job(const print_job&) = delete;
  print_job& operator=(const print_job&) = delete;

  // False (with message()) when the page could not even be prepared.
  bool start(game_context& c, std::string pdf, const std::string& stem, const std::string& title,
             std::chrono::milliseconds limit);
  // Polls lp; true once the job has ended (message() says how).
  bool finished();
  bool running() const { return running_; }
  bool printed() const { return printed_; }
  const std::string& message() const { return message_; }
  const std::filesystem::path& saved_file() const { return saved_; }

 private:
  void end(const std::string& why);
  void remove_spool();

  child_process lp_;
  save_area spool_area_;  // where the spooled copy was written, to remove it
  std::string pdf_, stem_;
  std::filesystem::path spool_, saved_;
  std::string message_;
  std::string lang_;  // the language the messages are in
  bool running_ = false, printed_ = false;
};

}  // namespace px
