#pragma once
// Opens a web or store address in the system's browser or store, or one of the game's own
// pages. Only http, https, the store schemes of config.json and file: addresses of pages inside
// the game's own folder pass; the address goes to xdg-open as one argument, never through a
// shell.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace px {

// Empty when the address may be opened, else the reason it may not. A file: address passes
// only as file:///PATH naming an existing .html file under pages_root (absolute, no "..");
// an empty root refuses every file: address.
std::string address_refusal(const std::string& address,
                            const std::vector<std::string>& store_schemes,
                            const std::string& pages_root = "");

class address_opener {
 public:
  // Starts the viewer for a checked address; false when it could not be started.
  using launcher = std::function<bool(const std::string& address)>;

  address_opener(std::vector<std::string> store_schemes, launcher launch,
                 std::string pages_root = "");
  ~address_opener();
  address_opener(const address_opener&) = delete;
  address_opener& operator=(const address_opener&) = delete;

  // Checks, logs and opens. False when refused or when the viewer did not start.
  bool open(const std::string& address);
  // Opens a folder of the game's own (made first if missing) in the desktop's file manager as
  // a file:// address. Only an absolute path that is a folder passes.
  bool open_folder(const std::string& folder);
  // Collects viewers that have exited (called once per frame).
  void reap();

  // The latest addresses opened (or handed to the viewer), oldest first.
  const std::vector<std::string>& opened() const { return opened_; }

  // Opens addresses with xdg-open (started by posix_spawnp, reaped by reap()).
  void use_system_viewer();

 private:
  std::vector<std::string> store_schemes_;
  launcher launch_;
  std::string pages_root_;
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
};

}  // namespace px
