#pragma once
// The one way the game replaces a file: a temporary file in the same folder, written, flushed
// to the disk, renamed over the target, then the folder flushed so the rename itself survives a
// power cut. A game killed at any moment leaves the old file or the new one, never a mix.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace px {

class atomic_file {
 public:
  atomic_file() = default;
  ~atomic_file();  // an uncommitted file is abandoned: the target stays as it was
  atomic_file(const atomic_file&) = delete;
  atomic_file& operator=(const atomic_file&) = delete;

  // A fresh temporary file beside `target`; the folder is made first unless told not to.
  enum class folder { create, must_exist };
  bool open(const std::filesystem::path& target, std::string& error, folder how = folder::create);
  bool is_open() const { return fd_ >= 0; }
  // Appends bytes; false (with error()) on a short write.
  bool write(const void* data, std::size_t size);
  bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  // Overwrites bytes already written (headers whose sizes are known only at the end).
  bool write_at(std::uint64_t offset, const void* data, std::size_t size);
  // Makes the new contents the target's. False leaves the target untouched.
  bool commit(std::string& error);
  // The same for a name that must not exist yet: an existing target is never replaced (false,
  // with target_taken() true, and the temporary file kept for another name).
  bool commit_new(const std::filesystem::path& target, std::string& error);
  bool target_taken() const { return taken_; }
  // Drops the temporary file.
  void abandon();

  const std::string& error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  bool fail(const std::string& what);

  int fd_ = -1;
  bool synced_ = false;  // flushed once: trying the next free name needs no second flush
  bool taken_ = false;
  std::filesystem::path target_, temp_;
  std::string error_;
};

// Replaces `target` with `bytes` through an atomic_file.
bool atomic_write(const std::filesystem::path& target, std::string_view bytes, std::string& error,
                  atomic_file::folder how = atomic_file::folder::create);

// Writes `bytes` as a new file in `folder` named `stem` + `extension`, or `stem`-2 +
// `extension` and so on when that name is taken: nothing that is there is ever replaced, and
// nothing half-written is left on failure. The folder must exist. `written` gets the name.
bool atomic_write_new(const std::filesystem::path& folder, const std::string& stem,
                      const std::string& extension, std::string_view bytes,
                      std::filesystem::path& written, std::string& error);

// Flushes a folder's entries (after renames of whole folders).
void sync_folder(const std::filesystem::path& dir);

// Temporary files that writers killed before their rename left beside `target` (every open
// removes them itself; a temporary file a live writer holds is left alone).
void remove_stale_temps(const std::filesystem::path& target);

}  // namespace px
