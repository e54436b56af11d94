// Builds every sound of the asset tree: effects, music, per-scene sounds, voice lines and the
// language packs with their index. Work is spread over --jobs threads; outputs whose inputs
// are unchanged (same tool, same recipe, same text) are kept as they are.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "audio_stage/effects.hpp"
#include "audio_stage/ogg_encode.hpp"
#include "audio_stage/voice.hpp"
#include "game/content/catalogue.hpp"
#include "stage.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

struct job {
  fs::path output;
  std::string key;  // everything the output depends on besides the tool itself
  std::function<bool(std::string& error)> run;
};

std::string tool_fingerprint() {
  // The tool's own bytes: a rebuilt tool remakes everything, an unchanged one skips.
  return sha256_hex("/proc/self/exe");
}

double rig_duration(const fs::path& rig, const char* animation, double fallback) {
  std::ifstream in(rig, std::ios::binary);
  if (!in) return fallback;
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return fallback;
  const auto* node = &j;
  for (const char* key : {"animations", animation, "duration"}) {
    if (!node->is_object() || !node->contains(key)) return fallback;
    node = &(*node)[key];
  }
  return node->is_number() && node->get<double>() > 0 ? node->get<double>() : fallback;
}

bool write_sound(const fs::path& out, const synth::buffer& b, std::string& error) {
  std::vector<std::uint8_t> ogg;
  if (!encode_ogg(b, synth::rate, ogg)) {
    error = "encoding failed";
    return false;
  }
  if (!write_bytes_atomic(out, ogg)) {
    error = "cannot write " + out.string();
    return false;
  }
  return true;
}

job sound_job(const fs::path& sounds, sound_recipe r) {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.3f", r.seconds);
  fs::path out = sounds / (r.name + ".ogg");
  return {out, r.name + "@" + secs,
          [out, r](std::string& error) { return write_sound(out, r.make(r), error); }};
}

bool run_jobs(std::vector<job>& jobs, const fs::path& stamps, const std::string& tool, int threads,
              int& made) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::atomic<int> count{0};
  std::mutex log_mutex;
  auto worker = [&] {
    for (std::size_t i; (i = next++) < jobs.size() && !failed;) {
      const job& j = jobs[i];
      fs::path stamp = stamps / (j.output.filename().string() + "." +
                                 j.output.parent_path().filename().string() + ".stamp");
      std::string key = tool + "|" + j.key;
      std::ifstream old(stamp, std::ios::binary);
      std::string seen((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
      if (seen == key && fs::exists(j.output)) continue;
      std::string error;
      if (!j.run(error)) {
        std::lock_guard lock(log_mutex);
        std::fprintf(stderr, "assetgen: %s: %s\n", j.output.c_str(), error.c_str());
        failed = true;
        continue;
      }
      std::ofstream(stamp, std::ios::binary | std::ios::trunc) << key;
      ++count;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  made += count;
  return !failed;
}

}  // namespace

bool build_audio(const build_context& ctx) {
  const fs::path sounds = ctx.out / "sounds";
  const fs::path packs = ctx.out / "packs";
  const fs::path work = ctx.out.parent_path() / "assets-work" / "voice";
  const fs::path stamps = ctx.out.parent_path() / "assets-work" / "stamps";
  std::error_code ec;
  for (const auto& d : {sounds, packs, work, stamps, ctx.out / "en"}) fs::create_directories(d, ec);

  voice_table voices;
  std::string error;
  if (!load_voice_table(ctx.src / "art" / "voice" / "lines.json", voices, error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return false;
  }

  std::vector<job> jobs;
  for (auto& r : fixed_effects()) jobs.push_back(sound_job(sounds, r));
  for (auto& r : music_tracks()) jobs.push_back(sound_job(sounds, r));
  for (const auto& name : px::alive_col_list()) {
    if (px::is_story(name)) {
      for (int page = 0; page < px::scenarios_get_count(name); ++page) {
        std::string id = name + "_" + std::to_string(page);
        fs::path rig = ctx.src / "art" / "scenarios" / name / (id + ".rig.json");
        jobs.push_back(sound_job(sounds, {"snd_" + id, rig_duration(rig, "start", 5.0),
                                          scene_start_sound}));
      }
      continue;
    }
    fs::path rig = ctx.src / "art" / "scenes" / (name + ".rig.json");
    jobs.push_back(sound_job(sounds, {"snd_start_" + name, rig_duration(rig, "start", 4.0),
                                      scene_start_sound}));
    jobs.push_back(sound_job(sounds, {"snd_idle_" + name, rig_duration(rig, "idle", 3.0),
                                      scene_idle_sound}));
  }

  // Voice lines: English into the tree, every other language into the work folder for packing.
  std::vector<std::string> codes;
  for (const auto& [code, voice] : voices.voices) codes.push_back(code);
  for (const auto& [line, texts] : voices.lines) {
    for (const auto& [code, text] : texts) {
      auto vit = voices.voices.find(code);
      if (vit == voices.voices.end()) continue;
      fs::path out = code == "en" ? ctx.out / "en" / (line + ".ogg")
                                  : work / code / (line + ".ogg");
      fs::create_directories(out.parent_path(), ec);
      std::string voice = vit->second;
      fs::path scratch = work / (code + "_" + line);
      jobs.push_back({out, "voice|" + voice + "|" + text,
                      [voice, text = text, out, scratch](std::string& err) {
                        return speak_to_ogg(voice, text, out, scratch, err);
                      }});
    }
  }

  int made = 0;
  const std::string tool = tool_fingerprint();
  if (!run_jobs(jobs, stamps, tool, ctx.jobs, made)) return false;

  // Packs in the order of the language list (English has none), then their index.
  static const char* pack_order[] = {"ru", "ar", "de", "es", "fa", "fr", "he", "hi", "id", "it", "ja",
                                     "ko", "nl", "pl", "pt", "ro", "th", "tr", "uk", "vi", "zh"};
  nlohmann::json index = {{"packs", nlohmann::json::array()}};
  for (const char* code : pack_order) {
    std::vector<std::pair<std::string, fs::path>> entries;
    std::string key = tool;
    for (const auto& [line, texts] : voices.lines) {
      if (!texts.count(code)) continue;
      entries.emplace_back(std::string(code) + "/" + line + ".ogg", work / code / (line + ".ogg"));
      key += "|" + line + "=" + texts.at(code);
    }
    fs::path archive = packs / (std::string(code) + ".tar.gz");
    fs::path stamp = stamps / (std::string(code) + ".pack.stamp");
    std::ifstream old(stamp, std::ios::binary);
    std::string seen((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (seen != key || !fs::exists(archive)) {
      if (!write_pack(archive, entries, error)) {
        std::fprintf(stderr, "assetgen: pack %s: %s\n", code, error.c_str());
        return false;
      }
      std::ofstream(stamp, std::ios::binary | std::ios::trunc) << key;
      ++made;
    }
    index["packs"].push_back({{"code", code},
                              {"archive", std::string(code) + ".tar.gz"},
                              {"size", fs::file_size(archive)},
                              {"sha256", sha256_hex(archive)}});
  }
  std::string text = index.dump(2) + "\n";
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (!write_bytes_atomic(packs / "index.json", bytes)) return false;
  std::printf("assetgen: audio: %d made, %zu checked\n", made, jobs.size() + std::size(pack_order));
  return true;
}

}  // namespace assetgen
