// The language-pack service against a real HTTP server on 127.0.0.1 and against file:// packs.
#include "runtime/services/pack_service.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "pack_fixture.hpp"
#include "pack_server.hpp"
#include "runtime/services/fetch.hpp"
#include "runtime/services/pack_index.hpp"
#include "runtime/services/pack_unpack.hpp"
#include "runtime/services/services.hpp"
#include "runtime/services/voice_files.hpp"
#include "test_support.hpp"

namespace px {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::index_of;
using test::make_tar_gz;
using test::sha256_hex;
using test::tar_entry;
using test::pack_server;

// A valid pack for one language. The tag changes only hello.ogg, so a test can tell by that file
// which pack is installed, and another tag gives an archive with another hash.
std::string good_pack(const std::string& code, const std::string& tag = "new") {
  return make_tar_gz({{code + "/", "", AE_IFDIR, ""},
                      {code + "/hello.ogg", "hello-" + tag, AE_IFREG, ""},
                      {code + "/bye.ogg", std::string(20000, 'b'), AE_IFREG, ""}});
}

// ---- the messages the service posts ----

class inbox {
 public:
  // The service calls this from its worker thread, hence the lock. The function holds a bare
  // pointer to the inbox, so the inbox has to outlive the service that posts to it.
  async_poster poster() {
    return [this](nlohmann::json m) {
      std::lock_guard lock(mutex_);
      messages_.push_back(std::move(m));
      cv_.notify_all();
    };
  }
  // Waits for a "complete" or "error"; "" after the time-out.
  std::string wait_end(std::chrono::milliseconds timeout = 10s) {
    // Looks through all messages since the inbox was made, because nothing clears them. An end
    // that arrived before the call is found at once, and a second download in the same test would
    // see the end of the first.
    std::unique_lock lock(mutex_);
    std::string end;
    cv_.wait_for(lock, timeout, [&] {
      for (const auto& m : messages_) {
        if (m["status"] == "complete" || m["status"] == "error") end = m["status"];
      }
      return !end.empty();
    });
    return end;
  }
  bool wait_progress(std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(mutex_);
    // The size must be above 0 because the service posts a first "download" message with 0 before
    // data arrives. The status is tested first, so the size is read only from messages that carry
    // it.
    return cv_.wait_for(lock, timeout, [&] {
      for (const auto& m : messages_) {
        if (m["status"] == "download" && m["downloaded_size"].get<std::uint64_t>() > 0) return true;
      }
      return false;
    });
  }
  std::vector<nlohmann::json> all() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<nlohmann::json> messages_;
};

struct pack_fixture {
  test::temp_dir root;
  // Initialised from root, which therefore has to stay declared above it.
  fs::path data = root.path() / "data";
  inbox box;

  std::unique_ptr<pack_service> service(const std::string& base, unpack_limits limits = {}) {
    pack_service_config c;
    c.base_url = base;
    c.data_dir = data;
    c.limits = limits;
    return std::make_unique<pack_service>(c, box.poster());
  }
  // A "de" pack installed earlier.
  void install_previous() {
    test::write_file(data / "packs" / "de" / "hello.ogg", "hello-old");
    // The marker is what makes a folder count as an installed pack; files without it are reported
    // as not ready.
    test::write_file(data / "packs" / "de" / pack_complete_marker, "{}");
  }
  // Everything under the test's folder except the previous pack and the saved pack list.
  std::vector<std::string> stray_files() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root.path())) {
      auto rel = fs::relative(e.path(), root.path()).string();
      // Exact paths, not prefixes: a new file inside the "de" folder or a leftover staging folder
      // is still reported.
      if (rel == "data" || rel == "data/packs" || rel == "data/packs/index.json" ||
          rel == "data/packs/de" || rel == "data/packs/de/hello.ogg" ||
          rel == "data/packs/de/.complete")
        continue;
      out.push_back(rel);
    }
    return out;
  }
};

TEST(pack_service, downloads_over_http_with_progress_then_checks_ready) {
  pack_fixture f;
  pack_server server;
  std::string de = good_pack("de"), fr = good_pack("fr");
  // The index names fr before de, and the find calls below must keep that order instead of sorting
  // it.
  server.serve(index_of({{"fr", fr}, {"de", de}}), {{"fr", fr}, {"de", de}});
  auto packs = f.service(server.base());

  EXPECT_EQ(packs->remote_assets_find_start("./"), "fr");
  EXPECT_EQ(packs->remote_assets_find_next(), "de");
  EXPECT_EQ(packs->remote_assets_find_next(), "");
  EXPECT_EQ(packs->remote_assets_check("de"), R"({"r":"not_ready"})");

  // Put in place only after the "not_ready" check above, so the download now has an old pack to
  // replace.
  f.install_previous();
  EXPECT_EQ(packs->remote_assets_download("de"), R"({"r":"start"})");
  ASSERT_EQ(f.box.wait_end(), "complete");
  EXPECT_EQ(packs->remote_assets_check("de"), R"({"r":"ready"})");

  auto msgs = f.box.all();
  // At least the opening message with 0 bytes, one with the full size, and the end. The assertion
  // also protects the index size() - 2 below.
  ASSERT_GE(msgs.size(), 3u);
  for (const auto& m : msgs) EXPECT_EQ(m["id"], "remote_assets");
  EXPECT_EQ(msgs.front()["status"], "download");
  EXPECT_EQ(msgs.front()["downloaded_size"], 0);
  const auto& last_progress = msgs[msgs.size() - 2];
  EXPECT_EQ(last_progress["status"], "download");
  EXPECT_EQ(last_progress["total_size"], de.size());
  EXPECT_EQ(last_progress["downloaded_size"], de.size());

  // The new pack replaced the old one whole; the staging folder is gone.
  voice_files voices(f.data, f.root.path() / "assets");
  auto hello = voices.resolve("de/hello.ogg");
  ASSERT_TRUE(hello);
  EXPECT_EQ(test::read_file(*hello), "hello-new");
  EXPECT_EQ(test::read_file(*voices.resolve("de/bye.ogg")).size(), 20000u);
  // The staging folder is gone, and bye.ogg shows up only because the old pack, whose files are
  // left out of the list, did not have it.
  EXPECT_EQ(f.stray_files(), (std::vector<std::string>{"data/packs/de/bye.ogg"}));
}

TEST(pack_service, every_fault_ends_in_error_and_keeps_the_previous_pack) {
  using make = std::function<std::string(const fs::path& root)>;
  // Wraps a fixed list of entries as an archive maker that ignores the folder. Makers take the
  // folder because the absolute-path row can name its target only once the fixture exists.
  auto tar = [](std::vector<tar_entry> e) {
    return make([e](const fs::path&) { return make_tar_gz(e); });
  };
  const make good = [](const fs::path&) { return good_pack("de"); };
  struct row {
    const char* what;
    make archive;
    pack_server::mode mode = pack_server::mode::normal;
    bool wrong_sha = false;
    long size_change = 0;  // the index's size minus the archive's
    // Stops the server between reading the list and the download, so the pack is known but nobody
    // answers.
    bool refuse = false;
  };
  // Three kinds of fault: the transfer itself, an archive that does not match the index, and
  // archives whose entries must not be unpacked. Rows leave out the fields that keep their
  // defaults. A hard link is a regular entry with a link target, so the entry type alone does not
  // reveal it.
  const std::vector<row> rows = {
      {"server error", good, pack_server::mode::error_500},
      {"connection refused", good, pack_server::mode::normal, false, 0, true},
      {"body cut short", good, pack_server::mode::cut_short},
      {"shorter than the index says", good, pack_server::mode::normal, false, 100},
      {"longer than the index says", good, pack_server::mode::normal, false, -100},
      {"wrong SHA-256", good, pack_server::mode::normal, true},
      {"../x", tar({{"de/a.ogg", "a"}, {"../x", "evil"}})},
      {"de/../../x", tar({{"de/a.ogg", "a"}, {"de/../../x", "evil"}})},
      {"absolute path",
       [](const fs::path& root) {
         // The path points into the test's own folder, so an entry that did get out would be found
         // by stray_files.
         return make_tar_gz({{"de/a.ogg", "a"}, {(root / "abs_escape.ogg").string(), "evil"}});
       }},
      {"symlink", tar({{"de/a.ogg", "a"}, {"de/l.ogg", "", AE_IFLNK, "../../x"}})},
      {"hard link", tar({{"de/a.ogg", "a"}, {"de/h.ogg", "", AE_IFREG, "de/a.ogg"}})},
      {"device", tar({{"de/a.ogg", "a"}, {"de/d.ogg", "", AE_IFCHR}})},
      {"fifo", tar({{"de/a.ogg", "a"}, {"de/p.ogg", "", AE_IFIFO}})},
      {"oversized file", tar({{"de/a.ogg", std::string(5000, 'x')}})},
      {"too many entries", tar({{"de/1.ogg", "1"},
                                {"de/2.ogg", "2"},
                                {"de/3.ogg", "3"},
                                {"de/4.ogg", "4"},
                                {"de/5.ogg", "5"}})},
      {"same name twice", tar({{"de/a.ogg", "a"}, {"de/a.ogg", "b"}})},
      {"another language", tar({{"de/a.ogg", "a"}, {"fr/a.ogg", "a"}})},
      {"forged marker", tar({{"de/a.ogg", "a"}, {"de/.complete", "{}"}})},
      {"not an archive", [](const fs::path&) { return std::string(3000, 'z'); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    pack_fixture f;
    std::string archive = r.archive(f.root.path());
    f.install_previous();
    pack_server server;
    auto index = nlohmann::json::parse(index_of({{"de", archive}}));
    // index_of states the true size, which the row then shifts: +100 promises 100 bytes more than
    // the server has, -100 promises 100 fewer. The cast to long keeps the sum signed.
    index["packs"][0]["size"] = static_cast<long>(archive.size()) + r.size_change;
    // The hash of another real archive, so it is well formed: the entry is still listed and the
    // download still starts.
    if (r.wrong_sha) index["packs"][0]["sha256"] = sha256_hex(good_pack("de", "other"));
    server.serve(index.dump(), {{"de", archive}});
    server.set_mode(r.mode);
    unpack_limits limits;
    // Low limits let small archives break them: one file has 5000 bytes against 4000 allowed,
    // another archive has five entries against four.
    limits.max_file_bytes = 4000;
    limits.max_entries = 4;
    auto packs = f.service(server.base(), limits);
    // Reads the list while the server still runs; without it the refused-connection row could not
    // start its download.
    ASSERT_EQ(packs->remote_assets_find_start("./"), "de");
    if (r.refuse) server.stop();
    ASSERT_EQ(packs->remote_assets_download("de"), R"({"r":"start"})");
    EXPECT_EQ(f.box.wait_end(), "error");
    packs->remote_assets_cancel();  // joins the finished worker
    EXPECT_EQ(packs->remote_assets_check("de"), R"({"r":"ready"})");
    EXPECT_EQ(test::read_file(f.data / "packs" / "de" / "hello.ogg"), "hello-old");
    // Besides the untouched old pack, neither staging files nor escaped entries may remain.
    EXPECT_EQ(f.stray_files(), std::vector<std::string>{});
  }
}

// A size of 0 once switched every download cap off: it is no valid entry now, and a fetch's
// limit holds whatever it is, 0 included.
TEST(pack_service, a_zero_or_missing_size_is_refused_and_the_caps_always_hold) {
  // Not a real archive. Here only the list is parsed and the bytes are fetched, so the content
  // does not matter, only that 65,536 bytes exceed both caps below.
  const std::string archive(64 * 1024, 'z');
  for (const char* change : {"zero", "missing"}) {
    auto index = nlohmann::json::parse(index_of({{"de", archive}}));
    if (change[0] == 'z') {
      index["packs"][0]["size"] = 0;
    } else {
      index["packs"][0].erase("size");
    }
    std::vector<pack_entry> entries;
    std::string error;
    // A bad entry is dropped without failing the whole list, so parsing succeeds and yields no
    // packs.
    EXPECT_TRUE(parse_pack_index(index.dump(), entries, error)) << error;
    EXPECT_TRUE(entries.empty()) << change;
  }

  test::temp_dir d;
  test::write_file(d.path() / "de.tar.gz", archive);
  pack_server server;
  server.serve(index_of({{"de", archive}}), {{"de", archive}});
  for (const std::string& url :
       {"file://" + (d.path() / "de.tar.gz").string(), server.base() + "de.tar.gz"}) {
    for (std::uint64_t cap : {std::uint64_t{0}, std::uint64_t{1024}}) {
      fetch_options opts;
      opts.max_bytes = cap;
      std::uint64_t got = 0;
      std::string error;
      // The callback adds up the bytes and returns true each time, so the stop has to come from
      // fetch_url itself.
      auto r = fetch_url(
          url, opts, [&](const char*, std::size_t n) { return (got += n), true; }, error);
      EXPECT_EQ(r, fetch_result::failed) << url << " cap " << cap;
      // The cap also binds what reaches the callback: with a cap of 0 it may not receive a single
      // byte.
      EXPECT_LE(got, cap) << url;
    }
  }
}

TEST(pack_unpack, a_plain_tar_is_refused_and_the_same_entries_gzipped_unpack) {
  const std::vector<tar_entry> entries = {{"de/", "", AE_IFDIR, ""}, {"de/a.ogg", "a"}};
  // The flag doubles as the expected result: the same entries must unpack when gzipped and fail
  // when not.
  for (bool gzip : {false, true}) {
    test::temp_dir d;
    const std::string archive = make_tar_gz(entries, gzip);
    std::string error;
    EXPECT_EQ(unpack_pack_memory(archive.data(), archive.size(), "de", d.path(), unpack_limits{},
                                 nullptr, error),
              gzip)
        << error;
    // The language folder is stripped on unpacking: de/a.ogg lands as a.ogg directly in the target
    // folder.
    EXPECT_EQ(fs::exists(d.path() / "a.ogg"), gzip);
    if (!gzip) {
      EXPECT_EQ(error, "not a gzip-compressed archive");
    }
  }
}

TEST(pack_service, one_download_at_a_time_and_cancel_leaves_nothing) {
  pack_fixture f;
  pack_server server;
  // Incompressible, so the slow server needs many chunks.
  std::string noise;
  std::uint32_t x = 1;
  // A small linear generator whose 32-bit arithmetic wraps around. The top byte is used because
  // the low bits of such a generator repeat quickly. The first step gives 1103527590, whose top
  // byte is 65.
  for (int i = 0; i < 40000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  std::string de = make_tar_gz({{"de/hello.ogg", noise}});
  std::string fr = good_pack("fr");
  server.serve(index_of({{"de", de}, {"fr", fr}}), {{"de", de}, {"fr", fr}});
  server.set_mode(pack_server::mode::slow);
  auto packs = f.service(server.base());
  ASSERT_EQ(packs->remote_assets_find_start("./"), "de");

  ASSERT_EQ(packs->remote_assets_download("de"), R"({"r":"start"})");
  // Waits until bytes have arrived, so the calls below hit a transfer that is really under way.
  ASSERT_TRUE(f.box.wait_progress());
  EXPECT_TRUE(packs->busy());
  // Neither another language nor the one being fetched may start now. Only the refusal matters
  // here, not its wording.
  EXPECT_NE(packs->remote_assets_download("fr"), R"({"r":"start"})");
  EXPECT_NE(packs->remote_assets_download("de"), R"({"r":"start"})");

  packs->remote_assets_cancel();
  // True as soon as cancel returns, because cancel waits for the worker to finish.
  EXPECT_FALSE(packs->busy());
  EXPECT_EQ(packs->remote_assets_check("de"), R"({"r":"not_ready"})");
  // This wait is meant to run out, so it is kept short.
  EXPECT_EQ(f.box.wait_end(200ms), "") << "a cancelled download reports nothing";
  EXPECT_EQ(f.stray_files(), std::vector<std::string>{});

  // The service is free again.
  server.speed_up();
  // The cancelled run left no end message in the inbox, so the next wait can only find the end of
  // this download.
  server.set_mode(pack_server::mode::normal);
  ASSERT_EQ(packs->remote_assets_download("fr"), R"({"r":"start"})");
  EXPECT_EQ(f.box.wait_end(), "complete");
  EXPECT_EQ(packs->remote_assets_check("fr"), R"({"r":"ready"})");
}

TEST(pack_service, unknown_codes_do_not_start_and_the_saved_list_serves_offline) {
  pack_fixture f;
  std::string de = good_pack("de"), fr = good_pack("fr");
  std::string base;
  {
    pack_server server;
    server.serve(index_of({{"de", de}}), {{"de", de}});
    base = server.base();
    auto packs = f.service(base);
    // No find call has been made yet. The service reads and saves the list on its own account,
    // which the offline service below depends on.
    EXPECT_EQ(packs->remote_assets_download("xx"), R"({"r":"unknown"})");
    EXPECT_EQ(packs->remote_assets_download("../de"), R"({"r":"unknown"})");
    EXPECT_EQ(packs->remote_assets_check("../de"), R"({"r":"not_ready"})");

    // Known to be offline: the saved list, without asking the server (which now lists fr).
    server.serve(index_of({{"fr", fr}}), {{"fr", fr}});
    pack_service_config c;
    c.base_url = base;
    c.data_dir = f.data;
    c.online = [] { return false; };
    pack_service offline(c, f.box.poster());
    // The answer must be de: fr would mean that the server had been asked again.
    EXPECT_EQ(offline.remote_assets_find_start("./"), "de");
  }
  // The server is gone: the list read last time still names the packs.
  auto packs = f.service(base);
  EXPECT_EQ(packs->remote_assets_find_start("./"), "de");
  EXPECT_EQ(packs->remote_assets_find_next(), "");
}

TEST(pack_service, a_run_killed_mid_update_gets_its_old_pack_back) {
  pack_fixture f;
  // The state left by a run killed halfway through a swap: the old pack already sits in
  // staging/old and packs/de does not exist. The pack must be moved back before staging is
  // deleted, or the player would lose it.
  auto staging = f.data / "packs" / ".staging-de";
  test::write_file(staging / "old" / "hello.ogg", "hello-old");
  test::write_file(staging / "old" / pack_complete_marker, "{}");
  // Only half an archive and no old pack, so there is nothing to restore and the folder is just
  // removed.
  test::write_file(f.data / "packs" / ".staging-fr" / "archive.part", "half");
  // The source does not exist, which shows that the recovery needs no pack list.
  auto packs = f.service("file:///nonexistent/");
  EXPECT_EQ(packs->remote_assets_check("de"), R"({"r":"ready"})");
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_FALSE(fs::exists(f.data / "packs" / ".staging-fr"));
}

TEST(pack_service, fresh_save_area_installs_from_the_default_file_packs) {
  test::temp_dir root;
  fs::path assets = root.path() / "assets dir";  // a blank must survive the file:// address
  fs::path data = root.path() / "data";
  test::write_pack_tree(assets, {{"de", {{"hello", "hello-de"}, {"bye", "bye-de"}}},
                                 {"pl", {{"hello", "hello-pl"}}}});
  test::write_file(assets / "en" / "hello.ogg", "hello-en");

  // Declared before the services, so it is still there if their worker posts while they shut down.
  inbox box;
  services_setup s;
  s.config = {{"pack_base_url", ""}};
  s.assets_dir = assets.string();
  s.data_dir = data.string();
  s.headless = true;
  s.post = box.poster();
  s.analytics_sink_override = std::make_unique<analytics_recorder>();
  services svc(std::move(s));
  // No server runs in this test: a local source counts as a network that is up while its list can
  // be read.
  EXPECT_TRUE(svc.network_up());

  EXPECT_EQ(svc.packs->remote_assets_find_start("./"), "de");
  EXPECT_EQ(svc.packs->remote_assets_find_next(), "pl");
  EXPECT_EQ(svc.packs->remote_assets_find_next(), "");
  EXPECT_FALSE(svc.voices->exists("de/hello.ogg"));
  ASSERT_EQ(svc.packs->remote_assets_download("de"), R"({"r":"start"})");
  ASSERT_EQ(box.wait_end(), "complete");
  EXPECT_EQ(svc.packs->remote_assets_check("de"), R"({"r":"ready"})");
  EXPECT_EQ(svc.packs->remote_assets_check("pl"), R"({"r":"not_ready"})");
  EXPECT_EQ(test::read_file(*svc.voices->resolve("de/hello.ogg")), "hello-de");
  // Downloaded languages resolve into the save area, while English comes straight from the assets
  // folder.
  EXPECT_EQ(*svc.voices->resolve("de/hello.ogg"), data / "packs" / "de" / "hello.ogg");
  EXPECT_EQ(*svc.voices->resolve("en/hello.ogg"), assets / "en" / "hello.ogg");
  // Some of these name files that exist: the first leads to the real English file and .complete
  // lies in the installed pack. They must be refused for their form, not because nothing is found.
  for (const char* bad : {"de/../en/hello.ogg", "/etc/passwd", "de/.complete", "", "de/"})
    EXPECT_FALSE(svc.voices->resolve(bad)) << bad;
}

TEST(pack_service, offline_the_shipped_list_and_the_installed_packs_are_known_and_nothing_is_asked) {
  pack_fixture f;
  fs::path shipped = f.root.path() / "assets" / "packs";
  std::string de = good_pack("de"), fr = good_pack("fr");
  // Listed as fr then de, while the server below lists only de. The first name found thus tells
  // which list was used.
  test::write_file(shipped / "index.json", index_of({{"fr", fr}, {"de", de}}));
  // Installed with the game: present without a download, listed though no list names it.
  test::write_file(shipped / "pl" / "hello.ogg", "hello-pl");
  test::write_file(shipped / "pl" / pack_complete_marker, "{}");
  test::write_file(shipped / "xx" / "hello.ogg", "half an install, no marker");

  pack_server server;
  server.serve(index_of({{"de", de}}), {{"de", de}});
  // Captured by reference, so the test can switch one running service between offline and online.
  // It has to outlive packs.
  bool online = false;
  pack_service_config c;
  c.base_url = server.base();
  c.data_dir = f.data;
  c.shipped_dir = shipped;
  c.online = [&online] { return online; };
  pack_service packs(c, f.box.poster());

  // The two listed packs come first in the list's order, then pl because it is installed. The
  // folder xx has no marker, so it does not appear.
  EXPECT_EQ(packs.remote_assets_find_start("./"), "fr");
  EXPECT_EQ(packs.remote_assets_find_next(), "de");
  EXPECT_EQ(packs.remote_assets_find_next(), "pl");
  EXPECT_EQ(packs.remote_assets_find_next(), "");
  EXPECT_EQ(packs.remote_assets_check("pl"), R"({"r":"ready"})");
  EXPECT_EQ(packs.remote_assets_check("xx"), R"({"r":"not_ready"})");
  EXPECT_EQ(packs.remote_assets_check("de"), R"({"r":"not_ready"})");
  EXPECT_EQ(packs.remote_assets_download("de"), R"({"r":"offline"})");
  EXPECT_EQ(server.requests(), 0) << "offline means no request at all";
  // The shipped list is used where it lies. Saving a copy here would make it look like one read
  // from the server.
  EXPECT_FALSE(fs::exists(f.data / "packs" / "index.json"));

  voice_files voices(f.data, f.root.path() / "assets");
  // Not in the save area, so the lookup goes on to the packs shipped with the game, where the
  // marker is required too.
  EXPECT_EQ(voices.resolve("pl/hello.ogg"), shipped / "pl" / "hello.ogg");
  EXPECT_FALSE(voices.resolve("xx/hello.ogg"));

  // Back online: the server's list (kept beside the packs), then the installed pack.
  online = true;
  // The server's list replaces the shipped one instead of being merged with it, so fr is gone,
  // while pl stays because it is installed.
  EXPECT_EQ(packs.remote_assets_find_start("./"), "de");
  EXPECT_EQ(packs.remote_assets_find_next(), "pl");
  EXPECT_EQ(packs.remote_assets_find_next(), "");
  // The list is saved as the server sent it, byte for byte.
  EXPECT_EQ(test::read_file(f.data / "packs" / "index.json"), index_of({{"de", de}}));
  EXPECT_EQ(packs.remote_assets_download("pl"), R"({"r":"unknown"})") << "nothing to fetch";
  ASSERT_EQ(packs.remote_assets_download("de"), R"({"r":"start"})");
  EXPECT_EQ(f.box.wait_end(), "complete");

  // Offline again: the saved list wins over the shipped one.
  online = false;
  // The shipped list would have given fr first.
  EXPECT_EQ(packs.remote_assets_find_start("./"), "de");
  EXPECT_EQ(packs.remote_assets_find_next(), "pl");
}

// The network state of a local pack source follows whether its list can be read, and
// --network off reads nothing of it.
TEST(pack_service, a_file_source_is_up_while_readable_and_network_off_never_reads_it) {
  test::temp_dir root;
  fs::path assets = root.path() / "assets";
  fs::path source = root.path() / "disc";
  test::write_pack_tree(assets, {{"de", {{"hello", "hello-de"}}}});
  test::write_pack_tree(source, {{"fr", {{"hello", "hello-fr"}}}});
  // All services made here share one data folder, so a list saved by one can be seen by the next.
  auto make = [&](const std::string& network, const fs::path& src) {
    services_setup s;
    s.config = {{"pack_base_url", file_url_of_dir(src / "packs")}};
    s.assets_dir = assets.string();
    s.data_dir = (root.path() / "data").string();
    s.headless = true;
    s.network = network;
    s.analytics_sink_override = std::make_unique<analytics_recorder>();
    return std::make_unique<services>(std::move(s));
  };
  auto up = make("", source);
  EXPECT_TRUE(up->network_up());
  EXPECT_EQ(up->packs->remote_assets_find_start("./"), "fr");

  // Removes the list saved by the first service. It names fr and would otherwise be preferred to
  // the shipped list that the next check expects.
  fs::remove_all(root.path() / "data");
  auto off = make("off", source);
  EXPECT_FALSE(off->network_up());
  EXPECT_EQ(off->packs->remote_assets_find_start("./"), "de") << "the shipped list, not the source";
  // The source has fr and can be read, yet the answer is "offline", because the switch counts for
  // local sources too.
  EXPECT_EQ(off->packs->remote_assets_download("fr"), R"({"r":"offline"})");

  // The network is not switched off here; it is down only because the source folder does not
  // exist.
  auto gone = make("", root.path() / "no disc");
  EXPECT_FALSE(gone->network_up());
}

}  // namespace
}  // namespace px
