#pragma once
// The list of language packs a pack server offers ("index.json"):
//   {"packs": [{"code": "de", "archive": "de.tar.gz", "size": 12345, "sha256": "<64 hex>"}]}
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px {

struct pack_entry {
  std::string code;
  std::string archive;  // a plain file name beside index.json
  std::uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex characters
};

// A language code as used for folder names: 2 to 16 of [a-z0-9_-], starting with a letter.
bool valid_pack_code(std::string_view code);

// Entries that are not well formed are skipped with a log line; a later duplicate of a code
// is skipped too. False (with a reason) only when the text is no index at all.
bool parse_pack_index(std::string_view text, std::vector<pack_entry>& out, std::string& error);

}  // namespace px
