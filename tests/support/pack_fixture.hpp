/*
 * Builds archives in memory, describes them in an index, and writes both to disk.
 * write_pack_tree() makes each archive with make_tar_gz() and passes the same bytes to index_of(),
 * so the sizes and hashes match the files. The parts can also be used alone, for instance to pair
 * an index with other bytes.
 */
#pragma once
// Language packs built by tests: ustar + gzip archives made with libarchive, their SHA-256,
// index.json texts, and a whole pack tree in an asset folder (as the asset tool makes it).
#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "test_support.hpp"

namespace px::test {

// The type decides what link means: with AE_IFREG a non-empty link makes a hard link, with
// AE_IFLNK it is the symlink's target.
struct tar_entry {
  tar_entry(std::string n, std::string d = "", mode_t t = AE_IFREG, std::string l = "")
      : name(std::move(n)), data(std::move(d)), type(t), link(std::move(l)) {}
  std::string name;
  std::string data;
  mode_t type;
  std::string link;  // symlink target or hard-link source
};

// gzip false: a plain tar, which packs must not be.
inline std::string make_tar_gz(const std::vector<tar_entry>& entries, bool gzip = true) {
  std::string out;
  archive* a = archive_write_new();
  if (gzip) archive_write_add_filter_gzip(a);
  archive_write_set_format_ustar(a);
  // libarchive hands over its output piece by piece, and each piece is appended to out through the
  // user pointer. Returning n reports the whole piece as taken.
  archive_write_open(
      a, &out, nullptr,
      [](archive*, void* user, const void* buf, size_t n) -> la_ssize_t {
        static_cast<std::string*>(user)->append(static_cast<const char*>(buf), n);
        return static_cast<la_ssize_t>(n);
      },
      nullptr);
  for (const auto& e : entries) {
    archive_entry* ae = archive_entry_new();
    archive_entry_set_pathname(ae, e.name.c_str());
    // A fixed time keeps the clock out of the entry headers.
    archive_entry_set_mtime(ae, 0, 0);
    if (!e.link.empty() && e.type == AE_IFREG) {
      archive_entry_set_hardlink(ae, e.link.c_str());
      archive_entry_set_filetype(ae, AE_IFREG);
    } else {
      archive_entry_set_filetype(ae, e.type);
      if (e.type == AE_IFLNK) archive_entry_set_symlink(ae, e.link.c_str());
    }
    archive_entry_set_perm(ae, e.type == AE_IFDIR ? 0755 : 0644);
    // Only plain files carry bytes; data given for a folder or link is ignored. The size has to be
    // known before the header is written, since tar puts it ahead of the content.
    bool has_data = e.type == AE_IFREG && e.link.empty();
    archive_entry_set_size(ae, has_data ? static_cast<la_int64_t>(e.data.size()) : 0);
    archive_write_header(a, ae);
    if (has_data) archive_write_data(a, e.data.data(), e.data.size());
    archive_entry_free(ae);
  }
  // Closing writes the end of the archive and what the gzip filter still holds, so out is complete
  // only after this.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

inline std::string sha256_hex(const std::string& data) {
  unsigned char d[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(d, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  static const char* digits = "0123456789abcdef";
  std::string s;
  // Two digits per byte, high half first: 0xAF gives "af", and the whole hash 64 characters.
  for (unsigned char c : d) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

inline std::string index_of(const std::vector<std::pair<std::string, std::string>>& packs) {
  // Made an array at once, so that no packs gives [] and not null. Size and hash are those of the
  // compressed archive, not of the files in it.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [code, archive] : packs) {
    list.push_back({{"code", code},
                    {"archive", code + ".tar.gz"},
                    {"size", archive.size()},
                    {"sha256", sha256_hex(archive)}});
  }
  return nlohmann::json{{"packs", list}}.dump();
}

// <assets>/packs/index.json and <assets>/packs/<code>.tar.gz, packs in the given order, each
// holding "<code>/<line>.ogg" files.
inline void write_pack_tree(
    const std::filesystem::path& assets,
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>>& packs) {
  std::vector<std::pair<std::string, std::string>> archives;
  for (const auto& [code, lines] : packs) {
    // The folder's own entry comes first, its name ending in a slash; the files follow in the
    // map's sorted order.
    std::vector<tar_entry> entries = {{code + "/", "", AE_IFDIR}};
    for (const auto& [line, data] : lines) entries.push_back({code + "/" + line + ".ogg", data});
    archives.emplace_back(code, make_tar_gz(entries));
    write_file(assets / "packs" / (code + ".tar.gz"), archives.back().second);
  }
  write_file(assets / "packs" / "index.json", index_of(archives));
}

}  // namespace px::test
