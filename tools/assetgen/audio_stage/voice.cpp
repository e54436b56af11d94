#include "audio_stage/voice.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "audio_stage/ogg_encode.hpp"

extern char** environ;

namespace assetgen {
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// espeak-ng writes a plain 16-bit mono PCM WAV.
bool read_wav(const fs::path& p, synth::buffer& out, int& rate, std::string& error) {
  auto bytes = read_all(p);
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  };
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  std::size_t pos = 12;
  int channels = 1, bits = 16;
  rate = 22050;
  while (pos + 8 <= bytes.size()) {
    std::uint32_t size = u32(pos + 4);
    if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && pos + 24 <= bytes.size()) {
      channels = bytes[pos + 10];
      rate = static_cast<int>(u32(pos + 12));
      bits = bytes[pos + 22];
    } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
      if (channels != 1 || bits != 16) {
        error = "unexpected WAV layout";
        return false;
      }
      // espeak leaves the data size unset when writing; take what is there.
      std::size_t end = std::min<std::size_t>(bytes.size(), pos + 8 + (size ? size : bytes.size()));
      out = synth::buffer{};
      for (std::size_t i = pos + 8; i + 1 < end; i += 2) {
        auto v = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
        out.samples.push_back(static_cast<float>(v) / 32768.0f);
      }
      return true;
    }
    pos += 8 + size + (size & 1);
  }
  error = "WAV without data";
  return false;
}

int run_process(std::vector<std::string> args, std::vector<std::string> env) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;  // no status means no proof the file is complete
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The voice must depend on espeak-ng and its system data only. espeak-ng 1.51 connects to a
// sound server even when it only writes a file, and where no process has done so before (a fresh
// machine) libpulse first names a runtime folder with rand(): the generator whose numbers also
// make the voice's breath noise, so that first line came out different. A server address that
// cannot exist keeps libpulse from doing anything, and a HOME of our own keeps the user's
// espeak-ng-data and sound settings out.
std::vector<std::string> speech_environment(const fs::path& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    if (!entry.starts_with("HOME=") && !entry.starts_with("PULSE_SERVER=")) env.emplace_back(entry);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("PULSE_SERVER=unix:" + (home / "no-sound-server").string());
  return env;
}

}  // namespace

bool load_voice_table(const fs::path& file, voice_table& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("voices") || !j.contains("lines")) {
    error = file.string() + ": not a voice table";
    return false;
  }
  for (auto& [code, voice] : j["voices"].items()) out.voices[code] = voice.get<std::string>();
  for (auto& [line, texts] : j["lines"].items()) {
    for (auto& [code, text] : texts.items()) out.lines[line][code] = text.get<std::string>();
  }
  return true;
}

std::string spoken_text(const std::string& text) {
  auto bar = text.find('|');
  return bar == std::string::npos ? text : text.substr(bar + 1);
}

bool speak_to_ogg(const std::string& voice, const std::string& text, const fs::path& out,
                  const fs::path& scratch, std::string& error) {
  fs::path wav = scratch;
  wav += ".wav";
  // A warm, unhurried narrator: female variant, slightly raised pitch, slow rate.
  int rc = run_process({"espeak-ng", "-v", voice + "+f3", "-s", "135", "-p", "58", "-g", "3", "-w",
                        wav.string(), "--", spoken_text(text)},
                       speech_environment(scratch.parent_path()));
  if (rc != 0) {
    error = "espeak-ng failed for voice " + voice;
    return false;
  }
  synth::buffer b;
  int rate = 22050;
  bool ok = read_wav(wav, b, rate, error);
  std::error_code ec;
  fs::remove(wav, ec);
  if (!ok) return false;
  synth::edge_fades(b, 0.003, 0.02);
  synth::normalize(b, -2.0);
  std::vector<std::uint8_t> ogg;
  if (!encode_ogg(b, rate, ogg, 0.3f)) {
    error = "vorbis encoding failed";
    return false;
  }
  if (!write_bytes_atomic(out, ogg)) {
    error = "cannot write " + out.string();
    return false;
  }
  return true;
}

bool write_pack(const fs::path& archive_path,
                const std::vector<std::pair<std::string, fs::path>>& entries_in,
                std::string& error) {
  auto entries = entries_in;
  std::sort(entries.begin(), entries.end());
  fs::path tmp = archive_path;
  tmp += ".tmp";
  struct archive* a = archive_write_new();
  archive_write_set_format_ustar(a);
  archive_write_add_filter_gzip(a);
  // No timestamp or name in the gzip header, so the bytes repeat.
  archive_write_set_filter_option(a, "gzip", "timestamp", nullptr);
  archive_write_set_bytes_in_last_block(a, 1);
  if (archive_write_open_filename(a, tmp.c_str()) != ARCHIVE_OK) {
    error = archive_error_string(a) ? archive_error_string(a) : "cannot open archive";
    archive_write_free(a);
    return false;
  }
  bool ok = true;
  for (const auto& [name, file] : entries) {
    auto data = read_all(file);
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_mtime(e, 0, 0);
    archive_entry_set_uid(e, 0);
    archive_entry_set_gid(e, 0);
    if (archive_write_header(a, e) != ARCHIVE_OK ||
        archive_write_data(a, data.data(), data.size()) != static_cast<la_ssize_t>(data.size())) {
      error = archive_error_string(a) ? archive_error_string(a) : "archive write failed";
      ok = false;
    }
    archive_entry_free(e);
    if (!ok) break;
  }
  if (archive_write_close(a) != ARCHIVE_OK) ok = false;
  archive_write_free(a);
  std::error_code ec;
  if (ok) fs::rename(tmp, archive_path, ec);
  if (!ok || ec) {
    fs::remove(tmp, ec);
    if (error.empty()) error = "cannot finish " + archive_path.string();
    return false;
  }
  return true;
}

std::string sha256_hex(const fs::path& file) {
  auto data = read_all(file);
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, data.data(), data.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

}  // namespace assetgen
