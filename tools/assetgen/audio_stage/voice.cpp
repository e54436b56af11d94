/*
 * Turns lines of text into Ogg Vorbis files by running a speech synthesiser as a child process,
 * and also packs files into a repeatable tar.gz and hashes them. In speak_to_ogg a line goes from
 * text to a scratch WAV, to float samples, to encoded bytes, to an atomic write. Festival renders
 * the whole batch before the first line is finished; espeak-ng renders each line just before
 * finishing it. The steps find each other's files by adding .txt or .wav to the line's scratch
 * stem, so stems must differ within a batch. A failure stops the run with a message in `error`,
 * and lines already written stay.
 */
#include "audio_stage/voice.hpp"

#include "runtime/platform/atomic_file.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "audio_stage/loudness.hpp"
#include "audio_stage/ogg_encode.hpp"

extern char** environ;

namespace assetgen {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty; read_wav catches that with its size check.
std::vector<std::uint8_t> read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// espeak-ng writes a plain 16-bit mono PCM WAV.
bool read_wav(const fs::path& p, synth::buffer& out, int& rate, std::string& error) {
  auto bytes = read_all(p);
  // Little-endian read without a bounds check: the caller makes sure that four bytes follow `at`.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  };
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  // Skips "RIFF", the total size and the form name; the chunks start at byte 12.
  std::size_t pos = 12;
  int channels = 1, bits = 16;
  rate = 22050;
  while (pos + 8 <= bytes.size()) {
    std::uint32_t size = u32(pos + 4);
    // A chunk's body starts at pos + 8, so the channel count is at pos + 10, the sample rate at
    // pos + 12 and the bit depth at pos + 22. The length test covers all three fields.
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
      // A trailing odd byte is dropped, as a sample needs two.
      for (std::size_t i = pos + 8; i + 1 < end; i += 2) {
        auto v = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
        out.samples.push_back(static_cast<float>(v) / 32768.0f);
      }
      return true;
    }
    // Chunks are padded to an even length: one of 5 bytes moves pos by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  error = "WAV without data";
  return false;
}

// Runs a program found through PATH and returns its exit code, or -1 if it could not start or was
// ended by a signal. `args` needs at least the program name, and `env` is the child's whole
// environment. Both are taken by value because posix_spawnp wants mutable char pointers; these
// point into the strings, which must not change until the spawn is done.
int run_process(std::vector<std::string> args, std::vector<std::string> env) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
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
    // The inherited entries are dropped, not just followed by new ones: with a name listed twice,
    // it would depend on the reader which one counts.
    if (!entry.starts_with("HOME=") && !entry.starts_with("PULSE_SERVER=")) env.emplace_back(entry);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("PULSE_SERVER=unix:" + (home / "no-sound-server").string());
  return env;
}

// The Festival voice name goes into a Scheme expression, so it may only be a plain name.
bool plain_name(const std::string& s) {
  // An empty name fails too, and so do capitals, spaces, hyphens and brackets;
  // cmu_us_slt_arctic_hts passes.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Each value is an argument of its own, so the text needs no quoting, and "--" ends the options so
// that a line starting with a hyphen is still spoken.
bool speak_espeak(const voice_choice& v, const std::string& text, const fs::path& wav,
                  const fs::path& home, std::string& error) {
  int rc = run_process({"espeak-ng", "-v", v.voice, "-s", std::to_string(v.wpm), "-p",
                        std::to_string(v.pitch), "-g", "3", "-w", wav.string(), "--", text},
                       speech_environment(home));
  if (rc != 0) error = "espeak-ng failed for voice " + v.voice;
  return rc == 0;
}

// Speaks a batch of lines in one Festival process (loading the voice costs more than a line).
// The texts go to Festival as files and the names as arguments, so no line reaches the
// Scheme reader; the same text gives the same samples whatever else is in the batch.
const char* const festival_batch_script = R"scm(
(load (path-append datadir "init.scm"))
(set! b_fp nil)
(set! b_total 0)
(set! b_last nil)
(define (b_save utt)
  (if (eq? b_total 0)
      (wave.save.header b_fp (utt.wave utt) 'riff nil (list (list "numsamples" 0))))
  (set! b_total (+ b_total (get_param 'num_samples (wave.info (utt.wave utt)) 0)))
  (wave.save.data.fp (utt.wave utt) b_fp 'riff nil)
  (set! b_last utt))
(define (b_speak pairs)
  (if pairs
      (begin
        (set! b_fp (fopen (car (cdr pairs)) "wb"))
        (set! b_total 0)
        (tts_file (car pairs) nil)
        (fseek b_fp 0 0)
        (wave.save.header b_fp (utt.wave b_last) 'riff nil (list (list "numsamples" b_total)))
        (fclose b_fp)
        (b_speak (cdr (cdr pairs))))))
(eval (list (intern (string-append "voice_" (car argv)))))
(set! hts_engine_params
      (append hts_engine_params (list (list "-r" (parse-number (car (cdr argv)))))))
(set! tts_hooks (list utt.synth b_save))
(b_speak (cdr (cdr argv)))
)scm";

bool write_text(const fs::path& file, const std::string& text, std::string& error) {
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o << text << "\n";
  // The flush brings out write errors that buffering would hide until the stream closes, after the
  // result was returned.
  if (!o.flush()) error = "cannot write " + file.string();
  return static_cast<bool>(o);
}

// Writes the script and one text file per line, runs Festival once, and leaves a .wav beside each
// scratch stem for finish_line. `lines` must not be empty, as the script is named after the first
// one.
bool speak_festival(const voice_choice& v, const std::vector<voice_line>& lines,
                    const fs::path& home, std::string& error) {
  fs::path script = lines.front().scratch;
  script += ".scm";
  char speed[32];
  std::snprintf(speed, sizeof speed, "%.3f", v.speed);
  // The script sees what follows its own path: first the voice, then the speed, then pairs of text
  // file and WAV file.
  std::vector<std::string> args = {"festival", "--script", script.string(), v.voice, speed};
  bool ok = write_text(script, festival_batch_script, error);
  for (const auto& l : lines) {
    fs::path txt = l.scratch, wav = l.scratch;
    txt += ".txt";
    wav += ".wav";
    // After a failure no more texts are written and the first message stays, but the loop still
    // collects the names so that the cleanup covers them.
    ok = ok && write_text(txt, spoken_text(l.text), error);
    args.push_back(txt.string());
    args.push_back(wav.string());
  }
  if (ok && run_process(args, speech_environment(home)) != 0) {
    error = "festival failed for voice " + v.voice;
    ok = false;
  }
  std::error_code ec;
  fs::remove(script, ec);
  // The first five arguments are fixed, so texts sit at 5, 7, 9 and so on, and the WAVs between
  // them are kept. Removal errors are ignored.
  for (std::size_t i = 5; i < args.size(); i += 2) fs::remove(args[i], ec);
  return ok;
}

// Keeps a short breath before the first sound and a short rest after the last, with fades.
void trim_silence(synth::buffer& b, int sample_rate) {
  // -45 dB is about 0.0056 of full scale.
  const float threshold = static_cast<float>(std::pow(10.0, -45.0 / 20.0));
  const auto n = b.samples.size();
  std::size_t first = 0, last = n;
  while (first < n && std::fabs(b.samples[first]) < threshold) ++first;
  while (last > first && std::fabs(b.samples[last - 1]) < threshold) --last;
  // With no sample at the threshold or above, the buffer stays as it is instead of becoming empty.
  if (first >= last) return;
  // Samples are counted as frames here, which holds because read_wav accepts mono files only. At
  // 22050 Hz the lead is about 1323 samples and the tail about 2205.
  const auto lead = static_cast<std::size_t>(0.06 * sample_rate);
  const auto tail = static_cast<std::size_t>(0.10 * sample_rate);
  const std::size_t begin = first > lead ? first - lead : 0;
  const std::size_t end = std::min(n, last + tail);
  b.samples = std::vector<float>(b.samples.begin() + static_cast<std::ptrdiff_t>(begin),
                                 b.samples.begin() + static_cast<std::ptrdiff_t>(end));
  // Half the length is the limit, so that the two 10 ms fades cannot overlap in a very short clip.
  const auto fade = std::min(b.samples.size() / 2, static_cast<std::size_t>(0.01 * sample_rate));
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    b.samples[i] *= g;
    b.samples[b.samples.size() - 1 - i] *= g;
  }
}

// Settings missing from the JSON take defaults. `v` may be partly filled when this returns false,
// so a refused choice must not be used.
bool parse_voice(const nlohmann::json& j, voice_choice& v) {
  if (!j.is_object() || !j.contains("engine") || !j.contains("voice")) return false;
  if (!j["engine"].is_string() || !j["voice"].is_string()) return false;
  const std::string engine = j["engine"];
  v.voice = j["voice"];
  if (engine == "festival") {
    v.kind = voice_choice::engine::festival;
    v.speed = j.value("speed", 1.0);
    return plain_name(v.voice) && v.speed >= 0.5 && v.speed <= 1.5;
  }
  if (engine != "espeak-ng") return false;
  v.wpm = j.value("wpm", v.wpm);
  v.pitch = j.value("pitch", v.pitch);
  // A leading hyphen is refused so that the name cannot look like another option on the command
  // line.
  return !v.voice.starts_with("-") && v.wpm >= 80 && v.wpm <= 450 && v.pitch >= 0 && v.pitch <= 99;
}

}  // namespace

// Holds just the settings that the chosen engine reads: "espeak-ng|de+f3|135|58" or
// "festival|cmu_us_slt_arctic_hts|1.000". The speed is rounded as in speak_festival, so speeds
// that share a key also reach Festival as the same number. A new setting that affects the sound
// has to be added here.
std::string voice_choice::key() const {
  char tail[64];
  if (kind == engine::festival) {
    std::snprintf(tail, sizeof tail, "|%.3f", speed);
    return "festival|" + voice + tail;
  }
  std::snprintf(tail, sizeof tail, "|%d|%d", wpm, pitch);
  return "espeak-ng|" + voice + tail;
}

// Adds to `out` as it reads and does not undo this on failure. `codes` is not filled here.
bool load_voice_table(const fs::path& file, voice_table& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  // With exceptions turned off, a missing file or broken JSON gives a discarded value, which the
  // next check rejects.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("voices") || !j.contains("lines") ||
      !j["voices"].is_object() || !j["lines"].is_object()) {
    error = file.string() + ": not a voice table";
    return false;
  }
  for (auto& [code, voice] : j["voices"].items()) {
    if (!parse_voice(voice, out.voices[code])) {
      error = file.string() + ": voice of \"" + code + "\" is not a usable choice";
      return false;
    }
  }
  for (auto& [line, texts] : j["lines"].items()) {
    for (auto& [code, text] : texts.items()) {
      if (!text.is_string()) {
        error = file.string() + ": " + line + "/" + code + " is not a text";
        return false;
      }
      out.lines[line][code] = text.get<std::string>();
    }
  }
  return true;
}

std::string spoken_text(const std::string& text) {
  // The first bar splits the text: "a|b|c" speaks "b|c", and "a|" speaks nothing.
  auto bar = text.find('|');
  return bar == std::string::npos ? text : text.substr(bar + 1);
}

namespace {

// Levels, trims and encodes one spoken WAV file (removed afterwards).
bool finish_line(const fs::path& wav, const fs::path& out, std::string& error) {
  synth::buffer b;
  int rate = 22050;
  bool ok = read_wav(wav, b, rate, error);
  std::error_code ec;
  // Removed before the result is checked, so that an unreadable WAV does not stay behind either.
  fs::remove(wav, ec);
  if (!ok) return false;
  std::vector<std::uint8_t> ogg;
  if (!loudness::encode_levelled(b, rate, loudness::voice_lufs, 0.3f, trim_silence, ogg)) {
    error = "vorbis encoding failed or its peak stays too high";
    return false;
  }
  if (!write_bytes_atomic(out, ogg)) {
    error = "cannot write " + out.string();
    return false;
  }
  return true;
}

}  // namespace

bool speak_to_ogg(const voice_choice& voice, const std::vector<voice_line>& lines,
                  std::string& error) {
  // The code below and speak_festival use the first line without a check, so an empty batch has to
  // end here.
  if (lines.empty()) return true;
  // The first line's folder serves as HOME for the whole batch.
  const fs::path home = lines.front().scratch.parent_path();
  if (voice.kind == voice_choice::engine::festival) {
    if (!speak_festival(voice, lines, home, error)) return false;
  }
  for (const auto& l : lines) {
    fs::path wav = l.scratch;
    wav += ".wav";
    if (voice.kind == voice_choice::engine::espeak &&
        !speak_espeak(voice, spoken_text(l.text), wav, home, error)) {
      return false;
    }
    if (!finish_line(wav, l.out, error)) return false;
  }
  return true;
}

bool write_pack(const fs::path& archive_path,
                const std::vector<std::pair<std::string, fs::path>>& entries_in,
                std::string& error) {
  // Sorting a copy by name makes the archive independent of the caller's order.
  auto entries = entries_in;
  std::sort(entries.begin(), entries.end());
  px::atomic_file out;
  if (!out.open(archive_path, error)) return false;
  struct archive* a = archive_write_new();
  archive_write_set_format_ustar(a);
  archive_write_add_filter_gzip(a);
  // No timestamp or name in the gzip header, so the bytes repeat.
  archive_write_set_filter_option(a, "gzip", "timestamp", nullptr);
  // Without this, libarchive pads the end of the output to a full block.
  archive_write_set_bytes_in_last_block(a, 1);
  // libarchive expects the number of bytes taken, or -1 on an error. The lambda captures nothing
  // so that it converts to a C callback; the file arrives through the `file` pointer.
  const auto put = [](struct archive*, void* file, const void* buf, size_t size) -> la_ssize_t {
    return static_cast<px::atomic_file*>(file)->write(buf, size) ? static_cast<la_ssize_t>(size) : -1;
  };
  if (archive_write_open(a, &out, nullptr, put, nullptr) != ARCHIVE_OK) {
    error = archive_error_string(a) ? archive_error_string(a) : "cannot open archive";
    archive_write_free(a);
    return false;
  }
  bool ok = true;
  for (const auto& [name, file] : entries) {
    auto data = read_all(file);
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    // The tar header comes before the data and holds the size, so the file is read in full first.
    archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
    archive_entry_set_filetype(e, AE_IFREG);
    // Fixed mode, time and owner keep the build machine out of the headers; just names, sizes and
    // contents vary.
    archive_entry_set_perm(e, 0644);
    archive_entry_set_mtime(e, 0, 0);
    archive_entry_set_uid(e, 0);
    archive_entry_set_gid(e, 0);
    if (archive_write_header(a, e) != ARCHIVE_OK ||
        archive_write_data(a, data.data(), data.size()) != static_cast<la_ssize_t>(data.size())) {
      error = archive_error_string(a) ? archive_error_string(a) : "archive write failed";
      ok = false;
    }
    // Freed before the break, so that the failure path releases the entry too.
    archive_entry_free(e);
    if (!ok) break;
  }
  // Closing still writes the tar end and the gzip trailer through `put`, so it has to come before
  // the commit, and its failure has to prevent one.
  if (archive_write_close(a) != ARCHIVE_OK) ok = false;
  archive_write_free(a);
  if (ok && out.commit(error)) return true;
  out.abandon();
  if (error.empty()) error = "cannot finish " + archive_path.string();
  return false;
}

std::string sha256_hex(const fs::path& file) {
  auto data = read_all(file);
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, data.data(), data.size());
  // Two digits per byte and the final null: 65 characters for 32 bytes.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

}  // namespace assetgen
