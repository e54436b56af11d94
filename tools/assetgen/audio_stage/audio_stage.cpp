// Builds every sound of the asset tree: effects, music, per-scene sounds, voice lines and the
// language packs with their index. Work is spread over --jobs threads; outputs whose inputs
// are unchanged (same tool, same recipe, same text) are kept as they are.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "audio_stage/effects.hpp"
#include "audio_stage/loudness.hpp"
#include "audio_stage/ogg_encode.hpp"
#include "audio_stage/voice.hpp"
#include "game/content/catalogue.hpp"
#include "stage.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

// One unit of work for run_jobs. A single call of run must produce output and every file in more,
// because all their stamps are written once it succeeds. Jobs run at the same time on several
// threads, so no two may write the same file.
struct job {
  fs::path output;
  std::string key;  // everything the output depends on besides the tool itself
  std::function<bool(std::string& error)> run;
  std::vector<std::pair<fs::path, std::string>> more;  // further outputs and keys of one run
};

// The folder name is part of the stamp's name because the same line exists in many languages:
// de/hello.ogg gives hello.ogg.de.stamp and fr/hello.ogg gives hello.ogg.fr.stamp. Just the last
// folder counts, so outputs must differ in that folder or in their file name.
fs::path stamp_of(const fs::path& stamps, const fs::path& output) {
  return stamps /
         (output.filename().string() + "." + output.parent_path().filename().string() + ".stamp");
}

// The stamp holds the whole text tool|key, compared as it is. A missing stamp reads as an empty
// string, which never matches because of the "|". The output itself must exist too, so deleting a
// sound is enough to have it made again.
bool up_to_date(const fs::path& stamps, const std::string& tool, const fs::path& output,
                const std::string& key) {
  std::ifstream old(stamp_of(stamps, output), std::ios::binary);
  std::string seen((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
  return seen == tool + "|" + key && fs::exists(output);
}

std::string tool_fingerprint() {
  // The tool's own bytes: a rebuilt tool remakes everything, an unchanged one skips.
  return sha256_hex("/proc/self/exe");
}

// Follows animations, then the animation's name, then duration through the rig. A missing file,
// broken JSON, an absent key or a duration that is not a positive number gives the fallback, which
// is not multiplied by any repeat.
double rig_duration(const fs::path& rig, const char* animation, double fallback) {
  std::ifstream in(rig, std::ios::binary);
  if (!in) return fallback;
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return fallback;
  const auto* node = &j;
  for (const char* key : {"animations", animation, "duration"}) {
    // The check has to come before the lookup: node is const, and operator[] on a const object
    // must not be asked for an absent key.
    if (!node->is_object() || !node->contains(key)) return fallback;
    node = &(*node)[key];
  }
  if (!node->is_number() || node->get<double>() <= 0) return fallback;
  // A repeated animation lasts its length times its repeats; its sound lasts as long.
  const auto& anim = j["animations"][animation];
  // A duration of 1.5 with repeat 3 gives 4.5 seconds. A repeat that is absent or not an integer
  // counts as 1, and larger or smaller values are held to 1 to 100.
  const int repeat = anim.contains("repeat") && anim["repeat"].is_number_integer()
                         ? std::clamp(anim["repeat"].get<int>(), 1, 100) : 1;
  return node->get<double>() * repeat;
}

// Encodes fully in memory first, so a failed encoding leaves the file on disk as it was.
bool write_sound(const fs::path& out, const synth::buffer& b, double target, std::string& error) {
  std::vector<std::uint8_t> ogg;
  if (!loudness::encode_levelled(b, synth::rate, target, 0.4f, nullptr, ogg)) {
    error = "encoding failed or its peak stays too high";
    return false;
  }
  if (!write_bytes_atomic(out, ogg)) {
    error = "cannot write " + out.string();
    return false;
  }
  return true;
}

job sound_job(const fs::path& sounds, sound_recipe r, double target = loudness::effect_lufs) {
  char secs[64];
  std::snprintf(secs, sizeof secs, "%.3f@%.1f", r.seconds, target);
  fs::path out = sounds / (r.name + ".ogg");
  return {
      out,
      r.name + "@" + secs,
      [out, r, target](std::string& error) { return write_sound(out, r.make(r), target, error); },
      {}};
}

// Workers draw indexes from a shared counter, so each job goes to one thread and jobs start in
// list order. After a failure no new job starts, but those already running finish and get their
// stamps, so the next run skips them. made grows by the number of files written, even when the
// result is false.
bool run_jobs(std::vector<job>& jobs, const fs::path& stamps, const std::string& tool, int threads,
              int& made) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::atomic<int> count{0};
  std::mutex log_mutex;
  auto worker = [&] {
    for (std::size_t i; (i = next++) < jobs.size() && !failed;) {
      const job& j = jobs[i];
      bool fresh = up_to_date(stamps, tool, j.output, j.key);
      // One stale file is enough to run the whole batch again, as run cannot make a part of it.
      for (const auto& [output, key] : j.more)
        fresh = fresh && up_to_date(stamps, tool, output, key);
      if (fresh) continue;
      std::string error;
      if (!j.run(error)) {
        std::lock_guard lock(log_mutex);
        std::fprintf(stderr, "assetgen: %s: %s\n", j.output.c_str(), error.c_str());
        failed = true;
        continue;
      }
      // Stamps are written after run succeeds: a job that fails or is interrupted keeps no
      // matching stamp for its new key and is tried again.
      std::ofstream(stamp_of(stamps, j.output), std::ios::binary | std::ios::trunc)
          << tool + "|" + j.key;
      for (const auto& [output, key] : j.more) {
        std::ofstream(stamp_of(stamps, output), std::ios::binary | std::ios::trunc)
            << tool + "|" + key;
      }
      // Counts files rather than jobs: a batch with two entries in more adds 3.
      count += 1 + static_cast<int>(j.more.size());
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
  // The count and the failure flag are final only once every worker has been joined.
  for (auto& t : pool) t.join();
  made += count;
  return !failed;
}

std::string cell(const loudness::measure& m) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f / %.1f", m.lufs, m.peak_db);
  return text;
}

// Markdown: every line in every language, then every effect and track, as decoded.
bool write_loudness_table(
    const fs::path& file, const voice_table& voices, const std::vector<std::string>& languages,
    const std::function<fs::path(const std::string&, const std::string&)>& where,
    const std::vector<job>& jobs) {
  std::string md =
      "# Loudness of the built sounds\n\n"
      "Written by `assetgen --loudness-table` from the decoded files: integrated loudness (LUFS,\n"
      "EBU R128) / sample peak (dBFS). Targets: voice -18, effects -20, music -26, each within\n"
      "±1.5 LU; peaks below -1 dBFS.\n\n## Voice lines\n\n| line |";
  for (const auto& code : languages) md += " " + code + " |";
  md += "\n| --- |";
  for (std::size_t i = 0; i < languages.size(); ++i) md += " --- |";
  md += "\n";
  // Start values lie beyond the expected range so that the first measured line replaces them; if
  // no line can be measured, the summary shows them as they are.
  double low = 0, high = -200, top = -200;
  for (const auto& [line, texts] : voices.lines) {
    md += "| `" + line + "` |";
    for (const auto& code : languages) {
      loudness::measure m;
      // The translation is looked up first, so no file is opened for a missing one. Either miss
      // prints a dash and stays out of the summary's range.
      if (!texts.count(code) || !loudness::of_file(where(code, line), m)) {
        md += " — |";
        continue;
      }
      low = std::min(low, m.lufs);
      high = std::max(high, m.lufs);
      top = std::max(top, m.peak_db);
      md += " " + cell(m) + " |";
    }
    md += "\n";
  }
  char summary[160];
  std::snprintf(
      summary, sizeof summary,
      "\nAll lines: %.1f to %.1f LUFS, highest peak %.1f dBFS.\n\n## Effects and music\n\n"
      "| sound | LUFS / peak |\n| --- | --- |\n",
      low, high, top);
  md += summary;
  for (const auto& j : jobs) {
    // The job list also holds voice lines, which are already in the table above; the folder name
    // tells the two apart. Jobs skipped as unchanged are still in the list, so their sounds are
    // measured as well.
    if (j.output.parent_path().filename() != "sounds") continue;
    loudness::measure m;
    if (!loudness::of_file(j.output, m)) continue;
    md += "| `" + j.output.stem().string() + "` | " + cell(m) + " |\n";
  }
  std::vector<std::uint8_t> bytes(md.begin(), md.end());
  if (!write_bytes_atomic(file, bytes)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Collects the jobs, runs them all, then packs the spoken lines and writes the index. The order
// matters: packs read the voice files that the jobs leave in the work folder, and the index reads
// the finished packs. Returns false at the first step that fails, without starting the later ones.
bool build_audio(const build_context& ctx) {
  const fs::path sounds = ctx.out / "sounds";
  const fs::path packs = ctx.out / "packs";
  const fs::path work = ctx.out.parent_path() / "assets-work" / "voice";
  const fs::path stamps = ctx.out.parent_path() / "assets-work" / "stamps";
  std::error_code ec;
  // The stamps folder must exist before run_jobs, since std::ofstream creates files but not
  // folders.
  for (const auto& d : {sounds, packs, work, stamps, ctx.out / "en"}) fs::create_directories(d, ec);

  voice_table voices;
  std::string error;
  if (!load_voice_table(ctx.src / "art" / "voice" / "lines.json", voices, error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return false;
  }

  const std::string tool = tool_fingerprint();
  std::vector<job> jobs;
  std::size_t checked = 0;
  // Festival lines that need speaking go first, in one batch per thread (starting Festival
  // costs more than a line); espeak-ng's lines and the sounds fill in around them.
  std::map<std::string, std::vector<voice_line>> festival_lines;  // by voice key
  for (const auto& [line, texts] : voices.lines) {
    for (const auto& [code, text] : texts) {
      auto vit = voices.voices.find(code);
      // A language without a chosen voice gets no speech job. English goes straight into the asset
      // tree, while the others go to the work folder, from where they are packed.
      if (vit == voices.voices.end()) continue;
      const voice_choice& voice = vit->second;
      fs::path out =
          code == "en" ? ctx.out / "en" / (line + ".ogg") : work / code / (line + ".ogg");
      fs::create_directories(out.parent_path(), ec);
      voice_line spoken{text, out, work / (code + "_" + line)};
      std::string key = "voice|" + voice.key() + "|" + text;
      // Counts every line that has a voice, including fresh Festival lines that never become a
      // job.
      ++checked;
      if (voice.kind == voice_choice::engine::festival) {
        // Freshness is tested here, before batching, so that a batch holds stale lines only.
        // Otherwise one changed line would make its whole batch speak again, because run_jobs
        // decides per batch.
        if (!up_to_date(stamps, tool, out, key)) festival_lines[voice.key()].push_back(spoken);
        continue;
      }
      jobs.push_back(
          {out,
           key,
           [voice, spoken](std::string& err) { return speak_to_ogg(voice, {spoken}, err); },
           {}});
    }
  }
  std::vector<job> batches;
  for (const auto& [voice_key_binding, lines] : festival_lines) {
    // A plain reference: clang before 16 cannot capture a structured binding in a lambda.
    const std::string& voice_key = voice_key_binding;
    // Always finds a voice, as the keys of festival_lines were taken from this same map. Languages
    // whose voices have equal keys share batches, and the first match speaks for all of them, so
    // key() must cover every setting that changes the speech.
    const voice_choice& voice =
        std::find_if(voices.voices.begin(), voices.voices.end(), [&](const auto& v) {
          return v.second.key() == voice_key;
        })->second;
    // Never more batches than lines, so each batch has a front element. Ten lines with four jobs
    // are dealt out as 0, 4, 8 then 1, 5, 9 then 2, 6 and 3, 7.
    const std::size_t count = std::min<std::size_t>(lines.size(), std::max(1, ctx.jobs));
    for (std::size_t b = 0; b < count; ++b) {
      std::vector<voice_line> batch;
      for (std::size_t i = b; i < lines.size(); i += count) batch.push_back(lines[i]);
      auto key_of = [&](const voice_line& l) { return "voice|" + voice_key + "|" + l.text; };
      // The first line fills the job's own output and key; the loop below adds the others to more,
      // so each line keeps its own stamp and can be checked alone next time.
      job j{batch.front().out,
            key_of(batch.front()),
            [voice, batch](std::string& err) { return speak_to_ogg(voice, batch, err); },
            {}};
      for (std::size_t i = 1; i < batch.size(); ++i)
        j.more.emplace_back(batch[i].out, key_of(batch[i]));
      batches.push_back(std::move(j));
    }
  }
  jobs.insert(jobs.begin(), std::make_move_iterator(batches.begin()),
              std::make_move_iterator(batches.end()));
  // Taken before any sound is added, so that the subtraction after the loops counts sounds alone;
  // voice lines were counted one by one above.
  const std::size_t voice_jobs = jobs.size();
  for (auto& r : fixed_effects()) jobs.push_back(sound_job(sounds, r));
  for (auto& r : music_tracks()) jobs.push_back(sound_job(sounds, r, loudness::music_lufs));
  // A story gets one start sound per page, numbered from 0 as in name_0 and name_1. Other scenes
  // get a start and an idle sound, each as long as its animation in the rig.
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

  checked += jobs.size() - voice_jobs;
  int made = 0;
  // Stops before packing, so no pack is built from a set of lines in which some failed.
  if (!run_jobs(jobs, stamps, tool, ctx.jobs, made)) return false;

  // Packs in the order of the language list (English has none), then their index.
  static const char* pack_order[] = {"ru", "ar", "de", "es", "fa", "fr", "he", "hi", "id", "it", "ja",
                                     "ko", "nl", "pl", "pt", "ro", "th", "tr", "uk", "vi", "zh"};
  nlohmann::json index = {{"packs", nlohmann::json::array()}};
  for (const char* code : pack_order) {
    std::vector<std::pair<std::string, fs::path>> entries;
    auto vit = voices.voices.find(code);
    // The pack's key lists the tool, the voice and each line with its text. These are the inputs
    // the voice files are made from, so a changed, added or removed translation rebuilds the pack
    // without reading the audio.
    std::string key = tool + "|" + (vit == voices.voices.end() ? "" : vit->second.key());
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
      // Written only after the archive succeeded, so a failed pack is tried again.
      std::ofstream(stamp, std::ios::binary | std::ios::trunc) << key;
      ++made;
    }
    // Size and checksum are taken from the archive on disk in every run, so they also hold for a
    // pack that was kept.
    index["packs"].push_back({{"code", code},
                              {"archive", std::string(code) + ".tar.gz"},
                              {"size", fs::file_size(archive)},
                              {"sha256", sha256_hex(archive)}});
  }
  std::string text = index.dump(2) + "\n";
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // Comes after all packs, so the new index names archives that are already in place.
  if (!write_bytes_atomic(packs / "index.json", bytes)) return false;
  std::printf("assetgen: audio: %d made, %zu checked\n", made, checked + std::size(pack_order));
  if (!ctx.loudness_table.empty()) {
    std::vector<std::string> languages = {"en"};
    languages.insert(languages.end(), std::begin(pack_order), std::end(pack_order));
    auto where = [&](const std::string& code, const std::string& line) {
      return code == "en" ? ctx.out / "en" / (line + ".ogg") : work / code / (line + ".ogg");
    };
    if (!write_loudness_table(ctx.loudness_table, voices, languages, where, jobs)) return false;
  }
  return true;
}

}  // namespace assetgen
