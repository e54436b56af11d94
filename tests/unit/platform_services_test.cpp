// The small platform pieces: address opener, device language, network state, toast.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <thread>

#include "runtime/platform/address_opener.hpp"
#include "runtime/platform/device_language.hpp"
#include "runtime/platform/network_state.hpp"
#include "runtime/platform/toast.hpp"
#include "test_support.hpp"

namespace px {
namespace {

// Covers four pieces that do not depend on each other. address_refusal returns a reason, or empty
// text when an address may be opened, and address_opener hands only accepted addresses to its
// launcher. The device language comes from the command line, then the locale variables, then
// English. network_state is forced, taken as local, or found by asking, and toast_queue moves on
// by counted frames. The language test changes the environment of the whole process.
TEST(address_opener, passes_web_and_listed_store_addresses_and_refuses_the_rest) {
  const std::vector<std::string> stores = {"market", "itms-apps"};
  struct row {
    const char* address;
    bool allowed;
  };
  // Schemes match in either case and a web address needs a host. Blanks, quotes, shell characters,
  // control bytes and bytes outside ASCII refuse the address, while ?, &, = and # pass because
  // queries and fragments need them.
  const row rows[] = {
      {"https://pixters.example.org/legal/terms.html", true},
      {"http://example.org/a?b=1&c=2#top", true},
      {"HTTPS://Example.org/", true},
      {"market://details?id=org.pixters", true},
      {"itms-apps://apps.apple.com/developer/id1", true},
      {"file:///etc/passwd", false},
      {"FILE:/etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"https:/no-host", false},
      {"https://", false},
      {"-https://x.org", false},
      {"https://x.org/;rm -rf ~", false},
      {"https://x.org/`id`", false},
      {"https://x.org/$(id)", false},
      {"https://x.org/a|b", false},
      {"https://x.org/a>b", false},
      {"https://x.org/\"a\"", false},
      {"https://x.org/a\nb", false},
      {"https://x.org/a\tb", false},
      {"https://x.org/a\x7f", false},
      {"https://x.org/caf\xc3\xa9", false},
      {"market:", false},
      {"", false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(address_refusal(r.address, stores).empty(), r.allowed) << r.address;
  }
  // A store scheme counts only when config.json lists it; file never does.
  EXPECT_FALSE(address_refusal("market://details?id=x", {}).empty());
  EXPECT_FALSE(address_refusal("file:///tmp/x", {"file"}).empty());
}

// The game's own pages open through file: addresses; nothing else on the disk does.
TEST(address_opener, a_file_address_passes_only_for_a_page_under_the_pages_root) {
  test::temp_dir d;
  const auto root = d.path() / "legal";
  test::write_file(root / "fr" / "terms.html", "<p>");
  test::write_file(root / "fr" / "notes.txt", "x");
  test::write_file(d.path() / "outside.html", "<p>");
  const std::string r = root.string();
  // The root is an absolute path, so the address has three slashes and an empty host; the last two
  // rows show that a missing // or a named host is refused.
  const std::string base = "file://" + r;
  struct row {
    std::string address;
    bool allowed;
  };
  // Escapes are decoded before the path is compared, so %6C%65gal counts as legal. A path that
  // climbs out with .., a file that is not a page, a page that does not exist and an encoded zero
  // byte are all refused.
  const row rows[] = {
      {base + "/fr/terms.html", true},
      {"file://" + std::regex_replace(r, std::regex("/legal$"), "/%6C%65gal") + "/fr/terms.html",
       true},
      {base + "/fr/../../outside.html", false},
      {"file://" + d.path().string() + "/outside.html", false},
      {base + "/fr/notes.txt", false},
      {base + "/fr/missing.html", false},
      {base + "/fr/terms.html%00.txt", false},
      {"file:" + r + "/fr/terms.html", false},
      {"file://host" + r + "/fr/terms.html", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(address_refusal(row.address, {}, r).empty(), row.allowed) << row.address;
  EXPECT_FALSE(address_refusal(base + "/fr/terms.html", {}).empty()) << "no root: no file";
}

TEST(address_opener, launches_only_checked_addresses_with_the_address_as_one_argument) {
  std::vector<std::string> launched;
  // The launcher only records what it is given, so the test starts no browser.
  address_opener opener({"market"}, [&](const std::string& a) {
    launched.push_back(a);
    return true;
  });
  EXPECT_FALSE(opener.open("https://x.org/p?q=1 2"));
  EXPECT_TRUE(opener.open("https://x.org/p?q=1&r=2"));
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // The address arrives unchanged, with its & intact, and the two refused ones never reach the
  // launcher.
  EXPECT_EQ(launched, (std::vector<std::string>{"https://x.org/p?q=1&r=2"}));
}

TEST(device_language, command_line_first_then_the_locale_variables) {
  struct row {
    const char* locale;
    const char* code;
  };
  // A code is exactly two letters, ended by _, - or the end of the text, and is returned in lower
  // case. Thus FR gives fr, while deu_DE and d3_DE give nothing.
  const row rows[] = {{"de_DE.UTF-8", "de"}, {"pt-BR", "pt"}, {"FR", "fr"},         {"C", ""},
                      {"POSIX", ""},         {"", ""},        {"en_US@euro", "en"}, {"d3_DE", ""},
                      {"deu_DE", ""}};
  for (const auto& r : rows) EXPECT_EQ(language_of_locale(r.locale), r.code) << r.locale;

  EXPECT_EQ(device_language("es"), "es");
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "", 1);
  ::setenv("LANG", "it_IT.UTF-8", 1);
  // Variables that are set but empty are passed over, so LANG decides here.
  EXPECT_EQ(device_language(""), "it");
  ::setenv("LC_ALL", "C", 1);  // the first one set decides, even when it names no language
  // LANG still holds it_IT at this point, so the answer en shows that the search stopped at
  // LC_ALL.
  EXPECT_EQ(device_language(""), "en");
  ::unsetenv("LC_ALL");
  ::unsetenv("LANG");
  EXPECT_EQ(device_language(""), "en");
}

TEST(network_state, forced_local_or_whether_the_server_answers) {
  // The forced states ignore the address: on holds although port 1 is not expected to answer, and
  // off holds although a file address would otherwise count as online.
  EXPECT_TRUE(network_state("on", "http://127.0.0.1:1/").online());
  EXPECT_FALSE(network_state("off", "file:///x/").online());
  EXPECT_TRUE(network_state("", "file:///x/").online());

  httplib::Server srv;
  int port = srv.bind_to_any_port("127.0.0.1");
  // This check comes before the thread starts, because a failed ASSERT returns from the test and
  // destroying a thread that was not joined ends the process.
  ASSERT_GT(port, 0);
  std::thread t([&] { srv.listen_after_bind(); });
  while (!srv.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/packs/";
  EXPECT_TRUE(network_state("", url).online());
  // Stopping the server makes its listening call return; without that the join would wait forever.
  srv.stop();
  t.join();
  // The same port, nobody listening any more.
  EXPECT_FALSE(host_answers(url, std::chrono::milliseconds(500)));
}

TEST(network_state, the_probe_keeps_the_state_current) {
  // Atomic, so that the probe may read it from another thread while the test changes it.
  std::atomic<bool> up{false};
  network_state net([&] { return up.load(); }, std::chrono::milliseconds(5));
  EXPECT_FALSE(net.online());
  up = true;
  // Waits for at most 400 * 5 ms, about two seconds, and leaves as soon as the state changes.
  for (int i = 0; i < 400 && !net.online(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(net.online());
}

TEST(toast, each_text_shows_for_its_frames_then_the_next) {
  // Three frames for each text and room for one waiting text.
  toast_queue toasts(3, 1);
  toasts.push_toast("one");
  toasts.push_toast("two");
  toasts.push_toast("three");  // only one may wait: "two" is dropped
  EXPECT_EQ(toasts.current(), "one");
  toasts.frame();
  toasts.frame();
  EXPECT_EQ(toasts.current(), "one");
  // The third frame ends "one" and brings up "three" in the same call, with no empty frame between
  // them.
  toasts.frame();
  EXPECT_EQ(toasts.current(), "three");
  for (int i = 0; i < 3; ++i) toasts.frame();
  EXPECT_EQ(toasts.current(), "");
  toasts.frame();  // nothing to do
  toasts.push_toast("again");
  // The idle frame before it took nothing off the new text, which starts with its full three
  // frames.
  EXPECT_EQ(toasts.frames_left(), 3);
}

}  // namespace
}  // namespace px
