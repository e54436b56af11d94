#pragma once
// Reads a file:// or http(s):// address in chunks, with a size cap and a cancel flag.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "runtime/platform/curl_global.hpp"

namespace px {

enum class fetch_result { ok, failed, cancelled };

struct fetch_options {
  std::uint64_t max_bytes = 0;  // more than this is an error; always applies (0: nothing)
  long total_timeout_ms = 0;    // 0: none (a stalled transfer still ends, see fetch.cpp)
  const std::atomic<bool>* cancel = nullptr;
};

// Receives each chunk; returning false stops the transfer as failed.
using chunk_sink = std::function<bool(const char* data, std::size_t size)>;

fetch_result fetch_url(const std::string& url, const fetch_options& opts, const chunk_sink& sink,
                       std::string& error);

// The whole body as a text (index files).
fetch_result fetch_text(const std::string& url, const fetch_options& opts, std::string& out,
                        std::string& error);

// file:///a%20b/ -> "/a b/"; none for anything but an absolute local file address.
std::optional<std::filesystem::path> file_url_path(const std::string& url);
// The file:// address of an absolute folder, with a trailing slash.
std::string file_url_of_dir(const std::filesystem::path& dir);
// The file:// address of a file (every byte but [A-Za-z0-9/._~-] percent-encoded).
std::string file_url_of_file(const std::filesystem::path& file);

}  // namespace px
