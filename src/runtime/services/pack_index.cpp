/*
 * Turns the text of a pack index into checked entries. The text must parse as a map with a "packs"
 * list, or the whole index is refused; after that each entry is judged alone, and a bad one is
 * skipped without losing the rest. Order is kept, and the first entry for a code wins. The checks
 * matter later, when codes become folder names, archive names are appended to an address and
 * hashes are compared as text.
 */
#include "runtime/services/pack_index.hpp"

#include <nlohmann/json.hpp>

#include "runtime/entity/log.hpp"
#include "runtime/platform/json_depth.hpp"

namespace px {

bool valid_pack_code(std::string_view code) {
  if (code.size() < 2 || code.size() > 16) return false;
  if (!(code[0] >= 'a' && code[0] <= 'z')) return false;
  for (char c : code) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

namespace {
// With no slash allowed and no leading dot, the name cannot be "..", a hidden file or a path into
// another folder.
bool plain_file_name(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Upper case is refused because the computed digest is written in lower case and compared
// character by character.
bool hex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
}  // namespace

bool parse_pack_index(std::string_view text, std::vector<pack_entry>& out, std::string& error) {
  out.clear();
  if (!json_depth_within(text)) {
    error = "pack index is nested too deeply";
    return false;
  }
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "pack index is not a JSON map";
    return false;
  }
  auto packs = j.find("packs");
  if (packs == j.end() || !packs->is_array()) {
    error = "pack index has no \"packs\" list";
    return false;
  }
  for (const auto& p : *packs) {
    if (!p.is_object()) continue;
    pack_entry e;
    // A missing key or a value of another type gives an empty text, which the checks below refuse.
    auto text_of = [&](const char* key) {
      auto it = p.find(key);
      return it != p.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    e.code = text_of("code");
    e.archive = text_of("archive");
    e.sha256 = text_of("sha256");
    auto size = p.find("size");
    // An archive of no bytes is no archive; a zero would also read as "no limit" downstream.
    bool size_ok = size != p.end() && size->is_number_unsigned() && size->get<std::uint64_t>() > 0;
    if (size_ok) e.size = size->get<std::uint64_t>();
    if (!valid_pack_code(e.code) || !plain_file_name(e.archive) || !hex64(e.sha256) || !size_ok) {
      log_line("pack index: skipping a malformed entry");
      continue;
    }
    bool seen = false;
    for (const auto& o : out) seen = seen || o.code == e.code;
    if (seen) {
      log_line("pack index: skipping a second entry for " + e.code);
      continue;
    }
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace px
