// Protected map storage: what reads back, what counts as no file, and atomic replacement.
#include "game/core/map_storage.hpp"

#include <gtest/gtest.h>
#include <sodium.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/core/save_paths.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// The default key is 64 hex digits, so 32 bytes. Every store made without an argument shares it
// and can read what another such store wrote; passing other hex gives a store whose MACs do not
// match.
map_storage keyed(
    const char* hex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff") {
  return map_storage(bytes_from_hex(hex));
}

TEST(map_storage, gives_back_nested_maps_and_lists_unchanged) {
  test::temp_dir d;
  auto store = keyed();
  // nlohmann turns a brace list into an object when each element is a pair starting with a string,
  // and into an array otherwise. So "completed" becomes a map with two keys, while "colors"
  // becomes a list of three texts.
  json m = {{"lang", "de"},
            {"run", 3},
            {"colors", {"1", "0", "fox"}},
            {"completed", {{"fox", 1}, {"sc_dogs", 0}}},
            {"name", "ümlaut ✓"}};
  std::string error;
  // The test does not create the "saves" folder; save is expected to do so.
  ASSERT_TRUE(store.save(d.path() / "saves" / "fox.map", m, error)) << error;
  auto back = store.load(d.path() / "saves" / "fox.map");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, m);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path() / "saves"), fs::directory_iterator()), 1);
}

TEST(map_storage, damaged_or_foreign_files_count_as_no_file) {
  test::temp_dir d;
  auto store = keyed();
  const auto good = store.encode(json{{"run", 4}, {"lang", "en"}});
  // Works on a copy, so good stays intact for the other rows. The text to replace must occur in
  // the encoded file, blank after the colon included; otherwise find returns npos and replace
  // throws.
  auto tamper = [&](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct row {
    const char* what;
    std::string bytes;
  };
  // The list row is encoded by the store itself, so its MAC fits and only the demand for a map at
  // the top level can refuse it. The junk row gives its length, 13, because its first byte is a
  // NUL and would otherwise end the text at once.
  const row rows[] = {
      {"empty", ""},
      {"plain JSON without a MAC", "{\"run\": 4}"},
      {"edited value", tamper(good, "\"run\": 4", "\"run\": 9")},
      {"truncated", good.substr(0, good.size() - 5)},
      {"MAC of another key",
       keyed("ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100")
           .encode(json{{"run", 4}})},
      {"a list, not a map", store.encode(json::array({1, 2}))},
      {"binary junk", std::string("\x00\xff\x13PXMAP1 zz\n", 13)},
  };
  for (const auto& r : rows) {
    test::write_file(d.path() / "m.map", r.bytes);
    std::string why;
    EXPECT_FALSE(store.load(d.path() / "m.map", &why)) << r.what;
    EXPECT_FALSE(why.empty()) << r.what;
  }
  std::string why;
  // Absence has its own fixed reason, so a caller can tell a first start from a damaged file.
  EXPECT_FALSE(store.load(d.path() / "absent.map", &why));
  EXPECT_EQ(why, "no file");
}

// A damaged file is renamed out of the way with its bytes, so a later save cannot replace it;
// a missing one is not.
TEST(map_storage, a_damaged_file_is_kept_aside_before_anything_replaces_it) {
  test::temp_dir d;
  auto store = keyed();
  const fs::path file = d.path() / "setting.json";
  std::string error;
  // Round 1 moves the damaged file to "-1" and saves a good one in its place. Round 2 damages that
  // one, and since "-1" is taken its bytes must go to "-2" without touching the first copy.
  for (int n = 1; n <= 2; ++n) {
    const std::string bytes = "damaged " + std::to_string(n);
    test::write_file(file, bytes);
    std::string why;
    EXPECT_FALSE(store.load(file, &why));
    EXPECT_EQ(why, "not a map file");
    EXPECT_FALSE(fs::exists(file));
    const fs::path aside = d.path() / ("setting.json.damaged-" + std::to_string(n));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(test::read_file(aside), bytes);
    ASSERT_TRUE(store.save(file, json{{"run", n}}, error)) << error;
  }
  EXPECT_TRUE(store.load(file));
  EXPECT_FALSE(store.load(d.path() / "absent.json"));
  // The three are setting.json and its two copies set aside. Loading a good file moves nothing,
  // and asking for an absent one creates nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 3);
}

// A file nested 100,000 levels deep with a correct MAC would exhaust the stack of whatever
// copies or writes it; it is refused as damaged.
TEST(map_storage, a_deeply_nested_file_is_refused_as_damaged) {
  test::temp_dir d;
  const auto key =
      bytes_from_hex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
  map_storage store(key);
  // Builds the file by hand: the tag, the keyed hash of the body in hex, a newline, the body. The
  // hash covers the body alone. A change to the stored format has to be repeated here, or these
  // files fail on their MAC before the depth check is reached.
  auto signed_file = [&](const std::string& body) {
    unsigned char mac[crypto_generichash_BYTES];
    crypto_generichash(mac, sizeof mac, reinterpret_cast<const unsigned char*>(body.data()),
                       body.size(), key.data(), key.size());
    // Two hex digits for each byte plus the closing NUL that sodium_bin2hex writes: 32 bytes need
    // 65 characters.
    char hex[sizeof mac * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return std::string("PXMAP1 ") + hex + "\n" + body;
  };
  const fs::path file = d.path() / "setting.json";
  // Lists and maps are tried separately. For "[" the body is {"x":[[[...1...]]]}, so the outer map
  // makes it 100,001 levels deep.
  for (const char* open : {"[", "{\"a\":"}) {
    std::string body = "{\"x\":";
    const std::string close = open[0] == '[' ? "]" : "}";
    for (int i = 0; i < 100000; ++i) body += open;
    body += "1";
    for (int i = 0; i < 100000; ++i) body += close;
    body += "}\n";
    test::write_file(file, signed_file(body));
    std::string why;
    EXPECT_FALSE(store.load(file, &why)) << open;
    EXPECT_EQ(why, "nested too deeply");
    EXPECT_FALSE(fs::exists(file));
  }
  // The game's own depth, and brackets inside texts, are fine.
  test::write_file(file, signed_file(R"({"a":{"b":[[1]]},"t":"\")" + std::string(100, '[') +
                                     "\"}\n"));
  // The text begins with an escaped quote. A depth counter that took it for the end of the text
  // would count the hundred brackets after it as nesting, though the real depth is four.
  EXPECT_TRUE(store.load(file));
}

// Without a valid key nothing can be checked: nothing is read, moved or written.
TEST(map_storage, without_a_valid_key_reads_and_writes_nothing) {
  test::temp_dir d;
  const fs::path file = d.path() / "setting.json";
  const std::string bytes = keyed().encode(json{{"run", 4}});
  test::write_file(file, bytes);
  // The key is absent, a number, two bytes long, empty, or not hex.
  for (auto* config : {R"({})", R"({"settings_mac_key": 5})", R"({"settings_mac_key": "abcd"})",
                       R"({"settings_mac_key": ""})",
                       R"({"settings_mac_key": "not hex at all, not hex at all!!"})"}) {
    auto store = map_storage::from_config(json::parse(config));
    EXPECT_FALSE(store.usable()) << config;
    std::string why, error;
    EXPECT_FALSE(store.load(file, &why)) << config;
    // This must not be treated as damage: without a key a good file looks the same as a bad one,
    // and moving it aside would take away valid settings.
    EXPECT_EQ(why, "no valid key");
    EXPECT_FALSE(store.save(file, json{{"run", 1}}, error)) << config;
    EXPECT_EQ(test::read_file(file), bytes) << config;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
}

// A writer killed at any moment leaves the old file or the new one, never a broken one.
TEST(map_storage, killed_writer_never_leaves_an_unreadable_file) {
  test::temp_dir d;
  const fs::path file = d.path() / "setting.json";
  auto store = keyed();
  auto big = [](int n) {
    json m = {{"gen", n}, {"colors", json::array()}};
    // Each text depends on n, so a file mixing two generations cannot equal big(gen). The LL
    // matters: generation 150000 gives 15,000,000,000, too much for a 32-bit int.
    for (int i = 0; i < 4000; ++i) m["colors"].push_back(std::to_string(n * 100000LL + i));
    return m;
  };
  std::string error;
  ASSERT_TRUE(store.save(file, big(0), error)) << error;

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int last_seen = 0;
  for (int round = 1; round <= 150; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string err;
      // The child saves without end and leaves only by SIGKILL, which it cannot catch, so no
      // clean-up code of its own runs. Round 3 writes generations 3000, 3001 and so on, which
      // tells its files from those of earlier rounds.
      for (int gen = round * 1000;; ++gen) store.save(file, big(gen), err);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // waitpid has returned, so the writer is gone and cannot change the file during the load.
    auto back = store.load(file);
    ASSERT_TRUE(back) << "round " << round;
    const int gen = (*back)["gen"].get<int>();
    // The old generation is right if the kill came before this round's first save was finished;
    // otherwise the file must come from this round.
    EXPECT_TRUE(gen == last_seen || gen >= round * 1000) << "round " << round;
    EXPECT_EQ(*back, big(gen));
    last_seen = gen;
  }
  // The next save sweeps away temp files of killed writers.
  ASSERT_TRUE(store.save(file, big(1), error)) << error;
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
}

TEST(save_paths, names_every_file_and_refuses_names_that_leave_the_area) {
  save_paths p("/data");
  EXPECT_EQ(p.settings(), fs::path("/data/setting.json"));
  EXPECT_EQ(p.save_map("fox"), fs::path("/data/saves/fox.map"));
  EXPECT_EQ(p.save_picture("sc_dogs"), fs::path("/data/save_sc_dogs.png"));
  EXPECT_EQ(p.metrics(), fs::path("/data/metric.ini"));
  EXPECT_EQ(p.consent_info(), fs::path("/data/consent_info"));
  EXPECT_EQ(p.pack_dir("de"), fs::path("/data/packs/de"));
  // A refusal is an empty path, not an exception, so callers have to test for it. Blanks and
  // newlines are refused along with separators and dots.
  for (const char* bad : {"", "../x", "a/b", "..", "x y", "fox\n"}) {
    EXPECT_TRUE(p.save_map(bad).empty()) << bad;
    EXPECT_TRUE(p.pack_dir(bad).empty()) << bad;
  }
}

}  // namespace
}  // namespace px
