/*
 * Fills the output tree with config.json, the shader sources and HTML pages in each game language.
 * build_config does these in turn and stops at the first failure, leaving what is already written.
 * The files all go through write_if_changed, so a second run on the same input leaves the targets
 * untouched. Nothing is deleted: output whose source is gone stays in the tree.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "game/content/languages.hpp"
#include "runtime/platform/atomic_file.hpp"
#include "stage.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {
// Logs its own failure, so callers just return false. An empty file is a success with empty text.
bool read_text(const fs::path& from, std::string& text) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", from.c_str());
    return false;
  }
  text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return true;
}

// Writes one file, rewriting the target only when its bytes change.
bool write_if_changed(const std::string& text, const fs::path& to) {
  // The error is not checked here; if the folder is missing, the write below fails and reports it.
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  // A missing target fails to open and so counts as changed.
  std::ifstream old(to, std::ios::binary);
  if (old && std::string((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>()) == text)
    return true;
  std::string error;
  if (px::atomic_write(to, text, error)) return true;
  std::fprintf(stderr, "assetgen: %s\n", error.c_str());
  return false;
}

bool copy_if_changed(const fs::path& from, const fs::path& to) {
  std::string text;
  return read_text(from, text) && write_if_changed(text, to);
}

// Each input character is handled once, so the "&" of a replacement is not escaped again: "a<b"
// gives "a&lt;b". Single quotes pass through, so use the result in text or double-quoted
// attributes. UTF-8 bytes are copied unchanged.
std::string html_escape(const std::string& s) {
  std::string out;
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

// Compares the whole code, so one with a region suffix would count as left to right.
bool right_to_left(const std::string& code) {
  return code == "ar" || code == "fa" || code == "he";
}

// One page: a plain, self-contained HTML file (no script, nothing fetched) that any browser
// shows offline.
std::string page(const std::string& code, const std::string& title, const std::string& body) {
  // `title` is escaped here, but `body` goes in as finished HTML, so its texts must be escaped
  // before. `code` is inserted as it is.
  return "<!DOCTYPE html>\n<html lang=\"" + code + "\" dir=\"" +
         (right_to_left(code) ? "rtl" : "ltr") +
         "\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Pixters: " + html_escape(title) +
         "</title>\n<style>\nbody{font-family:\"Noto Sans\",sans-serif;max-width:46em;margin:2em "
         "auto;padding:0 1em;line-height:1.5;color:#222;background:#fffdf5}\n"
         "h1{color:#ff7300}code{background:#f1ecdc;padding:0 .2em;direction:ltr;"
         "unicode-bidi:embed}\nnav a{color:#2667ff;margin-inline-end:1.5em}\n</style>\n"
         "</head>\n<body>\n<h1>" + html_escape(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

// legal/<code>/terms.html, privacy.html and other_games.html for every language, from
// config/pages.json. The privacy page lists the save area's files and the play report's events.
bool build_pages(const build_context& ctx) {
  std::string text;
  if (!read_text(ctx.src / "config" / "pages.json", text)) return false;
  // Broken JSON gives a discarded value instead of an exception, and is_object rejects it.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("languages") || !doc.contains("files") ||
      !doc.contains("events")) {
    std::fprintf(stderr, "assetgen: config/pages.json is not a page table\n");
    return false;
  }
  const auto& langs = doc["languages"];
  // The table must have "en": `langs` is const, so indexing cannot add a missing key.
  const auto& english = langs["en"];
  for (const auto& lang : px::game_languages) {
    const std::string code = lang.code;
    if (!langs.contains(code)) {
      std::fprintf(stderr, "assetgen: config/pages.json has no %s pages\n", code.c_str());
      return false;
    }
    const auto& t = langs[code];
    // Looks a text up in the page's language, then in English, and finally returns the key itself,
    // so a missing translation is logged but does not stop the build.
    auto get = [&](const char* key) -> std::string {
      if (t.contains(key) && t[key].is_string()) return t[key].get<std::string>();
      std::fprintf(stderr, "assetgen: pages: %s has no %s; English instead\n", code.c_str(), key);
      return english.value(key, std::string(key));
    };
    auto para = [&](const char* key) { return "<p>" + html_escape(get(key)) + "</p>\n"; };
    // The links are relative, which works because a language's three pages share one folder.
    const std::string nav = "<nav><a href=\"terms.html\">" + html_escape(get("terms_title")) +
                            "</a><a href=\"privacy.html\">" + html_escape(get("privacy_title")) +
                            "</a><a href=\"other_games.html\">" +
                            html_escape(get("other_title")) + "</a></nav>\n";

    std::string files = "<ul>\n";
    // Each entry is a pair: the file name to show and the key of its description, which get looks
    // up in the page's language.
    for (const auto& f : doc["files"])
      files += "<li><code>" + html_escape(f[0].get<std::string>()) + "</code>: " +
               html_escape(get(f[1].get<std::string>().c_str())) + "</li>\n";
    files += "</ul>\n";
    std::string events = "<p>";
    // The comma goes before every name but the first, so none trails.
    for (std::size_t i = 0; i < doc["events"].size(); ++i)
      events += std::string(i ? ", " : "") + "<code>" +
                html_escape(doc["events"][i].get<std::string>()) + "</code>";
    events += "</p>\n";

    const fs::path dir = ctx.out / "legal" / code;
    const std::string privacy = para("privacy_intro") + para("privacy_files") + files +
                                para("privacy_report") + events + para("privacy_local") +
                                para("privacy_network") + para("privacy_delete") + nav;
    const std::string terms = para("terms_1") + para("terms_2") + para("terms_3") + nav;
    const std::string other = para("other_1") + nav;
    // The first failed write skips the remaining pages and languages.
    if (!write_if_changed(page(code, get("privacy_title"), privacy), dir / "privacy.html") ||
        !write_if_changed(page(code, get("terms_title"), terms), dir / "terms.html") ||
        !write_if_changed(page(code, get("other_title"), other), dir / "other_games.html"))
      return false;
  }
  return true;
}
}  // namespace

// config/config.json becomes config.json at the root of the tree, the shader sources go to
// shaders/ and the parents' pages to legal/, so an installed game needs nothing from the source
// tree.
bool build_config(const build_context& ctx) {
  if (!copy_if_changed(ctx.src / "config" / "config.json", ctx.out / "config.json")) return false;
  std::error_code ec;
  // If the folder cannot be opened, the loop has no entries and `ec` is set; the return below
  // turns that into a failure.
  for (const auto& entry : fs::directory_iterator(ctx.src / "src" / "shaders", ec)) {
    // Subfolders are skipped, not searched.
    if (!entry.is_regular_file()) continue;
    if (!copy_if_changed(entry.path(), ctx.out / "shaders" / entry.path().filename())) return false;
  }
  return !ec && build_pages(ctx);
}

}  // namespace assetgen
